// Whole tunes with every kind of note mark, with two staves, and with title
// and words lines in the body, converted under MusicTeX and MusiXTeX; the
// TeX from the tune's header macro on is compared line by line.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

std::string from_tune(const std::string& tex) {
  size_t at = tex.find("\\tune{\\header%\n");
  return at == std::string::npos ? "(no tune in: " + tex + ")" : tex.substr(at);
}

const char kMusicTeXEnd[] = "}%\n\n\\end%\n";
const char kMusiXTeXEnd[] = "}%\n\n\\endmuflex%\n\\end%\n";

// Staccato, bowings, roll and guitar chords in the first bar; a slur, a user
// macro and a tie in the second; an obsolete slur that ends on a note with a
// user macro in the third.
const char kMarks[] =
    "X:1\nT:Marks\nM:4/4\nL:1/8\nK:C\n"
    ".AuBvc~d \"G\"e2 \"D\"f2|(FG) HA2- A2 z2|sAB Rscd e4|]\n";

}  // namespace

TEST(Marks, EveryKindOfMarkUnderMusiXTeX) {
  RunResult r = run_morvalen({"-x", "m.abc"},
                             {{"m.abc", kMarks}, {"settings", "gchords above\noldslurs\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(from_tune(r.files["music.tex"]),
            std::string("\\tune{\\header%\n"
                        "\\generalsignature{0}%\n"
                        "\\generalmeter{\\meterfrac{4}{4}}%\n"
                        "\\startpiece%\n"
                        // A B c d: stems down; staccato below, bowings at n.
                        "\\notes\\Ibl0hk3\\upz h\\qb0h\\ubow n\\qb0i\\vbow n\\qb0j"
                        "\\lroll k\\tbl0\\qb0k%\n"
                        "\\zcharnote q{\\gfont G}\\ql l\\zcharnote q{\\gfont D}\\ql m\\enotes%\n"
                        "\\bar% no 1\n"
                        "\\notes\\Ibu0fg1\\islurd0{f}\\qb0f\\tslur0{g}\\tbu0\\qb0g%\n"
                        "\\itied0{h}\\userHu{h}\\qu h\\ttie0\\qu h\\qr\\enotes%\n"
                        "\\bar% no 2\n"
                        "\\notes\\Ibu0hi1\\islurd0{h}\\qb0h\\tbu0\\qb0i%\n"
                        "\\Ibl0jk1\\tslur0{j}\\userRl{j}\\qb0j\\tbl0\\qb0k%\n"
                        "\\hl l\\enotes%\n"
                        "\\setdoubleBAR%\n"
                        "\\stoppiece% bar no 3\n") +
                kMusiXTeXEnd);
}

TEST(Marks, EveryKindOfMarkUnderMusicTeX) {
  RunResult r = run_morvalen({"m.abc"}, {{"m.abc", kMarks}, {"settings", "oldslurs\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // No slur macros; the tie is drawn from the note; guitar chords below.
  EXPECT_EQ(from_tune(r.files["music.tex"]),
            std::string("\\tune{\\header%\n"
                        "\\generalsignature{0}%\n"
                        "\\generalmeter{\\meterfrac{4}{4}}%\n"
                        "\\normal\\elemskip=8.5pt%\n"
                        "\\debutmorceau%\n"
                        "\\notes\\Ibl0hk3\\upz h\\qb0h\\ubow n\\qb0i\\vbow n\\qb0j"
                        "\\lroll k\\tbl0\\qb0k%\n"
                        "\\zcharnote L{\\gfont G}\\ql l\\zcharnote L{\\gfont D}\\ql m\\enotes%\n"
                        "\\barre% no 1\n"
                        "\\notes\\Ibu0fg1\\qh0f\\tbu0\\qh0g%\n"
                        "\\userHu{h}\\qu h\\utiein{f}\\qu h\\qp\\enotes%\n"
                        "\\barre% no 2\n"
                        "\\notes\\Ibu0hi1\\qh0h\\tbu0\\qh0i%\n"
                        "\\Ibl0jk1\\userRl{j}\\qb0j\\tbl0\\qb0k%\n"
                        "\\hl l\\enotes%\n"
                        "\\setdoubleBAR%\n"
                        "\\barre% no 3\n"
                        "\\hfil\\zsuspmorceau%\n") +
                kMusicTeXEnd);
}

TEST(Marks, TwoStavesOneBassOneTreble) {
  // The bass stave's notes are stored an octave lower and balance around a
  // lower middle line; "&" separates the staves, "&&" starts a new group.
  const char tune[] = "X:1\nT:Staves\nM:2/4\nL:1/8\nK:G 1&1\nG,2D2 & B2d2 && G,4 & g4|]\n";
  const std::string notes =
      "\\notes\\qu G\\qu K&\\qu i\\ql k\\enotes\\notes\\hu G&\\hl n\\enotes%\n"
      "\\setdoubleBAR%\n";
  RunResult r = run_morvalen({"-x", "s.abc"}, {{"s.abc", tune}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_tune(r.files["music.tex"]),
            "\\tune{\\header%\n\\generalsignature{1}%\n"
            "\\instrumentnumber2\n\\setclef1\\bass\n\\setclef2\\treble\n"
            "\\generalmeter{\\meterfrac{2}{4}}%\n\\startpiece%\n" +
                notes + "\\stoppiece% bar no 1\n" + kMusiXTeXEnd);
  r = run_morvalen({"s.abc"}, {{"s.abc", tune}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_tune(r.files["music.tex"]),
            "\\tune{\\header%\n\\generalsignature{1}%\n"
            "\\def\\nbinstruments{2}\n\\cleftoksi{6}\n\\cleftoksii{0}\n"
            "\\generalmeter{\\meterfrac{2}{4}}%\n\\normal\\elemskip=8.5pt%\n\\debutmorceau%\n" +
                notes + "\\barre% no 1\n\\hfil\\zsuspmorceau%\n" + kMusicTeXEnd);
}

TEST(Marks, TitleAndWordsLinesInTheBody) {
  // Each field stops the piece at the bar line before it and writes its
  // line; the next note starts a new piece with its own bar count.
  const char tune[] =
      "X:1\nT:Song\nM:2/4\nL:1/8\nK:C\nA2 B2|\nT:Second part\nc2 d2|\nW:Words of the song\n";
  RunResult r = run_morvalen({"-x", "w.abc"}, {{"w.abc", tune}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_tune(r.files["music.tex"]),
            std::string("\\tune{\\header%\n\\generalsignature{0}%\n"
                        "\\generalmeter{\\meterfrac{2}{4}}%\n"
                        "\\startpiece%\n\\notes\\qu h\\qu i\\enotes%\n\\stoppiece% bar no 1\n"
                        "\\Tline{Second part}%\n"
                        "\\startpiece%\n\\notes\\ql j\\ql k\\enotes%\n\\stoppiece% bar no 1\n"
                        "\\Wline{Words of the song}%\n") +
                kMusiXTeXEnd);
  r = run_morvalen({"w.abc"}, {{"w.abc", tune}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_tune(r.files["music.tex"]),
            std::string("\\tune{\\header%\n\\generalsignature{0}%\n"
                        "\\generalmeter{\\meterfrac{2}{4}}%\n\\normal\\elemskip=8.5pt%\n"
                        "\\debutmorceau%\n\\notes\\qu h\\qu i\\enotes%\n"
                        "\\barre% no 1\n\\hfil\\zsuspmorceau%\n"
                        "\\Tline{Second part}%\n"
                        "\\debutmorceau%\n\\notes\\ql j\\ql k\\enotes%\n"
                        "\\barre% no 1\n\\hfil\\zsuspmorceau%\n"
                        "\\Wline{Words of the song}%\n") +
                kMusicTeXEnd);
}

TEST(Marks, ChainedTiesAndASlurOverAStaccato) {
  // A note that ends one tie and begins the next closes the number and opens
  // it again; a slur from a staccato note with stems down starts two steps
  // higher, clear of the dot.
  RunResult r = run_morvalen(
      {"-x", "t.abc"}, {{"t.abc", "X:1\nT:a\nM:4/4\nL:1/8\nK:C\nA2-A2-A2 z2|(.c2 d2) z4|]\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_tune(r.files["music.tex"]),
            std::string("\\tune{\\header%\n\\generalsignature{0}%\n"
                        "\\generalmeter{\\meterfrac{4}{4}}%\n\\startpiece%\n"
                        "\\notes\\itied0{h}\\qu h\\ttie0\\itied0{h}\\qu h\\ttie0\\qu h\\qr\\enotes%\n"
                        "\\bar% no 1\n"
                        "\\notes\\isluru0{l}\\upz j\\ql j\\tslur0{k}\\ql k\\hr\\enotes%\n"
                        "\\setdoubleBAR%\n\\stoppiece% bar no 2\n") +
                kMusiXTeXEnd);
}
