#include <gtest/gtest.h>

#include "converter/tex/bar.h"
#include "converter/tex/tune.h"
#include "tests/converter/tex_helpers.h"

using tex_test::build;
using tex_test::BuiltList;
using tex_test::TexOutput;

namespace {

// A bar line (and the fields after it) written inside a started piece.
struct BarCase {
  int musix;
  int justification;  // the settings switch, copied to the bar line's justify
  int old_repeats;
  const char* body;
  std::string text;
};

void check_bars(const std::vector<BarCase>& cases) {
  for (const BarCase& c : cases) {
    TexOutput out(c.musix);
    out.settings.old_repeats = static_cast<int16_t>(c.old_repeats);
    out.w.state.in_tune = 1;
    out.w.state.in_bar = 1;
    BuiltList body = build(c.body);
    if (c.justification) body.at(1)->justify = 1;
    body2tex(out.w, body.count(), body.head());
    EXPECT_EQ(out.text(), c.text)
        << c.musix << c.justification << c.old_repeats << ": " << c.body;
  }
}

TEST(Bar2Tex, BarsInsideALine) {
  check_bars({
      {0, 0, 0, "|", "\\barre% no 1\n"},
      {1, 0, 0, "|", "\\bar% no 1\n"},
      {2, 0, 0, "| |", "\\bar% no 1\n\\bar% no 2\n"},
      {0, 0, 0, "||", "\\setdoublebar%\n\\barre% no 1\n"},
      {1, 0, 0, "[|", "\\setdoubleRAB%\n\\bar% no 1\n"},
      {1, 0, 0, "|]", "\\setdoubleBAR%\n\\bar% no 1\n"},
      {1, 0, 0, "::", "\\setleftrightrepeat%\n\\bar% no 1\n"},
      {0, 0, 0, "|:", "\\setleftrepeat%\n\\barre% no 1\n"},
      {0, 0, 0, ":|", "\\setrightrepeat%\n\\barre% no 1\n"},
      {0, 0, 0, "|1", "\\setprimavolta\\barre% no 1\n"},
      {1, 0, 0, "|1", "\\setvolta1\\bar% no 1\n"},
      {0, 0, 0, ":|2", "\\setsecondavolta\\setrightrepeat%\n\\barre% no 1\n"},
      {1, 0, 0, ":|2", "\\setvolta2\\setrightrepeat%\n\\bar% no 1\n"},
      // A meter or key after the bar line is written first and makes the
      // bar a change of context.
      {0, 0, 0, "| M:3/4@3/4",
       "\\generalmeter{\\meterfrac{3}{4}}%\n\\changecontext% bar no 1\n"},
      {1, 0, 0, "| K:D@2/0", "\\generalsignature{2}%\n\\changecontext% bar no 1\n"},
      {1, 0, 0, "| M:C@-4/4 K:F@-1/0 P:B",
       "\\generalmeter{\\meterC}%\n\\generalsignature{-1}%\n\\changecontext% bar no 1\n"
       "\\Pline{B}%\n"},
      // Only the fields right after the bar line are scanned; a meter after
      // a note is left to the walk, inside the open notes group.
      {1, 0, 0, "| 20/8 M:3/4@3/4", "\\bar% no 1\n\\notes\\qu g\\meterfrac{3}{4}%\n"},
  });
}

TEST(Bar2Tex, LineEnds) {
  check_bars({
      {0, 0, 0, "|,L", "\\barre% no 1\n\\hfil\\zalaligne%\n"},
      {0, 1, 0, "|,L", "\\alaligne% bar no 1\n"},
      {1, 0, 0, "|,L", "\\alaligne% bar no 1\n"},
      {1, 0, 0, "|,L K:D@2/0",
       "\\bar% bar no 1\n\\generalsignature{2}%\n\\changesignature\\zalaligne%\n"},
      {0, 0, 0, "|,L K:D@2/0",
       "\\barre% no 1\n\\generalsignature{2}%\n\\hfil\\zalaligne%\n"},
      {0, 1, 0, "|,L K:D@2/0", "\\generalsignature{2}%\n\\alaligne% bar no 1\n"},
      {1, 0, 0, "|,L M:3/4@3/4",
       "\\generalmeter{\\meterfrac{3}{4}}%\n\\alaligne% bar no 1\n"},
      // Endings at a line end: MusicTeX puts the volta after the fill,
      // and writes none in a justified line.
      {0, 0, 0, "|1,L", "\\barre% no 1\n\\hfil\\setprimavolta\\zalaligne%\n"},
      {0, 1, 0, "|1,L", "\\alaligne% bar no 1\n"},
      {1, 0, 0, "|1,L", "\\setvolta1\\alaligne% bar no 1\n"},
      {0, 0, 0, ":|2,L",
       "\\setrightrepeat%\n\\barre% no 1\n\\hfil\\setsecondavolta\\zalaligne%\n"},
      {0, 0, 1, ":|2,L",
       "\\setrightrepeat%\n\\barre% no 1\n\\hfil\\setsecondavolta\\zalaligne%\n"
       "\\notes\\rpt{2}"},
      // Justification only matters under MusicTeX.
      {1, 1, 0, "|,L", "\\alaligne% bar no 1\n"},
      {0, 1, 0, "|,L M:3/4@3/4",
       "\\generalmeter{\\meterfrac{3}{4}}%\n\\alaligne% bar no 1\n"},
      // A meter is written at the first scan, the key at the second, after
      // the bar that the key change needs.
      {2, 0, 0, "|,L M:3/4@3/4 K:D@2/0",
       "\\generalmeter{\\meterfrac{3}{4}}%\n\\bar% bar no 1\n\\generalsignature{2}%\n"
       "\\changesignature\\zalaligne%\n"},
      // A non-justified MusicTeX line end counts its bar once.
      {0, 0, 0, "| |,L |",
       "\\barre% no 1\n\\barre% no 2\n\\hfil\\zalaligne%\n\\barre% no 3\n"},
  });
}

TEST(Bar2Tex, PieceEnds) {
  check_bars({
      {1, 0, 0, "|],P", "\\setdoubleBAR%\n\\stoppiece% bar no 1\n"},
      {0, 0, 0, "|],P", "\\setdoubleBAR%\n\\barre% no 1\n\\hfil\\zsuspmorceau%\n"},
      {0, 1, 0, "|],P", "\\setdoubleBAR%\n\\suspmorceau% bar no 1\n"},
      // No field scan at a piece's end: the fields set up the next piece.
      {1, 0, 0, "|,P M:3/4@3/4",
       "\\stoppiece% bar no 1\n\\generalmeter{\\meterfrac{3}{4}}%\n"},
  });
}

TEST(Bar2Tex, OldStyleEndings) {
  check_bars({
      {0, 0, 1, "|1", "\\barre% no 1\n\\notes\\rpt{1}"},
      {1, 0, 1, ":|2", "\\setrightrepeat%\n\\bar% no 1\n\\notes\\rpt{2}"},
      {1, 0, 1, ":|2 20/8", "\\setrightrepeat%\n\\bar% no 1\n\\notes\\rpt{2}\\qu g"},
  });
}

TEST(Bar2Tex, ResetsTheBar) {
  TexOutput out(1);
  out.w.state.staves.treble = 2;
  out.w.state.old_beam = {1, -1};
  out.w.state.in_notes = 1;
  out.w.state.in_tune = 1;
  out.w.state.stave = 1;
  out.w.state.bar_no = 4;
  BuiltList body = build("| ( 20/4 24/4 )");
  body2tex(out.w, body.count(), body.head());
  // The balanced group after the bar line gets stems up.
  EXPECT_EQ(out.text(), "\\enotes%\n\\bar% no 5\n\\notes\\Ibu0gk1\\qb0g\\tbu0\\qb0k%\n");
  EXPECT_EQ(out.w.state.old_beam, (std::vector<int16_t>{0, 0}));
  EXPECT_EQ(out.w.state.stave, 0);
  EXPECT_EQ(out.w.state.in_bar, 1);
  EXPECT_EQ(out.w.state.change_context, 0);
  EXPECT_EQ(out.w.state.change_signature, 0);
}

TEST(Bar2Tex, StartsAPendingPiece) {
  TexOutput out(0);
  out.w.state.new_tune = 1;
  BuiltList body = build("|:");
  body2tex(out.w, body.count(), body.head());
  EXPECT_EQ(out.text(), "\\debutmorceau%\n\\setleftrepeat%\n\\barre% no 1\n");
  EXPECT_EQ(out.w.state.in_tune, 1);
}

TEST(DrawOldRepeat, Number) {
  TexOutput out(0);
  draw_old_repeat(out.w, 2);
  EXPECT_EQ(out.text(), "\\rpt{2}");
}

}  // namespace
