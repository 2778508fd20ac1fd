#include <gtest/gtest.h>

#include "converter/music/length.h"
#include "converter/tex/beam.h"
#include "converter/tex/tune.h"
#include "tests/converter/tex_helpers.h"

using tex_test::build;
using tex_test::BuiltList;
using tex_test::fatal_text;
using tex_test::TexOutput;

namespace {

// One line of expected output: the text and its line end.
std::string L(const char* line) {
  return std::string(line) + "\n";
}

// A group or a few groups in a bar, written on the only (treble) stave
// with fresh stem memory, and the text they give.
struct GroupCase {
  int musix;
  const char* body;
  std::string text;
};

void check_cases(const std::vector<GroupCase>& cases) {
  for (const GroupCase& c : cases) {
    TexOutput out(c.musix);
    BuiltList body = build(c.body);
    body2tex(out.w, body.count(), body.head());
    EXPECT_EQ(out.text(), c.text) << c.musix << ": " << c.body;
  }
}

TEST(Abclog2, Levels) {
  const int lengths[][2] = {{32, 5}, {16, 4}, {8, 3}, {4, 2},  {2, 1},  {1, 0}, {0, 0},
                            {-4, 0}, {12, 3}, {6, 2}, {48, 5}, {63, 5}, {64, 6}};
  for (const auto& l : lengths) EXPECT_EQ(abclog2(l[0]), l[1]) << l[0];
}

TEST(Beam2Tex, BeamGroups) {
  check_cases({
      // Three eighths rising from G: stems up, slope 1, no correction.
      {1, "( 20/4 21/4 22/4 )", L(R"(\notes\Ibu0gi2\qb0g\qb0h\tbu0\qb0i%)")},
      {0, "( 20/4 21/4 22/4 )", L(R"(\notes\Ibu0gi2\qh0g\qh0h\tbu0\qh0i%)")},
      // The middle note reaches into the beam: both anchors are raised.
      {0, "( 20/4 24/4 20/4 )", L(R"(\notes\Ibu0hh2\qh0g\qh0k\tbu0\qh0g%)")},
      // A dotted eighth and a sixteenth.
      {0, "( 20/6 21/2 )", L(R"(\notes\Ibu0gh2\pt g\qh0g\qsk\tbbu0\tbu0\qh0h%)")},
      {1, "( 20/6 21/2 )", L(R"(\notes\Ibu0gh2\pt g\qb0g\tbbu0\tbu0\qb0h%)")},
      // A sixteenth before eighths: its second beam is a stub.
      {0, "( 20/2 21/4 22/4 )",
       L(R"(\notes\Ibbu0gi2\rlap{\qsk\tbbu0}\qh0g\qh0h\tbu0\qh0i%)")},
      {1, "( 20/2 21/4 22/4 )",
       L(R"(\notes\Ibbu0gi2\rlap{\qsk\tbbu0}\qb0g\qb0h\tbu0\qb0i%)")},
      // An eighth before sixteenths: the second beam begins at the first of
      // them.
      {0, "( 20/4 21/2 22/2 )", L(R"(\notes\Ibu0gi2\qh0g\nbbu0\qh0h\tbbu0\tbu0\qh0i%)")},
      // An eighth and a 32nd: MusicTeX offsets the lone deeper beams.
      {0, "( 20/4 21/1 )",
       L(R"(\notes\Ibu0gh1\qh0g\off{-1\qn@width}\nbbbu0\qsk\tbbbu0\tbbu0\tbu0\qh0h%)")},
      {1, "( 20/4 21/1 )", L(R"(\notes\Ibu0gh1\qb0g\tbbbu0\tbbu0\tbu0\qb0h%)")},
      // Accidentals: a space before the group and before the note.
      {0, "( ^20/4 21/4 )", L(R"(\notes\qsk\Ibu0gh1\qh0{^g}\tbu0\qh0h%)")},
      {0, "( 20/4 ^21/4 )", L(R"(\notes\Ibu0gh2\qh0g\qsk\tbu0\qh0{^h}%)")},
      // Stems down: the group's pitches lie above the middle line.
      {1, "( 22/4 23/4 )", L(R"(\notes\Ibl0ij1\qb0i\tbl0\qb0j%)")},
      // Tuplet figures: odd above stems up, even below stems down.
      {1, "( 20/4 21/4,t3 22/4 )",
       L(R"(\notes\Ibu0gi2\qb0g\zcharnote{p}{\kern 1\Internote\sevenrm 3}\qb0h\tbu0\qb0i%)")},
      {1, "( 24/4 25/4,t2 26/4 )",
       L(R"(\notes\Ibl0km2\qb0k\zcharnote{a}{\kern -3\Internote\sevenrm 2}\qb0l\tbl0\qb0m%)")},
      // Beamed sixteenths place the figure one step further from the beam:
      // two above stems up, one below stems down.
      {1, "( 20/2 21/2,t3 22/2 )",
       L(R"(\notes\Ibbu0gi2\qb0g\zcharnote{r}{\kern 1\Internote\sevenrm 3}\qb0h\tbbu0\tbu0\qb0i%)")},
      {1, "( 24/2 25/2,t3 26/2 )",
       L(R"(\notes\Ibbl0km2\qb0k\zcharnote{N}{\sevenrm 3}\qb0l\tbbl0\tbl0\qb0m%)")},
      // A grace note inside a beam is split off with its stem against the
      // beam.
      {1, "( 20/4 g22/2 21/4 )",
       L(R"(\notes\Ibu0gh2\qb0g\enotes%)") + L(R"(\grace\ccl i\egrace%)") +
           L(R"(\notes\tbu0\qb0h%)")},
  });
}

TEST(Beam2Tex, LongBeamLengthIsBraced) {
  TexOutput out(1);
  BuiltList body = build("( 20/2 20/2 20/2 20/2 20/2 20/2 20/2 20/2 20/2 20/2 20/2 )");
  body2tex(out.w, body.count(), body.head());
  std::string expected = R"(\notes\Ibbu0gg{10})";
  for (int k = 0; k < 10; ++k) expected += R"(\qb0g)";
  expected += L(R"(\tbbu0\tbu0\qb0g%)");
  EXPECT_EQ(out.text(), expected);
}

TEST(Beam2Tex, SingleNotesChordsAndRests) {
  check_cases({
      {0, "^16/8", R"(\notes\qsk\qu {^c})"},
      {0, "20/4", R"(\notes\cu g\qsk)"},
      {0, "24/4", R"(\notes\cl k)"},
      {1, "20/2 20/1", R"(\notes\ccu g\cccu g)"},
      {1, "20/16 20/32", R"(\notes\hu g\wh g)"},
      {0, "20/48", R"(\notes\pt g\wh g\qsk)"},
      {1, "20/28", R"(\notes\ppt g\hu g)"},
      // A chord of quarter notes is one group of its notes, unbeamed.
      {0, "20/8 +22/8 +24/8", R"(\notes\zq{i}\zq{k}\qu g)"},
      {0, "16/16 +^18/16 21/8", R"(\notes\zh{^e}\hu c\qu h)"},
      {1, "20/32 +24/32", R"(\notes\zw{k}\wh g)"},
      // A unison chord: the second head on the opposite stem.
      {0, "20/8,su +20/8", R"(\notes\zql g\qu g)"},
      {0, "20/4,su +20/4", R"(\notes\zcl g\cu g\qsk)"},
      // Rests, dotted ones with the shorter rests of their dots.
      {1, "z/12", R"(\notes\qr\er)"},
      {0, "z/12", R"(\notes\qp\ds)"},
      {1, "z/14", R"(\notes\qr\er\eer)"},
      {1, "z/30", R"(\notes\hr\qr\er\eer)"},
      {0, "z/32 z/16 z/8 z/4 z/2 z/1", R"(\notes\pause\hpause\qp\ds\qs\hs)"},
      {1, "z/4,t3", R"(\notes\zcharnote{b}{\sevenrm 3}\er)"},
      {0, "z/8 20/8", R"(\notes\qp\qu g)"},
  });
}

TEST(Beam2Tex, DottedChordsInBeams) {
  check_cases({
      // «A[C3/E3/]»: the dotted chord ends the beam and adds no space.
      {0, "( 21/4 16/6 +18/6 )",
       L(R"(\notes\Ibu0hc1\qh0h\pt c\pt e\tbu0\zq{e}\qh0c\qsk%)")},
      // A dotted chord that a note follows keeps its space.
      {0, "( 16/6 +18/6 21/2 )",
       L(R"(\notes\Ibu0ch2\pt c\pt e\zq{e}\qh0c\qsk\tbbu0\tbu0\qh0h%)")},
      // «[A3/c]B/» and «[Ac3/]B/»: the space after a chord follows the dot
      // of its first note.
      {0, "( 21/6 +23/4 22/2 )",
       L(R"(\notes\Ibu0hi2\pt h\zq{j}\qh0h\qsk\tbbu0\tbu0\qh0i%)")},
      {0, "( 21/4 +23/6 22/2 )", L(R"(\notes\Ibu0hi1\pt j\zq{j}\qh0h\tbbu0\tbu0\qh0i%)")},
  });
}

TEST(Beam2Tex, GraceNotesAfterAChordWithDottedLaterNotes) {
  // «[f/2cC3/2]{cg}G»: the grace notes after the chord take their space from
  // the chord's first note, as the beam's extent does, so the beam fits.
  TexOutput out(1);
  BuiltList body = build("( 26/2 +23/4 +16/6 g23/4 g27/4 20/4 )");
  EXPECT_NO_THROW(body2tex(out.w, body.count(), body.head()));
  EXPECT_NE(out.text().find("\\grace"), std::string::npos) << out.text();
}

TEST(Beam2Tex, LineAndPieceEnds) {
  check_cases({
      {0, "( 20/4 21/4,L )",
       L(R"(\notes\Ibu0gh1\qh0g\tbu0\qh0h%)") + L(R"(\enotes%)") +
           L(R"(\hfil\zalaligne%)")},
      {0, "( 20/4 21/4,L,J )",
       L(R"(\notes\Ibu0gh1\qh0g\tbu0\qh0h%)") + L(R"(\enotes%)") + L(R"(\zalaligne%)")},
      {1, "20/8,P", L(R"(\notes\qu g\enotes%)") + L(R"(\zstoppiece%)")},
      {0, "20/8,P", L(R"(\notes\qu g\enotes%)") + L(R"(\hfil\zsuspmorceau%)")},
      {0, "20/8,P,J", L(R"(\notes\qu g\enotes%)") + L(R"(\zsuspmorceau%)")},
      // A rest ends the line or the piece as any other group does.
      {0, "z/8,L", L(R"(\notes\qp\enotes%)") + L(R"(\hfil\zalaligne%)")},
      {1, "z/8,L", L(R"(\notes\qr\enotes%)") + L(R"(\zalaligne%)")},
      {1, "z/8,P", L(R"(\notes\qr\enotes%)") + L(R"(\zstoppiece%)")},
      {0, "z/8,P,J", L(R"(\notes\qp\enotes%)") + L(R"(\zsuspmorceau%)")},
  });
  // A key given at the line end is written before the break.
  TexOutput out(0);
  BuiltList body = build("20/8,L K:D@2/0");
  out.w.state.in_bar = 1;
  out.w.state.in_tune = 1;
  body2tex(out.w, body.count(), body.head());
  EXPECT_EQ(out.text(), L(R"(\notes\qu g\enotes%)") + L(R"(\generalsignature{2}%)") +
                            L(R"(\changesignature%)") + L(R"(\hfil\zalaligne%)"));
  EXPECT_EQ(out.w.state.in_tune, 1);
  BuiltList piece = build("z/8,P");
  body2tex(out.w, piece.count(), piece.head());
  EXPECT_EQ(out.w.state.in_tune, 0);
}

TEST(Beam2Tex, MusicTeXTies) {
  check_cases({
      {0, "20/8,st 20/8", R"(\notes\qu g\utiein{f}\qu g)"},
      {0, "( 20/4 21/4,st ) 21/8",
       L(R"(\notes\Ibu0gh1\qh0g\tbu0\qh0h%)") + R"(\utiein{f}\qu h)"},
      // A note between staff lines ties two steps away.
      {0, "19/8,st", R"(\notes\qu f\utie{d})"},
      {0, "26/8,st", R"(\notes\ql m\ltie{n})"},
      {0, "25/8,st", R"(\notes\ql l\ltie{n})"},
      // Under the MusiXTeX variants a tie is a slur of the note's marks.
      {1, "20/8,st 20/8,et", R"(\notes\itied0{g}\qu g\ttie0\qu g)"},
  });
}

TEST(Beam2Tex, DirectionMemory) {
  // A group whose pitches balance keeps the direction of the group before
  // it on the stave; with none, stems go up.
  {
    TexOutput out(1);
    out.w.state.old_beam = {1};
    BuiltList body = build("( 20/4 24/4 )");
    body2tex(out.w, body.count(), body.head());
    EXPECT_EQ(out.text(), L(R"(\notes\Ibl0gk1\qb0g\tbl0\qb0k%)"));
  }
  {
    TexOutput out(0);
    BuiltList body = build("( 20/4 24/4 )");
    body2tex(out.w, body.count(), body.head());
    EXPECT_EQ(out.text(), L(R"(\notes\Ibu0gk1\qh0g\tbu0\qh0k%)"));
  }
  // A bass stave balances its pitches around a lower middle line.
  {
    TexOutput out(1);
    out.w.state.staves.bass = 1;
    out.w.state.staves.treble = 1;
    out.w.state.old_beam.assign(2, 0);
    BuiltList body = build("13/8 & 13/8");
    body2tex(out.w, body.count(), body.head());
    EXPECT_EQ(out.text(), R"(\notes\ql N&\qu N)");
    EXPECT_EQ(out.w.state.old_beam, (std::vector<int16_t>{1, -9}));
  }
}

TEST(Beam2Tex, PipeKeysTurnOrdinaryStemsDown) {
  TexOutput out(1);
  out.w.state.hp = 1;
  BuiltList body = build("( 20/4 21/4 ) ( g20/2 g21/2 )");
  out.w.state.in_notes = 0;
  body2tex(out.w, body.count(), body.head());
  EXPECT_EQ(out.text(), L(R"(\notes\Ibl0gh1\qb0g\tbl0\qb0h%)") + L(R"(\enotes%)") +
                            L(R"(\grace\Ibbu1gh1\qb1g\tbbu1\tbu1\qb1h\egrace%)") +
                            L("%"));
}

TEST(Beam2Tex, StavesBeyondTheStemMemory) {
  // "&" can reach a stave the key did not declare: it has no memory.
  TexOutput out(0);
  out.w.state.old_beam = {1};
  out.w.state.stave = 2;
  BuiltList body = build("( 20/4 24/4,st ) 24/8");
  body2tex(out.w, body.count(), body.head());
  EXPECT_EQ(out.text(), L(R"(\notes\Ibu0gk1\qh0g\tbu0\qh0k%)") + R"(\utiein{j}\ql k)");
  EXPECT_EQ(out.w.state.old_beam, (std::vector<int16_t>{1}));
}

TEST(Beam2Tex, ComputedPlacesStayInsideTheLetters) {
  check_cases({
      // A rest's marks and a tuplet figure far below the stave.
      {0, "z/8,a.~H", R"(\notes\lpz A\uroll A\userHu{A}\qp)"},
      {0, "( 20/4,st z/4 )", L(R"(\notes\Ibu0gA1\qh0g\tbu0\qh0A%)")},
      {1, "39/8,st", R"(\notes\itieu0{z}\ql z)"},
      // Notes above the highest letter (an octave mark and a transposition
      // can take them there) are drawn at it.
      {0, "43/8", R"(\notes\ql z)"},
      {0, "( 40/4 41/4 )", L(R"(\notes\Ibl0zz1\qb0z\tbl0\qb0z%)")},
  });
  TexOutput out(0);
  out.w.state.hp = 1;
  BuiltList body = build("3/8,t3 39/8,st");
  body2tex(out.w, body.count(), body.head());
  EXPECT_EQ(out.text(), R"(\notes\zcharnote{A}{\sevenrm 3}\ql D\ql z\ltie{z})");
}

TEST(Beam2Tex, Errors) {
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {"20/64", "ERROR: note too long\n"},
      {"z/64", "ERROR: note too long\n"},
      {"( 20/4 21/64 )", "ERROR: note too long\n"},
      {"( 20/4 21/4 g22/2 )", "ERROR: grace notes at end of beam\n"},
  };
  for (const Case& c : cases) {
    TexOutput out(0);
    BuiltList body = build(c.body);
    EXPECT_EQ(fatal_text([&] { body2tex(out.w, body.count(), body.head()); }), c.error)
        << c.body;
  }
  {
    // A chord note with no chord to join: the beam has no length.
    TexOutput out(0);
    BuiltList body = build("( 20/4 +22/4 )");
    body.at(1)->u.note.chord = 0;
    EXPECT_EQ(fatal_text([&] { body2tex(out.w, body.count(), body.head()); }),
              "ERROR: beam length is 0\n");
  }
  {
    // A chord count that runs past the group's count.
    TexOutput out(0);
    BuiltList body = build("( 20/4 21/4 ) 22/4");
    body.at(1)->u.note.chord = 1;
    EXPECT_EQ(fatal_text([&] { body2tex(out.w, body.count(), body.head()); }),
              "ERROR: \n");
  }
}

}  // namespace
