// Whole tunes converted end to end: the ABC text in, the TeX file compared
// in full.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

const char kExample[] = "X:1\nT:Example\nM:2/4\nL:1/8\nK:G\nGA Bc|d2 z2|]\n";

std::string banner(const std::string& title) {
  std::string head(79, '*');
  head[10] = ' ';
  std::string middle = (title + " ").substr(0, 68);
  head.replace(11, middle.size(), middle);
  return "\\message{" + head + "}%\n";
}

const char kHeaderTexts[] =
    "\\def\\Xtrue{Y}\\def\\Xstring{1}\n"
    "\\def\\Ttrue{Y}\\def\\Tstring{Example}\n"
    "\\def\\Strue{N}\n\\def\\Ctrue{N}\n\\def\\Atrue{N}\n\\def\\Ntrue{N}\n"
    "\\def\\Tatrue{N}\n\\def\\Tbtrue{N}\n\\def\\Ptrue{N}\n";

}  // namespace

TEST(Tune, CompleteTuneUnderMusicTeX) {
  RunResult r = run_morvalen({"ex.abc"}, {{"ex.abc", kExample}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["music.tex"],
            "\\def\\abcmusix{N}\n\\input header\n%\n" + banner("Example") + kHeaderTexts +
                "\\tune{\\header%\n"
                "\\generalsignature{1}%\n"
                "\\generalmeter{\\meterfrac{2}{4}}%\n"
                "\\normal\\elemskip=8.5pt%\n"
                "\\debutmorceau%\n"
                "\\notes\\Ibu0gh1\\qh0g\\tbu0\\qh0h%\n"
                "\\Ibl0ij1\\qb0i\\tbl0\\qb0j%\n"
                "\\enotes%\n"
                "\\barre% no 1\n"
                "\\notes\\ql k\\qp\\enotes%\n"
                "\\setdoubleBAR%\n"
                "\\barre% no 2\n"
                "\\hfil\\zsuspmorceau%\n"
                "}%\n"
                "\n"
                "\\end%\n");
}

TEST(Tune, CompleteTuneUnderMusiXTeX) {
  RunResult r = run_morvalen({"-x", "ex.abc"}, {{"ex.abc", kExample}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["music.tex"],
            "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input header\n%\n\\startmuflex%\n" +
                banner("Example") + kHeaderTexts +
                "\\tune{\\header%\n"
                "\\generalsignature{1}%\n"
                "\\generalmeter{\\meterfrac{2}{4}}%\n"
                "\\startpiece%\n"
                "\\notes\\Ibu0gh1\\qb0g\\tbu0\\qb0h%\n"
                "\\Ibl0ij1\\qb0i\\tbl0\\qb0j%\n"
                "\\enotes%\n"
                "\\bar% no 1\n"
                "\\notes\\ql k\\qr\\enotes%\n"
                "\\setdoubleBAR%\n"
                "\\stoppiece% bar no 2\n"
                "}%\n"
                "\n"
                "\\endmuflex%\n"
                "\\end%\n");
}
