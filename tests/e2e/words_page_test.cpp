// Words under the notes on the printed page (lenient reading): a tune is
// typeset with real TeX and the words are found again in the PDF. Each
// syllable stands under its own note, the verses one under another below
// the notes, hyphens between the syllables they join, and no syllable
// touches the next, even where the words are wider than the notes' space;
// the lines stay justified. Skipped when TeX or pdftotext is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/page.h"

namespace {

// Quarter notes only, so that every note head is the same glyph. Verse 1
// holds a syllable over a note ("_") and skips one ("*"); verse 3 is far
// wider than the notes' space.
const char kSong[] =
    "X:1\n"
    "T:Page Words\n"
    "M:4/4\n"
    "L:1/4\n"
    "K:C\n"
    "C D E F|G A B c|\n"
    "w:Hip-pi-ty hop_ to * shop\n"
    "w:Su-per-ca-li-fra-gi-lis-tic\n"
    "w:Extraordinarily wonderful * * * * * marvellous\n";

// A verse as it should print: its words in order ("-" a hyphen), and the
// note (0 to 7) under which each syllable stands; -1 for a hyphen.
struct Verse {
  std::vector<std::string> words;
  std::vector<int> notes;
};

const Verse kVerses[] = {
    {{"Hip", "-", "pi", "-", "ty", "hop", "to", "shop"}, {0, -1, 1, -1, 2, 3, 5, 7}},
    {{"Su", "-", "per", "-", "ca", "-", "li", "-", "fra", "-", "gi", "-", "lis", "-",
      "tic"},
     {0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7}},
    {{"Extraordinarily", "wonderful", "marvellous"}, {0, 1, 7}},
};

TEST(WordsPage, SyllablesStandUnderTheirNotesApartAndBelowTheMusic) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  const std::string dir = make_temp_dir("abcwords");
  RunResult r = run_morvalen({"-x", "-l", "song.abc"}, {{"song.abc", kSong}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string log;
  const std::vector<PageWord> page = typeset_tex(dir, r.files["music.tex"], log);
  ASSERT_FALSE(page.empty()) << "no PDF made; TeX files in " << dir;
  EXPECT_EQ(log.find("Overfull \\hbox"), std::string::npos) << "a line is overfull";
  EXPECT_EQ(log.find("\n!"), std::string::npos) << "TeX reported an error";

  // The note heads, left to right.
  std::vector<PageWord> heads;
  for (const PageWord& w : page) {
    if (w.text == "\xcb\x87") heads.push_back(w);  // the quarter note head's glyph
  }
  ASSERT_EQ(heads.size(), 8u);
  std::sort(heads.begin(), heads.end(),
            [](const PageWord& a, const PageWord& b) { return a.x0 < b.x0; });
  double lowest_head = 0;
  for (const PageWord& h : heads) lowest_head = std::max(lowest_head, h.y1);

  double row_above = lowest_head;
  for (const Verse& verse : kVerses) {
    // The verse's row: the words on the line of its first syllable.
    const auto first = std::find_if(page.begin(), page.end(), [&](const PageWord& w) {
      return w.text == verse.words.front();
    });
    ASSERT_NE(first, page.end()) << verse.words.front() << " is not on the page";
    std::vector<PageWord> row;
    for (const PageWord& w : page) {
      if (std::fabs(w.y0 - first->y0) < 0.5) row.push_back(w);
    }
    std::sort(row.begin(), row.end(),
              [](const PageWord& a, const PageWord& b) { return a.x0 < b.x0; });
    std::vector<std::string> texts;
    for (const PageWord& w : row) texts.push_back(w.text);
    ASSERT_EQ(texts, verse.words);
    // Each verse stands below the notes and below the verse before it.
    EXPECT_GT(first->y0, row_above) << verse.words.front();
    row_above = first->y1;
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) {
        EXPECT_LT(row[i - 1].x1, row[i].x0)
            << row[i - 1].text << " touches " << row[i].text;
      }
      const int note = verse.notes[i];
      if (note < 0) continue;
      // Centred under its note's head, which is some 6pt wide.
      EXPECT_GE(row[i].centre(), heads[note].x0) << row[i].text;
      EXPECT_LE(row[i].centre(), heads[note].x0 + 7.0) << row[i].text;
    }
  }
  std::error_code ignored;
  if (!HasFailure()) std::filesystem::remove_all(dir, ignored);
}

}  // namespace
