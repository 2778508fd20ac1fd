/*
 * Tests how note attributes become TeX text: guitar chords, staccato dots, bow marks, rolls, user
 * marks, slurs, ties and tuplet brackets. Notes are either built by hand and passed to
 * draw_attributes or draw_slur with stem-side letters and a beam value, or built as symbol lists
 * with build and walked by body2tex. The text collected by TexOutput is compared with exact
 * strings. TexOutput's argument selects MusicTeX (0) or MusiXTeX (1) output, and the writer's
 * slur_level counts open slurs and ties across calls.
 */
#include <gtest/gtest.h>

#include "converter/tex/attributes.h"
#include "converter/tex/tune.h"
#include "tests/converter/tex_helpers.h"

using tex_test::build;
using tex_test::BuiltList;
using tex_test::fatal_text;
using tex_test::TexOutput;

namespace {

// Length 8 gives an ordinary note; every other field keeps its default, so each test sets only
// what it checks.
Note note_at(int pitch) {
  Note n;
  n.pitch = static_cast<int16_t>(pitch);
  n.length = 8;
  return n;
}

// Both the flag and the text are set, so the note carries a chord to draw.
Note chord_note(int pitch, const std::string& text) {
  Note n = note_at(pitch);
  n.has_gchord = true;
  n.gchord = text;
  return n;
}

// The chord's height letter comes from gchords_above, the pitch and the beam. At pitch 20 it is
// 'q' above and 'L' below; higher or lower notes push it further out, but never past the letters
// 'A' and 'z'. A '#' or 'b' after the root becomes \Zsh or \Zfl, so "(Bb7)" is written "(B\Zfl
// 7)". Unpaired braces, a stray '$' and a final backslash are written as characters.
TEST(DrawAttributes, GuitarChords) {
  struct Case {
    int above;
    int pitch, beam;
    std::string chord;
    std::string text;
  } cases[] = {
      {1, 20, 1, "F#m", "\\zcharnote q{\\gfont F\\Zsh m}"},
      {1, 20, 1, "(Bb7)", "\\zcharnote q{\\gfont (B\\Zfl 7)}"},
      {0, 20, -2, "Am", "\\zcharnote L{\\gfont Am}"},
      {1, REST, 0, "D", "\\zcharnote q{\\gfont D}"},
      {0, REST, 0, "D", "\\zcharnote L{\\gfont D}"},
      // Heights past the stem, kept inside the pitch letters.
      {1, 30, 1, "G", "\\zcharnote s{\\gfont G}"},
      {1, 35, -2, "G", "\\zcharnote z{\\gfont G}"},
      {0, 10, -1, "G", "\\zcharnote F{\\gfont G}"},
      {0, 3, 1, "G", "\\zcharnote A{\\gfont G}"},
      // No root: nothing past the end of the text.
      {0, 20, -2, "", "\\zcharnote L{\\gfont }"},
      {0, 20, -2, "(", "\\zcharnote L{\\gfont (}"},
      {0, 20, -2, "G#", "\\zcharnote L{\\gfont G\\Zsh }"},
      // A '#' after the root is the package's sharp too: TeX refuses a bare
      // one. An escaped one stays.
      {0, 20, -2, "E/g#", "\\zcharnote L{\\gfont E/g\\Zsh }"},
      {0, 20, -2, "F#m7#5", "\\zcharnote L{\\gfont F\\Zsh m7\\Zsh 5}"},
      {0, 20, -2, "A\\#", "\\zcharnote L{\\gfont A\\#}"},
      {0, 20, -2, "C" + std::string(300, 'x'),
       "\\zcharnote L{\\gfont C" + std::string(300, 'x') + "}"},
      // Characters TeX cannot set as text are set as characters: a root
      // '#', '_' and '^' outside math, '%', a brace or '$' without a
      // partner, a backslash at the end. Paired braces and math stay.
      {0, 20, -2, "#m", "\\zcharnote L{\\gfont \\Zsh m}"},
      {0, 20, -2, "C_7^9", "\\zcharnote L{\\gfont C\\_7\\^{}9}"},
      {0, 20, -2, "C$^7_9$", "\\zcharnote L{\\gfont C$^7_9$}"},
      {0, 20, -2, "C%7", "\\zcharnote L{\\gfont C\\%7}"},
      {0, 20, -2, "}(Bb7)", "\\zcharnote L{\\gfont $\\}$(Bb7)}"},
      {0, 20, -2, "C{7", "\\zcharnote L{\\gfont C$\\{$7}"},
      {0, 20, -2, "C{\\it 7}", "\\zcharnote L{\\gfont C{\\it 7}}"},
      {0, 20, -2, "C}{7", "\\zcharnote L{\\gfont C$\\}$$\\{$7}"},
      {0, 20, -2, "C$7$9$", "\\zcharnote L{\\gfont C$7$9\\$}"},
      {0, 20, -2, "C\\", "\\zcharnote L{\\gfont C$\\backslash$}"},
  };
  for (const Case& c : cases) {
    TexOutput out(1);
    // The setting is copied for each case, so one TexOutput per case keeps chord placements apart.
    out.settings.gchords_above = static_cast<int16_t>(c.above);
    draw_attributes(out.w, chord_note(c.pitch, c.chord), 'u', 'l', 'd', c.beam);
    EXPECT_EQ(out.text(), c.text) << c.chord;
  }
}

TEST(DrawAttributes, Marks) {
  struct Case {
    int pitch;
    const char* attributes;
    char ul, lu;
    int beam;
    const char* text;
  } cases[] = {
      {20, ".uH", 'u', 'l', -2, "\\lpz g\\ubow p\\userHu{g}"},
      {20, "v~", 'l', 'u', 1, "\\vbow n\\lroll g"},
      {38, "u", 'l', 'u', 1, "\\ubow z"},
      {REST, ".~X", 'u', 'l', 0, "\\lpz A\\uroll A\\userXu{A}"},
  };
  for (const Case& c : cases) {
    TexOutput out(0);
    Note n = note_at(c.pitch);
    n.attributes = c.attributes;
    // The sixth argument is the side opposite ul, matching the fixed calls elsewhere ('u' with
    // 'd').
    draw_attributes(out.w, n, c.ul, c.lu, c.ul == 'u' ? 'd' : 'u', c.beam);
    EXPECT_EQ(out.text(), c.text) << c.attributes;
  }
}

TEST(DrawAttributes, SlursAndTiesUnderMusiXTeX) {
  TexOutput out(1);
  // A tie that ends where the next begins reuses its number.
  out.w.state.slur_level = 1;
  Note tied = note_at(20);
  tied.end = MarkList("t");
  tied.start = MarkList("t");
  draw_attributes(out.w, tied, 'u', 'l', 'd', -2);
  EXPECT_EQ(out.take(), "\\ttie0\\itied0{g}");
  EXPECT_EQ(out.w.state.slur_level, 1);
  // A staccato note moves the slur clear of its dot.
  Note dotted = note_at(20);
  dotted.attributes = ".";
  dotted.start = MarkList("s");
  draw_attributes(out.w, dotted, 'l', 'u', 'u', 1);
  EXPECT_EQ(out.take(), "\\isluru1{i}\\upz g");
  dotted.start = MarkList("");
  dotted.end = MarkList("sb");
  draw_attributes(out.w, dotted, 'u', 'l', 'd', -1);
  EXPECT_EQ(out.take(), "\\tslur1{e}\\lpz g");
  EXPECT_EQ(out.w.state.slur_level, 1);
  // A rest's slur is placed at G.
  Note rest = note_at(REST);
  rest.start = MarkList("s");
  // A rest has no pitch of its own, so its slur is drawn at g; it takes number 1 and raises the
  // level to 2.
  draw_slur(out.w, rest, SLUR_MARK, 'd', +1);
  EXPECT_EQ(out.take(), "\\islurd1{g}");
  EXPECT_EQ(out.w.state.slur_level, 2);
}

// With nothing open, an end would need number -1, so neither the slur end nor the tie end writes
// anything, and the level stays 0.
TEST(DrawAttributes, AnEndWithNothingOpenWritesNothing) {
  // "AB c)d": a slur end with no slur open would be number -1.
  TexOutput out(1);
  Note end = note_at(23);
  end.end = MarkList("s");
  draw_attributes(out.w, end, 'u', 'l', 'd', -1);
  end.end = MarkList("t");
  draw_attributes(out.w, end, 'u', 'l', 'd', -1);
  EXPECT_EQ(out.take(), "");
  EXPECT_EQ(out.w.state.slur_level, 0);
}

TEST(DrawAttributes, TupletBracketIsASlur) {
  TexOutput out(1);
  BuiltList body = build("( 20/4,ssp 21/4,t3 22/4,es )");
  body2tex(out.w, body.count(), body.head());
  // The tuplet's marks open and close slur 0 from g to i, and the figure 3 is set over the middle
  // note with a kern, so the level is back to 0 at the end.
  EXPECT_EQ(
      out.text(),
      "\\notes\\Ibu0gi2\\islurd0{g}\\qb0g"
      "\\zcharnote{p}{\\kern 1\\Internote\\sevenrm 3}\\qb0h\\tslur0{i}\\tbu0\\qb0i%\n");
  EXPECT_EQ(out.w.state.slur_level, 0);
}

TEST(DrawAttributes, MusicTeXWritesNoSlurs) {
  TexOutput out(0);
  BuiltList body = build("( 20/4,ss 21/4,st 22/4,est ) 20/8,aH +22/8,a.");
  body2tex(out.w, body.count(), body.head());
  // Under MusicTeX neither the tuplet bracket nor the ties produce any slur text; only beams,
  // notes, the H mark and the staccato dot appear.
  EXPECT_EQ(out.text(),
            "\\notes\\Ibu0gi2\\qh0g\\qh0h\\tbu0\\qh0i%\n"
            "\\userHu{g}\\lpz i\\zq{i}\\qu g");
  EXPECT_EQ(out.w.state.slur_level, 0);
}

// An unknown mark letter in an end or start list is fatal under both outputs; fatal_text captures
// the message.
TEST(DrawAttributes, UnknownMarks) {
  for (int musix : {0, 1}) {
    TexOutput out(musix);
    Note end = note_at(20);
    end.end = MarkList("bx");
    EXPECT_EQ(fatal_text([&] { draw_attributes(out.w, end, 'u', 'l', 'd', 0); }),
              "ERROR: end unrecognised\n");
    Note start = note_at(20);
    start.start = MarkList("pub");
    EXPECT_EQ(fatal_text([&] { draw_attributes(out.w, start, 'u', 'l', 'd', 0); }),
              "ERROR: start unrecognised\n");
  }
}

// The position letters shift with the stem flag. q_plus gives 'q' at pitch 28 with flag 1 and at
// 21 with flag 0, seven steps apart. n_plus gives 'n' at 25 with flag 1 and at 18 with flag -1.
// L_minus gives 'L' at 20 with flag 1 and at 16 with flag 0, and reaches 'A' at pitch 1.
TEST(PositionFunctions, Letters) {
  EXPECT_EQ(q_plus(28, 1), 'q');
  EXPECT_EQ(q_plus(29, 1), 'r');
  EXPECT_EQ(q_plus(21, 0), 'q');
  EXPECT_EQ(q_plus(22, 0), 'r');
  EXPECT_EQ(n_plus(25, 1), 'n');
  EXPECT_EQ(n_plus(26, 1), 'o');
  EXPECT_EQ(n_plus(18, -1), 'n');
  EXPECT_EQ(n_plus(19, -1), 'n' + 1);
  EXPECT_EQ(L_minus(20, 1), 'L');
  EXPECT_EQ(L_minus(19, 1), 'K');
  EXPECT_EQ(L_minus(16, 0), 'L');
  EXPECT_EQ(L_minus(15, 0), 'K');
  EXPECT_EQ(L_minus(1, 0), 'A');
}

}  // namespace
