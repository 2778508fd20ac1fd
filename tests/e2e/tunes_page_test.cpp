// Whole tunes on the printed pages: a collection of tunes that together
// fill several pages is typeset with real TeX and read back page by page
// with pdftotext. Every tune's heading stands on the page of its first
// line of music, and a tune that fits on a page is not split over two; a
// chord name that would reach into the one before moves its note rather
// than leaving it. Skipped when TeX or pdftotext is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/page.h"

namespace {

// The pages of a PDF, each as its words.
std::vector<std::vector<PageWord>> read_pages(const std::string& dir,
                                              const std::string& pdf) {
  std::vector<std::vector<PageWord>> pages;
  for (int page = 1;; ++page) {
    const std::string html = "page" + std::to_string(page) + ".html";
    if (!run_in(dir, "pdftotext -f " + std::to_string(page) + " -l " +
                         std::to_string(page) + " -bbox " + pdf + " " + html))
      break;
    std::vector<PageWord> words = page_words(read_file(dir + "/" + html));
    if (words.empty()) break;
    pages.push_back(std::move(words));
  }
  return pages;
}

int page_of(const std::vector<std::vector<PageWord>>& pages, const std::string& text) {
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const PageWord& w : pages[p]) {
      if (w.text == text) return int(p);
    }
  }
  return -1;
}

TEST(TunesPage, EachTuneWholeOnAPageWithItsHeading) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  // Tunes of five to nine lines, so that page ends fall at different
  // places; each marks its first and last notes with a text above
  // (lenient reading): "open7", "close7".
  std::string abc;
  for (int n = 1; n <= 16; ++n) {
    abc += "X:" + std::to_string(n) + "\nT:Tune" + std::to_string(n) +
           "\nM:4/4\nL:1/8\nK:D\n";
    const int lines = 5 + n % 5;
    for (int line = 0; line < lines; ++line) {
      std::string first = line == 0 ? "\"^open" + std::to_string(n) + "\"" : "";
      std::string last = line == lines - 1 ? "\"^close" + std::to_string(n) + "\"" : "";
      abc += first + "DEFG ABcd|efge dcBA|GFED CDEF|GABc " + last + "d4|\n";
    }
  }
  const std::string dir = make_temp_dir("abctunes");
  RunResult r = run_morvalen({"-x", "-l", "tunes.abc"}, {{"tunes.abc", abc}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string log;
  ASSERT_FALSE(typeset_tex(dir, r.files["music.tex"], log).empty())
      << "no PDF; TeX files in " << dir;
  const auto pages = read_pages(dir, "music.pdf");
  ASSERT_GE(pages.size(), 3u) << "the tunes should fill several pages";
  for (int n = 1; n <= 16; ++n) {
    const std::string id = std::to_string(n);
    const int heading = page_of(pages, "Tune" + id);
    ASSERT_GE(heading, 0) << "Tune" << id << " is missing";
    EXPECT_EQ(page_of(pages, "open" + id), heading) << "Tune" << id << ": heading alone";
    EXPECT_EQ(page_of(pages, "close" + id), heading)
        << "Tune" << id << ": split over pages";
  }
  std::error_code ignored;
  if (!HasFailure()) std::filesystem::remove_all(dir, ignored);
}

TEST(TunesPage, AChordNameMovesItsNoteRatherThanLeavingIt) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  // Wide names on quarter notes: every note has to move. All heads are
  // quarter heads, so that each name can be matched with the head at its
  // start.
  const char kTune[] =
      "X:1\nT:Wide Names\nM:4/4\nL:1/4\nK:C\n"
      "\"Cmaj7add9\"C \"Fmaj7add9\"D \"Gsus4add9\"E \"Am7add11\"F|"
      "\"Dm7add11\"G \"Emaj7add9\"A \"Cmaj7add9\"B \"Fmaj7add9\"c|\n";
  for (const char* reading : {"-x", "-l"}) {
    std::vector<std::string> args = {"-x", "tune.abc"};
    if (std::string(reading) == "-l") args.insert(args.begin() + 1, "-l");
    const std::string dir = make_temp_dir("abcnames");
    RunResult r = run_morvalen(args, {{"tune.abc", kTune}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log;
    const std::vector<PageWord> page = typeset_tex(dir, r.files["music.tex"], log);
    ASSERT_FALSE(page.empty()) << "no PDF; TeX files in " << dir;
    std::vector<PageWord> heads, names;
    for (const PageWord& w : page) {
      if (w.text == "\xcb\x87") heads.push_back(w);  // the quarter note head
      if (w.text.find("add") != std::string::npos) names.push_back(w);
    }
    auto by_x = [](const PageWord& a, const PageWord& b) { return a.x0 < b.x0; };
    std::sort(heads.begin(), heads.end(), by_x);
    std::sort(names.begin(), names.end(), by_x);
    ASSERT_EQ(heads.size(), 8u) << reading;
    ASSERT_EQ(names.size(), 8u) << reading;
    for (size_t i = 0; i < names.size(); ++i) {
      // A name starts at its note (within a head's width), and clear of
      // the name before.
      EXPECT_NEAR(names[i].x0, heads[i].x0, 7.0) << reading << ": " << names[i].text;
      if (i > 0) {
        EXPECT_GT(names[i].x0, names[i - 1].x1) << reading << ": " << names[i].text;
      }
    }
    std::error_code ignored;
    if (!HasFailure()) std::filesystem::remove_all(dir, ignored);
  }
}

}  // namespace
