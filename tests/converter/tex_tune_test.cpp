/*
 * Checks the conversion of whole tunes and of their single steps to TeX. tune2tex gets a tune
 * whose body comes from a description and whose header comes from Header. body2tex walks a built
 * list from its head bar line, and the tests also call draw_staves, draw_meter_new, draw_size,
 * draw_tempo, fields2tex and end_tune one at a time. Each test sets the fields of a fresh writer's
 * state by hand, makes one call, and compares the captured text and the state left behind. Runs
 * that end in a fatal error are caught by fatal_text.
 */
#include <gtest/gtest.h>

#include "converter/music/tempo.h"

#include "converter/tex/beam.h"
#include "converter/tex/tune.h"
#include "tests/converter/tex_helpers.h"
#include "tests/example_tune.h"

using tex_test::build;
using tex_test::BuiltList;
using tex_test::fatal_text;
using tex_test::TexOutput;

namespace {

// The header of a tune as the driver hands it over.
struct Header {
  // Header text such as titles and the X field, which the writer's header-text lines are built
  // from.
  TuneHeader entry;
  Field key;
  Field meter;
  Field tempo;
  Header() {
    entry.titles = {"Example"};
    entry.field('X') = "1";
    key.string = "K:G";
    // info1 is the number that the key tests show written into \generalsignature, here 1 for K:G.
    key.info1 = 1;
    meter.string = "M:2/4";
    // info1 and info2 are the numerator and denominator written into \meterfrac, here {2}{4}.
    meter.info1 = 2;
    meter.info2 = 4;
    tempo.info1 = 4;
  }
  // Writes `body` with this header; the tune's staves are those the
  // writer has.
  void write(TexWriter& w, BuiltList& body) {
    // Each call replaces the tune's key, meter and tempo fields, so one Header can write several
    // tunes in turn.
    body.tune.key_field = key;
    body.tune.meter_field = meter;
    body.tune.tempo_field = tempo;
    // The copied tempo field still has to be read into its values, as the reader would do, before
    // draw_tempo can use them.
    read_tempo_field(body.tune.tempo_field);  // as the reader reads it
    // The tune takes the writer's stave counts, so the clefs and the old_beam size set on the
    // writer agree with the tune.
    body.tune.melody().staves = w.state.staves;
    body.tune.header = entry;
    tune2tex(w, body.tune);
  }
};

// X:1, T:Example, M:2/4, L:1/8, K:G and the body «GA Bc|d2 z2|]».
const char* const kExampleBody =
    "( 20/4 21/4,eb ) ( 22/4 23/4,eb ) | 24/8,eb z/8,eb |],P";

// Under package 0 the whole output must match the example tune's header texts followed by its
// MusicTeX body.
TEST(Tune2Tex, CompleteTuneUnderMusicTeX) {
  TexOutput out(0);
  BuiltList body = build(kExampleBody);
  Header header;
  header.write(out.w, body);
  EXPECT_EQ(out.text(),
            std::string(example_tune::kHeaderTexts) + example_tune::kMusicTeX);
}

TEST(Tune2Tex, CompleteTuneUnderMusiXTeX) {
  // Packages 1 and 2 must give the same text, since both use the MusiXTeX body of the example.
  for (int musix : {1, 2}) {
    TexOutput out(musix);
    BuiltList body = build(kExampleBody);
    Header header;
    header.write(out.w, body);
    EXPECT_EQ(out.text(),
              std::string(example_tune::kHeaderTexts) + example_tune::kMusiXTeX)
        << musix;
  }
}

TEST(Tune2Tex, SeveralTunesInOneProcess) {
  // The writer's per-tune state is reset by tune2tex and end_tune; a second
  // tune written after the first comes out the same.
  TexOutput out(1);
  BuiltList first = build(kExampleBody);
  Header header;
  header.write(out.w, first);
  // take moves the capture mark, so the second take holds only the second tune's text and can be
  // compared whole.
  std::string once = out.take();
  BuiltList second = build(kExampleBody);
  header.write(out.w, second);
  EXPECT_EQ(out.take(), once);
}

// The titles after the first are joined with "; " into \Tastring, and \Tbtrue is always N. With
// six titles the Tb line comes before the Ta line. Each case searches the span between the N and P
// definitions.
TEST(Tune2Tex, OtherTitles) {
  struct Case {
    std::vector<std::string> titles;
    std::string lines;
  } cases[] = {
      {{"One"}, "\\def\\Tatrue{N}\n\\def\\Tbtrue{N}\n"},
      {{"One", "Two", "Three"},
       "\\def\\Tatrue{Y}\\def\\Tastring{Two; Three}\n\\def\\Tbtrue{N}\n"},
      {{"1", "2", "3", "4", "5", "6"},
       "\\def\\Tbtrue{N}\n\\def\\Tatrue{Y}\\def\\Tastring{2; 3; 4; 5; 6}\n"},
  };
  for (const Case& c : cases) {
    TexOutput out(1);
    // An empty description gives a list holding only the head bar line, so only header and framing
    // text is written.
    BuiltList body = build("");
    Header header;
    header.entry.titles = c.titles;
    header.write(out.w, body);
    std::string text = out.text();
    EXPECT_NE(text.find("\\def\\Ntrue{N}\n" + c.lines + "\\def\\Ptrue{N}\n"),
              std::string::npos)
        << text;
  }
}

// K:Hp gives signature 2 and \beginHp, and its note is written stem down (\ql) where pitch 20 is
// otherwise \qu. \endHp follows the tune's closing brace. K:HP writes signature 0 whatever info1
// holds, writes no Hp text, and leaves state.hp at 2.
TEST(Tune2Tex, BagpipeKeys) {
  {
    TexOutput out(1);
    BuiltList body = build("20/8,P");
    Header header;
    header.key.info1 = 2;
    header.key.info2 = 1;  // K:Hp
    header.write(out.w, body);
    std::string text = out.text();
    EXPECT_NE(text.find("\\generalsignature{2}%\n\\beginHp\n"), std::string::npos)
        << text;
    // Stems down whatever the pitch.
    EXPECT_NE(text.find("\\notes\\ql g\\enotes%\n\\zstoppiece%\n}%\n\\endHp%\n\n"),
              std::string::npos)
        << text;
  }
  {
    TexOutput out(1);
    BuiltList body = build("");
    Header header;
    header.key.info1 = 3;
    header.key.info2 = 2;  // K:HP
    header.write(out.w, body);
    std::string text = out.text();
    EXPECT_NE(text.find("\\generalsignature{0}%\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Hp"), std::string::npos) << text;
    EXPECT_EQ(out.w.state.hp, 2);
  }
}

// Package 1 writes \instrumentnumber and \setclef lines, while package 0 writes \nbinstruments and
// \cleftoks lines with 6 for bass and 0 for treble. Bass staves are numbered first. A single
// treble stave writes nothing, and a single bass stave writes only its clef.
TEST(Staves, CountsAndClefs) {
  struct Case {
    int musix, bass, treble;
    const char* lines;
  } cases[] = {
      {1, 1, 1, "\\instrumentnumber2\n\\setclef1\\bass\n\\setclef2\\treble\n"},
      {0, 1, 1, "\\def\\nbinstruments{2}\n\\cleftoksi{6}\n\\cleftoksii{0}\n"},
      {0, 2, 1,
       "\\def\\nbinstruments{3}\n\\cleftoksi{6}\n\\cleftoksii{6}\n\\cleftoksiii{0}\n"},
      {1, 0, 1, ""},
      {1, 1, 0, "\\setclef1\\bass\n"},
  };
  for (const Case& c : cases) {
    TexOutput out(c.musix);
    out.w.state.staves.bass = static_cast<int16_t>(c.bass);
    out.w.state.staves.treble = static_cast<int16_t>(c.treble);
    draw_staves(out.w);
    EXPECT_EQ(out.text(), c.lines) << c.musix << c.bass << c.treble;
  }
}

// A negative info1 chooses a symbol: -2 is \allabreve and -4 is \meterC. Other values are written
// as a fraction.
TEST(DrawMeterNew, Meters) {
  struct Case {
    int info1, info2;
    const char* line;
  } cases[] = {
      {-2, 4, "\\generalmeter{\\allabreve}%\n"},
      {-4, 4, "\\generalmeter{\\meterC}%\n"},
      {7, 8, "\\generalmeter{\\meterfrac{7}{8}}%\n"},
  };
  for (const Case& c : cases) {
    TexOutput out(0);
    Field meter;
    meter.info1 = static_cast<int16_t>(c.info1);
    meter.info2 = static_cast<int16_t>(c.info2);
    // At a piece's start the meter is a general setting, so change_context must stay 0.
    out.w.state.new_tune = 1;
    draw_meter_new(out.w, &meter);
    EXPECT_EQ(out.text(), c.line);
    EXPECT_EQ(out.w.state.change_context, 0);
  }
  // Inside a piece the next bar changes the context; inside a notes group
  // the bare meter is written.
  TexOutput out(0);
  Field meter;
  meter.info1 = 3;
  meter.info2 = 4;
  draw_meter_new(out.w, &meter);
  EXPECT_EQ(out.w.state.change_context, 1);
  // Reset so the second call's effect on change_context can be seen on its own.
  out.w.state.change_context = 0;
  out.w.state.in_notes = 1;
  draw_meter_new(out.w, &meter);
  EXPECT_EQ(out.w.state.change_context, 0);
  EXPECT_EQ(out.text(), "\\generalmeter{\\meterfrac{3}{4}}%\n\\meterfrac{3}{4}%\n");
}

// With no size, package 0 uses 8.5pt. Packages 1 and 2 write nothing unless mine is set, which
// gives 7.0pt. \normal is added only under package 0 at a tune's start. Sizes are written with one
// decimal (7.26 becomes 7.3pt), a leading blank is accepted, and "x10" writes nothing.
TEST(DrawSize, Spacing) {
  struct Case {
    int musix, mine, new_tune;
    const char* size;
    const char* line;
  } cases[] = {
      {0, 0, 1, "", "\\normal\\elemskip=8.5pt%\n"},
      {0, 0, 0, "", "\\elemskip=8.5pt%\n"},
      {1, 0, 1, "", ""},
      {1, 0, 1, "10", "\\elemskip=10.0pt%\n"},
      {2, 0, 1, "10", "\\elemskip=10.0pt%\n"},
      {0, 0, 1, "10", "\\normal\\elemskip=10.0pt%\n"},
      {1, 0, 1, "x10", ""},
      {1, 0, 1, " 10", "\\elemskip=10.0pt%\n"},
      {1, 0, 1, "7.26", "\\elemskip=7.3pt%\n"},
      {1, 1, 1, "", "\\elemskip=7.0pt%\n"},
      {0, 1, 1, "", "\\normal\\elemskip=8.5pt%\n"},
  };
  for (const Case& c : cases) {
    TexOutput out(c.musix);
    // The writer reads the TexOutput's own settings, so changing them after construction takes
    // effect, as the mine cases show.
    out.settings.mine = static_cast<int16_t>(c.mine);
    out.w.state.new_tune = static_cast<int16_t>(c.new_tune);
    draw_size(out.w, c.size);
    EXPECT_EQ(out.text(), c.line) << c.musix << " [" << c.size << "]";
  }
}

// Beat lengths count 32 to a whole note: 1/16 is 2, 1/8 is 4, 1/4 is 8, 1/2 is 16 and C3 is 12 (a
// dotted quarter, \pt1\qu). A "C" on the right scales the old tempo. For Q:1/8=C after 8 at 120:
// 120*8/4 = 240. For Q:C=C2: 120*8/(4*2) = 120.
TEST(DrawTempo, BeatAndBeatsPerMinute) {
  struct Case {
    const char* field;
    int info1;
    int old_length, old_bpm;
    int tempo_length, bpm;
    const char* beat;
  } cases[] = {
      {"Q:1/4=120", 4, 0, 0, 8, 120, "qu"},
      {"Q: 1/4=120", 4, 0, 0, 8, 120, "qu"},
      {"Q:C2=100", 4, 0, 0, 8, 100, "qu"},
      {"Q:1/16=120", 4, 0, 0, 2, 120, "ccu"},
      {"Q:3/8=80", 4, 0, 0, 4, 3, "cu"},
      {"Q:1/8=C", 4, 8, 120, 4, 240, "cu"},
      {"Q:1/2=60", 4, 0, 0, 16, 60, "hu"},
      {"Q:1/1=60", 4, 0, 0, 32, 60, "wh"},
      {"Q:C3=90", 4, 0, 0, 12, 90, "pt1\\qu"},
      {"Q:C=C2", 4, 8, 120, 4, 120, "cu"},
      // 30000 * 8 leaves the 16-bit range: 240000 wraps to -22144.
      {"Q:1/8=C", 4, 8, 30000, 4, -5536, "cu"},
  };
  for (const Case& c : cases) {
    TexOutput out(1);
    // The old length and bpm are what a "C" reference on the right of the field is measured
    // against.
    out.w.state.tempo_length = static_cast<int16_t>(c.old_length);
    out.w.state.bpm = static_cast<int16_t>(c.old_bpm);
    Field tempo;
    tempo.string = c.field;
    tempo.info1 = static_cast<int16_t>(c.info1);
    read_tempo_field(tempo);
    draw_tempo(out.w, &tempo);
    EXPECT_EQ(out.w.state.tempo_length, c.tempo_length) << c.field;
    EXPECT_EQ(out.w.state.bpm, c.bpm) << c.field;
    EXPECT_EQ(out.text(), "\\notes\\Uptext{\\metron{\\" + std::string(c.beat) + "}{" +
                              std::to_string(c.bpm) + "}}\\enotes%\n")
        << c.field;
  }
}

// The first call, at a tune's start under package 0, writes \debutmorceau first and does not
// repeat it on the second call. With a notes group open, the group is closed before the tempo's
// own group is written.
TEST(DrawTempo, StartsThePieceAndClosesTheNotesGroup) {
  TexOutput out(0);
  out.w.state.new_tune = 1;
  Field tempo;
  tempo.string = "Q:1/4=120";
  read_tempo_field(tempo);
  draw_tempo(out.w, &tempo);
  out.w.state.in_notes = 1;
  draw_tempo(out.w, &tempo);
  EXPECT_EQ(out.text(),
            "\\debutmorceau%\n"
            "\\notes\\Uptext{\\metron{\\qu}{120}}\\enotes%\n"
            "\\enotes%\n"
            "\\notes\\Uptext{\\metron{\\qu}{120}}\\enotes%\n");
}

// read_tempo_field marks each of these fields not valid. draw_tempo then stops the run, whatever
// bpm and length were set before.
TEST(DrawTempo, MalformedTempos) {
  for (const char* text : {"Q:1/10=60", "Q:1/0=60", "Q:1/4 120", "Q:1/4=x", "Q:C2", "Q:x",
                           "Q:1/", "Q:", "Q:C0=C"}) {
    TexOutput out(1);
    out.w.state.bpm = 100;
    out.w.state.tempo_length = 8;
    Field tempo;
    tempo.string = text;
    tempo.info1 = 4;
    read_tempo_field(tempo);
    EXPECT_FALSE(tempo.value->tempo.strict.valid) << text;
    EXPECT_EQ(fatal_text([&] { draw_tempo(out.w, &tempo); }), "ERROR: in Q field\n")
        << text;
  }
}

TEST(Fields2Tex, BodyFields) {
  struct Case {
    const char* field;
    const char* text;
  } cases[] = {
      {"I:abc", ""},
      {"L:1/8", ""},
      {"E:12", "\\elemskip=12.0pt%\n"},
      {"E: 12", "\\elemskip=12.0pt%\n"},
      {"P:A", "\\Pline{A}%\n"},
      {"T:Second part", "\\Tline{Second part}%\n"},
      {"W:Words here", "\\Wline{Words here}%\n"},
      {"\\vskip 1cm", "\\vskip 1cm%\n"},
  };
  for (const Case& c : cases) {
    TexOutput out(1);
    Field f;
    f.string = c.field;
    fields2tex(out.w, &f);
    EXPECT_EQ(out.text(), c.text) << c.field;
  }
  TexOutput out(1);
  Field f;
  f.string = "X:2";
  EXPECT_EQ(fatal_text([&] { fields2tex(out.w, &f); }), "ERROR: \n");
}

TEST(Key2Tex, WhereTheKeyFieldIsMet) {
  struct Case {
    int new_tune, in_bar;
    int info1, info2;
    const char* text;
    int change_signature, hp;
  } cases[] = {
      // Between notes: the change is written at once.
      {0, 1, 2, 0, "\\generalsignature{2}%\n\\changesignature%\n", 0, 0},
      // While a bar line is written: the bar line writes the change.
      {0, 0, -3, 0, "\\generalsignature{-3}%\n", 1, 0},
      // At a piece's start the key is a general setting; a pipe key opens.
      {1, 1, 2, 1, "\\generalsignature{2}%\n\\beginHp\n", 0, 1},
      {1, 0, 3, 2, "\\generalsignature{0}%\n", 0, 2},
      {1, 1, -1, 0, "\\generalsignature{-1}%\n", 0, 0},
  };
  for (const Case& c : cases) {
    TexOutput out(1);
    out.w.state.staves.bass = 1;
    out.w.state.staves.treble = 2;
    // Three staves (one bass, two treble) but only two old_beam entries, so the reset must also
    // resize the vector to the stave count.
    out.w.state.old_beam = {1, -1};
    // A value no case expects, so a test can tell whether hp was written; only cases at a piece's
    // start change it.
    out.w.state.hp = 7;
    out.w.state.new_tune = static_cast<int16_t>(c.new_tune);
    out.w.state.in_bar = static_cast<int16_t>(c.in_bar);
    Field f;
    f.string = "K:X";
    f.info1 = static_cast<int16_t>(c.info1);
    f.info2 = static_cast<int16_t>(c.info2);
    fields2tex(out.w, &f);
    EXPECT_EQ(out.text(), c.text) << c.info1 << "/" << c.info2;
    EXPECT_EQ(out.w.state.change_signature, c.change_signature) << c.info1;
    EXPECT_EQ(out.w.state.hp, c.new_tune ? c.hp : 7) << c.info1;
    // Every key field resets the stem memory of all staves.
    EXPECT_EQ(out.w.state.old_beam, (std::vector<int16_t>{0, 0, 0})) << c.info1;
  }
}

TEST(Fields2Tex, WrittenFieldsAndPendingPieces) {
  TexOutput out(1);
  // A field already written by the scan after a bar line is skipped.
  Field done;
  done.string = "M:3/4";
  // A leading NUL marks a field that the scan after a bar line has already written, and fields2tex
  // then writes nothing for it.
  done.string[0] = '\0';
  fields2tex(out.w, &done);
  EXPECT_EQ(out.take(), "");
  // A part label, a user command and a tempo start a pending piece; a TeX
  // line does not, and closes the notes group.
  out.w.state.new_tune = 1;
  out.w.state.in_notes = 1;
  Field tex_line;
  tex_line.string = "\\kern2pt";
  fields2tex(out.w, &tex_line);
  EXPECT_EQ(out.take(), "\\enotes%\n\\kern2pt%\n");
  Field part;
  part.string = "P:A";
  fields2tex(out.w, &part);
  EXPECT_EQ(out.take(), "\\startpiece%\n\\Pline{A}%\n");
  out.w.state.new_tune = 1;
  out.w.state.in_notes = 1;
  draw_usercmd(out.w, "HJ");
  EXPECT_EQ(out.take(), "\\startpiece%\n\\enotes%\n\\userH\\userJ");

  // A meter in the body of a piece makes the next bar a change of context.
  Field meter;
  meter.string = "M:6/8";
  meter.info1 = 6;
  meter.info2 = 8;
  // new_tune was cleared by the part label, so this meter falls inside the piece and sets
  // change_context.
  fields2tex(out.w, &meter);
  EXPECT_EQ(out.take(), "\\generalmeter{\\meterfrac{6}{8}}%\n");
  EXPECT_EQ(out.w.state.change_context, 1);
  Field tempo;
  tempo.string = "Q:1/2=60";
  tempo.info1 = 4;
  read_tempo_field(tempo);
  out.w.state.new_tune = 1;
  fields2tex(out.w, &tempo);
  EXPECT_EQ(out.take(), "\\startpiece%\n\\notes\\Uptext{\\metron{\\hu}{60}}\\enotes%\n");
}

// A T field after the piece's last note suspends the piece with \hfil\zsuspmorceau. Its text is
// written with "_" turned into a blank, and the next note opens a new \debutmorceau. The last
// note's group is left open, since no end_tune follows.
TEST(Fields2Tex, TitleFieldStartsANewPiece) {
  TexOutput out(0);
  BuiltList body = build("20/8,P T:Part_two 21/8");
  out.w.state.in_tune = 1;
  body2tex(out.w, body.count(), body.head());
  EXPECT_EQ(out.text(),
            "\\notes\\qu g\\enotes%\n"
            "\\hfil\\zsuspmorceau%\n"
            "\\Tline{Part two}%\n"
            "\\debutmorceau%\n"
            "\\notes\\qu h");
}

TEST(Body2Tex, ScannedFieldIsWrittenOnce) {
  TexOutput out(1);
  // The bar line's scan writes the meter before its own \changecontext, so the field met
  // afterwards in the walk is skipped.
  BuiltList body = build("20/8 | M:3/4@3/4 21/8");
  out.w.state.in_tune = 1;
  out.w.state.in_bar = 1;
  body2tex(out.w, body.count(), body.head());
  EXPECT_EQ(out.text(),
            "\\notes\\qu g\\enotes%\n"
            "\\generalmeter{\\meterfrac{3}{4}}%\n"
            "\\changecontext% bar no 1\n"
            "\\notes\\qu h");
}

TEST(Body2Tex, UserCommandsAndLoneGuitarChords) {
  TexOutput out(1);
  BuiltList body = build("20/8 x,gAm 21/8 x,aHJ 22/8 \\kern1pt 23/8");
  body2tex(out.w, body.count(), body.head());
  EXPECT_EQ(out.text(),
            "\\notes\\qu g\\enotes%\n"
            "\\notes\\qu h\\enotes%\n"
            "\\userH\\userJ"
            "\\notes\\qu i\\enotes%\n"
            "\\kern1pt%\n"
            "\\notes\\ql j");
}

TEST(Body2Tex, StaveChanges) {
  TexOutput out(1);
  out.w.state.staves.treble = 2;
  out.w.state.old_beam.assign(2, 0);
  // "&" writes an ampersand inside the open group. "&&" closes that group and opens a new one back
  // on stave 0.
  BuiltList body = build("20/8 & 22/8 && 21/8");
  body2tex(out.w, body.count(), body.head());
  EXPECT_EQ(out.text(), "\\notes\\qu g&\\qu i\\enotes\\notes\\qu h");
  EXPECT_EQ(out.w.state.stave, 0);
}

// A stave move of 9, a symbol kind of 5 and a note that starts a group of 0 symbols each end the
// run with an empty message.
TEST(Body2Tex, InconsistentSymbolsEndTheRun) {
  TexOutput out(1);
  BuiltList level = build("&");
  level.at(1)->u.misc.level = static_cast<StaveMove>(9);
  EXPECT_EQ(fatal_text([&] { body2tex(out.w, level.count(), level.head()); }),
            "ERROR: \n");
  BuiltList kind = build("20/8");
  kind.at(1)->type = static_cast<SymbolKind>(5);
  EXPECT_EQ(fatal_text([&] { body2tex(out.w, kind.count(), kind.head()); }), "ERROR: \n");
  // A note symbol that opens no group would hold the walk in place.
  BuiltList empty_group = build("20/8");
  empty_group.at(1)->u.note.n_notes = 0;
  EXPECT_EQ(fatal_text([&] { body2tex(out.w, empty_group.count(), empty_group.head()); }),
            "ERROR: \n");
}

// An open notes group is closed before anything else. Under package 1 a tune in progress ends with
// \zstoppiece, and under package 0 with \zsuspmorceau. With in_tune clear no piece macro is
// written, and the closing brace always is. The stem memory is emptied.
TEST(EndTune, ClosesAnOpenNotesGroupFirst) {
  {
    TexOutput out(1);
    out.w.state.in_tune = 1;
    out.w.state.in_notes = 1;
    end_tune(out.w);
    EXPECT_EQ(out.text(), "\\enotes%\n\\zstoppiece%\n}%\n\n");
    EXPECT_EQ(out.w.state.in_notes, 0);
  }
  {
    TexOutput out(0);
    out.w.state.in_notes = 1;
    end_tune(out.w);
    EXPECT_EQ(out.text(), "\\enotes%\n}%\n\n");
  }
  {
    TexOutput out(0);
    out.w.state.in_tune = 1;
    end_tune(out.w);
    EXPECT_EQ(out.text(), "\\zsuspmorceau%\n}%\n\n");
    EXPECT_TRUE(out.w.state.old_beam.empty());
  }
}

TEST(EndTune, TuneEndingOnAnOldStyleEnding) {
  TexOutput out(1);
  BuiltList body = build("20/8 :|2,P");
  Header header;
  // Old-style repeats make a final :|2 write \setrightrepeat, \stoppiece and a separate \rpt{2}
  // group, and no further stop.
  out.settings.old_repeats = 1;
  header.write(out.w, body);
  std::string text = out.text();
  EXPECT_NE(text.find("\\setrightrepeat%\n"
                      "\\stoppiece% bar no 1\n"
                      "\\notes\\rpt{2}\\enotes%\n"
                      "}%\n\n"),
            std::string::npos)
      << text;
  // The next tune's header meter gets its general-meter macro again.
  BuiltList next = build("");
  header.write(out.w, next);
  // The search starts after the first tune's text, so only a meter written for the second tune can
  // match.
  EXPECT_NE(out.text().find("\\generalmeter{\\meterfrac{2}{4}}%\n", text.size()),
            std::string::npos);
}

TEST(Tune2Tex, TuneEndingOnARest) {
  // The rest stops the piece itself; nothing is left open for end_tune.
  TexOutput out(0);
  BuiltList body = build("20/8 z/8,P");
  Header header;
  header.write(out.w, body);
  std::string text = out.text();
  // The rest (\qp) shares the last note's group, and the P flag suspends the piece right after it,
  // so end_tune adds only the closing brace.
  EXPECT_NE(text.find("\\debutmorceau%\n"
                      "\\notes\\qu g\\qp\\enotes%\n"
                      "\\hfil\\zsuspmorceau%\n"
                      "}%\n\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(out.w.state.in_notes, 0);
  EXPECT_EQ(out.w.state.in_tune, 0);
}

// With an empty body the header tempo still opens a piece after the general meter, so end_tune has
// a piece to stop.
TEST(Tune2Tex, TempoStartsThePiece) {
  TexOutput out(1);
  BuiltList body = build("");
  Header header;
  header.entry.field('Q') = "1/4=120";
  header.tempo.string = "Q:1/4=120";
  header.write(out.w, body);
  std::string text = out.text();
  EXPECT_NE(text.find("\\generalmeter{\\meterfrac{2}{4}}%\n"
                      "\\startpiece%\n"
                      "\\notes\\Uptext{\\metron{\\qu}{120}}\\enotes%\n"
                      "\\zstoppiece%\n}%\n\n"),
            std::string::npos)
      << text;
}

}  // namespace
