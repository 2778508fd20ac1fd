// Texts of the heading and between the pieces on the printed page (strict
// reading): a text longer than a line wraps within the page's width, no
// letter lost, titles centred line by line, the source's and the notes'
// lines after the first under their text, a long word and a web address
// broken; a short heading keeps the area and the composer on one line, at
// the left and at the right. Every letter of a title in UTF-8 prints: the
// long s, the Polish, Czech and Hungarian letters, quotes, dashes and signs;
// a character with no glyph prints as a boxed question mark and the log
// names it, and a byte that Latin-1 has no letter for does the same. Skipped
// when TeX or pdftotext is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/page.h"

namespace {

// MusiXTeX's text width, which the macro file keeps: 190mm.
constexpr double kTextWidth = 190 / 25.4 * 72;

// The words of a page as lines, from the top: words whose middles stand
// within 2.5pt of each other (letters of several fonts share a line), left
// to right.
std::vector<std::vector<PageWord>> page_lines(std::vector<PageWord> words) {
  const auto middle = [](const PageWord& w) { return (w.y0 + w.y1) / 2; };
  std::sort(words.begin(), words.end(),
            [&](const PageWord& a, const PageWord& b) { return middle(a) < middle(b); });
  std::vector<std::vector<PageWord>> lines;
  for (const PageWord& w : words) {
    if (lines.empty() || middle(w) - middle(lines.back().front()) > 2.5)
      lines.emplace_back();
    lines.back().push_back(w);
  }
  for (auto& line : lines) {
    std::sort(line.begin(), line.end(),
              [](const PageWord& a, const PageWord& b) { return a.x0 < b.x0; });
  }
  return lines;
}

std::string joined(const std::vector<PageWord>& line, const char* between = " ") {
  std::string text;
  for (const PageWord& w : line) text += (text.empty() ? "" : between) + w.text;
  return text;
}

// The index of the line whose text starts with `start`, or -1.
int line_starting(const std::vector<std::vector<PageWord>>& lines,
                  const std::string& start) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (joined(lines[i]).rfind(start, 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

TEST(TextsPage, LongTextsWrapWithinThePageAndShortOnesStayOnOneLine) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  const std::string dir = make_temp_dir("abctexts");
  const std::string abc =
      read_file(std::string(TYPESET_FIXTURES_DIR) + "/texts_long.abc");
  RunResult r = run_morvalen({"-x", "texts.abc"}, {{"texts.abc", abc}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string log;
  const std::vector<PageWord> page = typeset_tex(dir, r.files["music.tex"], log);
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
    const char* start;  // the first line's opening words
    std::string text;   // the whole text, lines joined with blanks
    bool centred;       // lines centred, else the lines after the first
                        // start where the first line's text did
    int label_words;    // words of a label before the text
  };
  const std::string url =
      "https://www.example.org/collections/traditional/tunes/reels/"
      "a-tune-with-a-rather-long-title-and-more-of-it.html?source=abc;format=pdfprint";
  const Wrapped texts[] = {
      {"1. A Tune",
       "1. A Tune With a Rather Long Title That Goes On and On Past the Right Edge of "
       "the Page",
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
       "A title between the pieces that is long enough to need wrapping on the page it "
       "is "
       "printed on, as here, with some more words",
       true, 0},
      {"Words between",
       "Words between the pieces that are long enough to need wrapping on the page they "
       "are "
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
      const double x0 = lines[i][i == first ? t.label_words : 0].x0,
                   x1 = lines[i].back().x1;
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
  EXPECT_EQ(
      joined(lines[area]),
      "Somewhere in the far away hills of a country with a long name and many valleys");
  EXPECT_EQ(joined(lines[area + 1]),
            "Composer Whose Name Is Long, Arranged by Somebody Else Entirely");
  EXPECT_NEAR(lines[area + 1].back().x1, right, 0.5);
  // The short heading: its title on one centred line, area and composer on
  // one line at the left and at the right.
  const int title = line_starting(lines, "2. Short");
  ASSERT_GE(title, 0);
  EXPECT_EQ(joined(lines[title]), "2. Short");
  EXPECT_NEAR((lines[title].front().x0 + lines[title].back().x1) / 2, (left + right) / 2,
              1.0);
  ASSERT_LT(title + 1, static_cast<int>(lines.size()));
  const std::vector<PageWord>& by = lines[title + 1];
  EXPECT_EQ(joined(by), "Kerry Trad.");
  EXPECT_NEAR(by.front().x0, left, 0.5);
  EXPECT_NEAR(by.back().x1, right, 0.5);

  std::error_code ignored;
  if (!HasFailure()) std::filesystem::remove_all(dir, ignored);
}

// The base letter of each letter U+00C0 to U+017F, '*' for a sign; the long
// s reads back as the f it is built from.
const char kBaseLetters[] =
    "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo*ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOo"
    "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzf";

// The base letters of a text in UTF-8, in order: ASCII letters as they
// are, the letters of Latin-1 and Latin Extended-A as their base letter;
// accents, apostrophes and anything else left out.
std::string base_letters(const std::string& text) {
  std::string letters;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k)
      code = code << 6 | (text[i + k] & 0x3F);
    if (std::isalpha(static_cast<int>(code)) && code < 0x80)
      letters += static_cast<char>(code);
    if (code >= 0xC0 && code < 0x180 && kBaseLetters[code - 0xC0] != '*') {
      letters += kBaseLetters[code - 0xC0];
    }
    i += length;
  }
  return letters;
}

// Titles in UTF-8 (and a title in Latin-1, whose quotes have no Latin-1
// letter), read strictly, which passes their bytes on unchanged.
const char kLetters[] =
    "X:1\n"
    "T:Me\xc5\xbf\xc5\xbf"
    "e \xc5\xbb\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85 "
    "ja\xc5\xba\xc5\x84 P\xc5\x99\xc3\xadli\xc5\xa1 "
    "\xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd "
    "k\xc5\xaf\xc5\x88 \xc3\x81rv\xc3\xadzt\xc5\xb1r\xc5\x91 t\xc3\xbck\xc3\xb6rf\xc3\xba"
    "r"
    "\xc3\xb3g\xc3\xa9p \xc4\x90\xc4\x91 \xc4\xa6\xc4\xa7 \xc5\x8a\xc5\x8b "
    "\xc5\xa6\xc5\xa7 "
    "\xc4\xb8 \xc4\xbf\xc5\x80\n"
    // en and em dash, dagger, double dagger, bullet, section, quotes
    "T:\xe2\x80\x93 \xe2\x80\x94 \xe2\x80\xa0 \xe2\x80\xa1 \xe2\x80\xa2 \xc2\xa7 "
    "\xe2\x80\x9c"
    "double\xe2\x80\x9d \xe2\x80\x98single\xe2\x80\x99\n"
    // a snowman, a musical note (four bytes)
    "T:Snow \xe2\x98\x83 and \xf0\x9f\x8e\xb5 end\n"
    "M:4/4\nL:1/4\nK:C\nC D E F|]\n"
    "\n"
    "X:2\n"
    "T:Caf\xe9 \x93quoted\x94\n"
    "M:4/4\nL:1/4\nK:C\nC D E F|]\n";

TEST(TextsPage, EveryLetterPrintsAndACharacterWithNoGlyphIsShownAndNamed) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  const std::string dir = make_temp_dir("abcletters");
  RunResult r = run_morvalen({"-x", "letters.abc"}, {{"letters.abc", kLetters}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string log;
  const std::vector<PageWord> page = typeset_tex(dir, r.files["music.tex"], log);
  ASSERT_FALSE(page.empty()) << "no PDF made; TeX files in " << dir;
  EXPECT_EQ(log.find("\n!"), std::string::npos) << "TeX reported an error";
  EXPECT_EQ(log.find("Missing character"), std::string::npos);
  const auto lines = page_lines(page);

  // Every letter, as its base letter, in order (the kra is a small capital
  // K).
  const int title = line_starting(lines, "1.");
  ASSERT_GE(title, 0) << "no title";
  std::string printed;
  for (int i = title; i < static_cast<int>(lines.size()) && i < title + 3; ++i) {
    printed += joined(lines[i], "");
  }
  const std::string want =
      "1MeffeZolcgeslajaznPriliszlutouckykunArvizturotukorfurogepDdHhNnTtKLl";
  EXPECT_EQ(base_letters(printed).substr(0, want.size() - 1), want.substr(1))
      << "as printed: " << printed;

  // The signs, each a word of its own.
  const int signs = line_starting(lines, "\xe2\x80\x93");
  ASSERT_GE(signs, 0) << "no line of signs";
  std::vector<std::string> got;
  for (const PageWord& w : lines[signs]) got.push_back(w.text);
  // The further titles are joined with "; ". The snowman and the note: a
  // replacement each, the note's four bytes taken whole.
  const std::vector<std::string> want_signs = {"\xe2\x80\x93",
                                               "\xe2\x80\x94",
                                               "\xe2\x80\xa0",
                                               "\xe2\x80\xa1",
                                               "\xe2\x80\xa2",
                                               "\xc2\xa7",
                                               "\xe2\x80\x9c"
                                               "double"
                                               "\xe2\x80\x9d",
                                               "\xe2\x80\x98"
                                               "single"
                                               "\xe2\x80\x99;",
                                               "Snow",
                                               "?",
                                               "and",
                                               "?",
                                               "end"};
  EXPECT_EQ(got, want_signs);
  // The log names the characters with no glyph.
  EXPECT_NE(log.find("morvalen: no glyph for U+2603\n"), std::string::npos) << log;
  EXPECT_NE(log.find("morvalen: no glyph for U+1F3B5\n"), std::string::npos);
  // The Latin-1 title: its letter prints, its quotes are bytes with no
  // Latin-1 letter.
  const int cafe = line_starting(lines, "2.");
  ASSERT_GE(cafe, 0) << "no second title";
  EXPECT_EQ(base_letters(joined(lines[cafe])), "Cafequoted") << joined(lines[cafe]);
  EXPECT_EQ(std::count_if(lines[cafe].begin(), lines[cafe].end(),
                          [](const PageWord& w) { return w.text == "?"; }),
            2);
  EXPECT_NE(log.find("morvalen: no glyph for byte 93\n"), std::string::npos);
  EXPECT_NE(log.find("morvalen: no glyph for byte 94\n"), std::string::npos);
  size_t named = 0;
  for (size_t at = log.find("morvalen: no glyph"); at != std::string::npos;
       at = log.find("morvalen: no glyph", at + 1)) {
    ++named;
  }
  EXPECT_EQ(named, 4u) << "each character with no glyph is named once";

  std::error_code ignored;
  if (!HasFailure()) std::filesystem::remove_all(dir, ignored);
}

}  // namespace
