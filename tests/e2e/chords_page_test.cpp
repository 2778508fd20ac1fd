// Chord names on the printed page: a dense bar of a name on every note is
// typeset with real TeX and the names are found again in the PDF. Two
// names at the same height never come nearer than half a blank of their
// font, neither on one staff (where the last pass may set a line closer
// than the spacing pass measured it) nor on two staves (where a staff's
// notes cannot move alone), read strictly and leniently. Skipped when TeX
// or pdftotext is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/page.h"

namespace {

// Half the interword space of the names' font (cmbx9: 3.6pt), less what
// pdftotext rounds.
constexpr double kLeastGap = 1.7;

// Four bars of sixteenth notes with a name on each, in one line that
// musixflx shares out over lines some of which it sets closer than the
// spacing pass measured.
std::string dense_bars(int bars) {
  std::string line;
  for (int i = 0; i < bars; ++i) {
    line +=
        "\"Gm\"G\"Cm\"c\"F7\"f\"Bb\"b \"Eb\"e\"Am7b5\"a\"D7\"d\"Gm\"g "
        "\"Cm\"c\"F\"f\"Bb\"B\"Eb\"e \"Adim\"A\"D\"D\"Gm\"G\"G7\"G|";
  }
  return line;
}

const std::string kOneStaff =
    "X:1\nT:Dense Chords\nM:4/4\nL:1/16\nK:Gm\n" + dense_bars(4) + "\n";

// Two staves, the strict reading's way: the bass under the names' staff.
const std::string kTwoStavesStrict = [] {
  std::string tune = "X:2\nT:Two Staves\nM:4/4\nL:1/16\nK:Gm 1&1\n";
  std::string bar = dense_bars(1);
  bar.pop_back();
  for (int i = 0; i < 5; ++i) tune += bar + " & G,4 C4 D4 G,4|";
  return tune + "\n";
}();

// Two voices, the lenient reading's way.
const std::string kTwoVoices =
    "X:3\nT:Two Voices\nM:4/4\nL:1/16\nV:1\nV:2 clef=bass\nK:Gm\n[V:1]" + dense_bars(5) +
    "\n[V:2]G,4 C,4 D,4 G,,4|G,4 C,4 D,4 G,,4|G,4 C,4 D,4 G,,4|G,4 C,4 D,4 G,,4|"
    "G,4 C,4 D,4 G,,4|\n";

// The names on the page, a flat or sharp joined to the name it ends.
std::vector<PageWord> names_of(const std::vector<PageWord>& page) {
  std::vector<PageWord> words;
  for (const PageWord& w : page) {
    static const std::vector<std::string> kNames = {
        "Gm", "Cm", "F7",   "B", "E",  "Am7b5",
        "D7", "F",  "Adim", "D", "G7", "\xe2\x99\xad"};
    if (std::find(kNames.begin(), kNames.end(), w.text) != kNames.end() &&
        w.y1 - w.y0 < 11)
      words.push_back(w);
  }
  std::sort(words.begin(), words.end(),
            [](const PageWord& a, const PageWord& b) { return a.x0 < b.x0; });
  std::vector<PageWord> names;
  for (const PageWord& w : words) {
    if (w.text == "\xe2\x99\xad") {
      for (PageWord& n : names) {
        if (std::abs(n.x1 - w.x0) < 0.3 && std::abs(n.y0 - w.y0) < 3) {
          n.x1 = w.x1;
          n.text += w.text;
          break;
        }
      }
      continue;
    }
    names.push_back(w);
  }
  return names;
}

TEST(ChordsPage, NeighbouringNamesStayHalfABlankApart) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  struct Case {
    const char* what;
    std::string tune;
    std::vector<std::string> options;
  };
  const std::vector<Case> cases = {
      {"one staff, strict", kOneStaff, {"-x"}},
      {"one staff, lenient", kOneStaff, {"-x", "-l"}},
      {"two staves, strict", kTwoStavesStrict, {"-x"}},
      {"two voices, lenient", kTwoVoices, {"-x", "-l"}},
  };
  for (const Case& c : cases) {
    const std::string dir = make_temp_dir("abcchords");
    std::vector<std::string> args = c.options;
    args.push_back("tune.abc");
    RunResult r = run_morvalen(args, {{"tune.abc", c.tune}});
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err << r.out;
    std::string log;
    const std::vector<PageWord> page = typeset_tex(dir, r.files["music.tex"], log);
    ASSERT_FALSE(page.empty()) << c.what << ": no PDF made; TeX files in " << dir;
    EXPECT_EQ(log.find("\n!"), std::string::npos) << c.what << ": TeX reported an error";
    const std::vector<PageWord> names = names_of(page);
    EXPECT_GE(names.size(), 64u) << c.what;
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_LT(names[i].x1, 595)
          << c.what << ": " << names[i].text << " runs off the page";
      for (size_t j = i + 1; j < names.size(); ++j) {
        const PageWord& a = names[i];
        const PageWord& b = names[j];
        bool same_height = std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 2;
        if (!same_height) continue;
        EXPECT_GE(b.x0 - a.x1, kLeastGap) << c.what << ": " << a.text << " and " << b.text
                                          << " at " << a.x0 << "," << a.y0;
      }
    }
    std::error_code ignored;
    if (!HasFailure()) std::filesystem::remove_all(dir, ignored);
  }
}

}  // namespace
