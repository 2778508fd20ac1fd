// Texts of the heading and between the pieces on the printed page (strict
// reading): a text longer than a line wraps within the page's width, no
// letter lost, titles centred line by line, the source's and the notes'
// lines after the first under their text, a long word and a web address
// broken; a short heading keeps the area and the composer on one line, at
// the left and at the right. Skipped when TeX or pdftotext is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/page.h"

namespace {

// MusiXTeX's text width, which the macro file keeps: 190mm.
constexpr double kTextWidth = 190 / 25.4 * 72;

// The words of a page as lines: words that share a top edge, left to right,
// the lines from the top.
std::vector<std::vector<PageWord>> page_lines(std::vector<PageWord> words) {
  std::sort(words.begin(), words.end(), [](const PageWord& a, const PageWord& b) {
    return std::fabs(a.y0 - b.y0) > 0.3 ? a.y0 < b.y0 : a.x0 < b.x0;
  });
  std::vector<std::vector<PageWord>> lines;
  for (const PageWord& w : words) {
    if (lines.empty() || std::fabs(lines.back().front().y0 - w.y0) > 0.3) lines.emplace_back();
    lines.back().push_back(w);
  }
  return lines;
}

std::string joined(const std::vector<PageWord>& line, const char* between = " ") {
  std::string text;
  for (const PageWord& w : line) text += (text.empty() ? "" : between) + w.text;
  return text;
}

// The index of the line whose text starts with `start`, or -1.
int line_starting(const std::vector<std::vector<PageWord>>& lines, const std::string& start) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (joined(lines[i]).rfind(start, 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

TEST(TextsPage, LongTextsWrapWithinThePageAndShortOnesStayOnOneLine) {
  if (!have_page_tools()) GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  const std::string dir = make_temp_dir("abctexts");
  const std::string abc = read_file(std::string(TYPESET_FIXTURES_DIR) + "/texts_long.abc");
  RunResult r = run_morvalen({"-x", "texts.abc"}, {{"texts.abc", abc}});
  ASSERT_EQ(r.status, 0) << r.err;
  write_file(dir + "/music.tex", r.files["music.tex"]);
  write_file(dir + "/header.tex", read_file(std::string(EXAMPLES_DIR) + "/header.tex"));
  std::string log;
  const std::vector<PageWord> page = typeset_page(dir, "music", log);
  ASSERT_FALSE(page.empty()) << "no PDF made; TeX files in " << dir;
  EXPECT_EQ(log.find("Overfull \\hbox"), std::string::npos) << "a line is overfull";
  EXPECT_EQ(log.find("\n!"), std::string::npos) << "TeX reported an error";
  const auto lines = page_lines(page);

  // The page's text area: from the source's label, which starts at the
  // left margin, as wide as the text width.
  const int source = line_starting(lines, "Source:");
  ASSERT_GE(source, 0) << "no source line";
  const double left = lines[source].front().x0, right = left + kTextWidth;
  for (const PageWord& w : page) {
    EXPECT_GE(w.x0, left - 0.5) << w.text << " starts left of the text area";
    EXPECT_LE(w.x1, right + 0.5) << w.text << " ends right of the text area";
  }

  // Each text as it should print and the line its first words start: all
  // its words, in order, on that line and the ones after it, more than one
  // line long, each line centred or starting where the first did (after
  // the label, for the source and the notes), or `indent` from the margin.
  struct Wrapped {
    const char* start;     // the first line's opening words
    std::string text;      // the whole text, lines joined with blanks
    bool centred;          // lines centred, else the lines after the first
                           // start where the first line's text did
    int label_words;       // words of a label before the text
  };
  const std::string url =
      "https://www.example.org/collections/traditional/tunes/reels/"
      "a-tune-with-a-rather-long-title-and-more-of-it.html?source=abc;format=pdfprint";
  const Wrapped texts[] = {
      {"1. A Tune",
       "1. A Tune With a Rather Long Title That Goes On and On Past the Right Edge of the Page",
       true, 0},
      {"A second title",
       "A second title just as long, so that it too has to wrap somewhere along its many "
       "words, which go on for a while",
       true, 0},
      {"Source:",
       "Source: Averyveryverylongwordwithoutanyspacesatallthatgoesonandonandonforever"
       "andeverandeverandeverandeveragainandagainandagainandagainandagain",
       false, 1},
      {"Notes:", "Notes: See " + url + " for more.", false, 1},
      {"A title between",
       "A title between the pieces that is long enough to need wrapping on the page it is "
       "printed on, as here, with some more words",
       true, 0},
      {"Words between",
       "Words between the pieces that are long enough to need wrapping on the page they are "
       "printed on, as here, and then some more words to be sure that they do",
       false, 0},
  };
  for (const Wrapped& t : texts) {
    SCOPED_TRACE(t.start);
    const int first = line_starting(lines, t.start);
    ASSERT_GE(first, 0) << "not on the page";
    // The text's lines: the first, and as many after it as its words need.
    std::string got;
    int last = first;
    while (got.size() < t.text.size() && last < static_cast<int>(lines.size())) {
      got += (got.empty() ? "" : " ") + joined(lines[last++]);
    }
    // A long word broken at the end of a line has no blank in it.
    std::string want = t.text, got_letters = got;
    want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
    got_letters.erase(std::remove(got_letters.begin(), got_letters.end(), ' '),
                      got_letters.end());
    EXPECT_EQ(got_letters, want) << "as printed: " << got;
    EXPECT_GE(last - first, 2) << "on one line: " << got;
    const double start = lines[first][t.label_words].x0;
    for (int i = first; i < last; ++i) {
      const double x0 = lines[i][i == first ? t.label_words : 0].x0, x1 = lines[i].back().x1;
      if (t.centred) {
        EXPECT_NEAR((x0 + x1) / 2, (left + right) / 2, 1.0) << joined(lines[i]);
      } else {
        EXPECT_NEAR(x0, start, 0.5) << joined(lines[i]);
      }
    }
  }
  // The words between the pieces stand 2em in from the margin.
  const int words = line_starting(lines, "Words between");
  ASSERT_GE(words, 0);
  EXPECT_NEAR(lines[words].front().x0, left + 20, 0.5);
  // The web address breaks after one of its separators, not inside a name.
  const int notes = line_starting(lines, "Notes:");
  ASSERT_GE(notes, 0);
  const std::string end_of_line = lines[notes].back().text;
  EXPECT_NE(std::string("/.-?=;:").find(end_of_line.back()), std::string::npos)
      << "the notes' first line ends with " << end_of_line;

  // The first tune's area at the left, wrapped on its own line as area and
  // composer do not fit on one; the composer at the right of the next.
  const int area = line_starting(lines, "Somewhere in the far away");
  ASSERT_GE(area, 0);
  EXPECT_EQ(joined(lines[area]),
            "Somewhere in the far away hills of a country with a long name and many valleys");
  EXPECT_EQ(joined(lines[area + 1]),
            "Composer Whose Name Is Long, Arranged by Somebody Else Entirely");
  EXPECT_NEAR(lines[area + 1].back().x1, right, 0.5);
  // The short heading: its title on one centred line, area and composer on
  // one line at the left and at the right.
  const int title = line_starting(lines, "2. Short");
  ASSERT_GE(title, 0);
  EXPECT_EQ(joined(lines[title]), "2. Short");
  EXPECT_NEAR((lines[title].front().x0 + lines[title].back().x1) / 2, (left + right) / 2, 1.0);
  ASSERT_LT(title + 1, static_cast<int>(lines.size()));
  const std::vector<PageWord>& by = lines[title + 1];
  EXPECT_EQ(joined(by), "Kerry Trad.");
  EXPECT_NEAR(by.front().x0, left, 0.5);
  EXPECT_NEAR(by.back().x1, right, 0.5);

  std::error_code ignored;
  if (!HasFailure()) std::filesystem::remove_all(dir, ignored);
}

}  // namespace
