// Whole tunes converted end to end: the ABC text in, the TeX file compared
// in full.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"
#include "tests/example_tune.h"

namespace {

// Builds the message line that opens each tune: ten stars, a blank, the title and a blank, then
// stars up to 79 characters; for "Example" the title fills columns 11 to 18.
std::string banner(const std::string& title) {
  std::string head(79, '*');
  head[10] = ' ';
  // Capping at 68 keeps the line at 79 characters; a longer title is cut and loses its closing
  // blank.
  std::string middle = (title + " ").substr(0, 68);
  head.replace(11, middle.size(), middle);
  return "\\message{" + head + "}%\n";
}

}  // namespace

TEST(Tune, CompleteTuneUnderMusicTeX) {
  RunResult r = run_morvalen({"ex.abc"}, {{"ex.abc", example_tune::kAbc}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["music.tex"], "\\def\\abcmusix{N}\n\\input header\n%\n" +
                                      banner("Example") + example_tune::kHeaderTexts +
                                      example_tune::kMusicTeX + "\\end%\n");
}

// With -x the prologue also sets \abcopus, and the music stands between \startmuflex and
// \endmuflex.
TEST(Tune, CompleteTuneUnderMusiXTeX) {
  RunResult r = run_morvalen({"-x", "ex.abc"}, {{"ex.abc", example_tune::kAbc}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["music.tex"],
            "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input header\n%\n\\startmuflex%\n" +
                banner("Example") + example_tune::kHeaderTexts + example_tune::kMusiXTeX +
                "\\endmuflex%\n\\end%\n");
}
