// The PDF command as a user meets it: its usage, a collection with tunes
// that stop TeX typeset without them, and a book of the bundled examples
// whose index is read back from the PDF.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/e2e/harness.h"
#include "tests/e2e/page.h"

namespace {

RunResult run_pdf(const std::vector<std::string>& args, const Files& files) {
  return run_program(MORVALEN_PDF_PATH, args, files);
}

// The text of each page of `pdf` (its bytes), laid out as printed.
std::vector<std::string> pdf_pages(const std::string& pdf) {
  std::string dir = make_temp_dir("pdftext");
  write_file(dir + "/t.pdf", pdf);
  run_in(dir, "pdftotext -layout t.pdf t.txt");
  std::string text = read_file(dir + "/t.txt");
  std::filesystem::remove_all(dir);
  std::vector<std::string> pages;
  std::stringstream in(text);
  std::string page;
  while (std::getline(in, page, '\f')) pages.push_back(page);
  if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) {
    pages.pop_back();
  }
  return pages;
}

// `text` with the typographic apostrophe that TeX prints read as '.
std::string plain_quotes(std::string text) {
  for (size_t at; (at = text.find("\xE2\x80\x99")) != std::string::npos;) {
    text.replace(at, 3, "'");
  }
  return text;
}

TEST(PdfCommand, UsageHelpAndVersionNeedNothingElse) {
  RunResult bare = run_pdf({}, {});
  EXPECT_EQ(bare.status, 1);
  EXPECT_EQ(bare.err.rfind("usage: morvalen-pdf", 0), 0u) << bare.err;
  EXPECT_EQ(bare.out, "");

  // Without the converter, TeX or anything else on the PATH.
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  RunResult help = run_pdf({"--help"}, {});
  RunResult version = run_pdf({"--version"}, {});
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: morvalen-pdf", 0), 0u);
  EXPECT_NE(help.out.find("--book"), std::string::npos);
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out,
                               std::regex("morvalen-pdf [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;

  RunResult wrong = run_pdf({"--bok", "a.abc"}, {});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(wrong.err, "morvalen-pdf: unknown option --bok\n");
}

// Good tunes among tunes that stop TeX in different ways. Read strictly,
// the texts of the fields go to TeX as written: a command of mathematics in
// a part, a command TeX does not know in a title, and an annotation that
// leaves a TeX command without its number. A grace group before two moves
// between staves, which once opened one notes group inside another, is a
// good tune in a second file.
const char* const kBadTunes =
    "X:1\nT:Good One\nM:4/4\nL:1/8\nK:D\nDEFG ABcd|efge dcBA|\n\n"
    "X:2\nT:Math Part\nM:4/4\nL:1/8\nP:A\\sharp\nK:D\nDEFG ABcd|efge dcBA|\n\n"
    "X:3\nT:Good Two\nM:3/4\nL:1/8\nK:G\nGABc d2|e2 d2 B2|\n\n"
    "X:4\nT:Fiddler \\Hrrg Reel\nM:4/4\nL:1/8\nK:D\nDEFG ABcd|efge dcBA|\n\n"
    "X:5\nT:Broken Annotation\nM:4/4\nL:1/8\nK:D\n\"^\\kern\"DEFG ABcd|efge dcBA|\n\n"
    "X:6\nT:Good Three\nM:2/4\nL:1/8\nK:A\nAB cd|ef ga|\n";
const char* const kMoves =
    "X:7\nT:Two Moves\nM:4/4\nL:1/4\nK:C 2&0\nA2 & c{A} && e2|\n\n"
    "X:8\nT:Good Four\nM:4/4\nL:1/4\nK:C\nCDEF|GABc|\n";

// The bar numbers a PDF shows below its title "Numbers".
std::vector<int> bar_numbers_of(const std::string& pdf) {
  std::string dir = make_temp_dir("pdfbars");
  write_file(dir + "/t.pdf", pdf);
  run_in(dir, "pdftotext -bbox t.pdf t.html");
  std::vector<PageWord> words = page_words(read_file(dir + "/t.html"));
  std::filesystem::remove_all(dir);
  return bar_numbers(words, "Numbers");
}

TEST(PdfCommand, BarNumbersAsChosen) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  // Two lines of four bars: the second line begins with bar 5.
  const Files tune = {{"t.abc",
                       "X:1\nT:Numbers\nM:C\nL:1/4\nK:G\n"
                       "GABc|dcBA|GABc|d4|\nGABc|dcBA|GABc|d4|]\n"}};
  struct Case {
    std::vector<std::string> options;
    std::vector<int> numbers;
  };
  for (const Case& c : {Case{{}, {5}}, Case{{"--bar-numbers", "2"}, {2, 4, 6, 8}},
                        Case{{"--bar-numbers", "none"}, {}}}) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-o", "n.pdf", "t.abc"});
    RunResult run = run_pdf(args, tune);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bar_numbers_of(run.files["n.pdf"]), c.numbers)
        << (c.options.empty() ? "default" : c.options[1]);
  }
  RunResult wrong = run_pdf({"--bar-numbers", "some", "t.abc"}, tune);
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("--bar-numbers takes line, none or a number"),
            std::string::npos)
      << wrong.err;
}

// A band score past the strict reading's bound of symbols (4,000 for the
// tune): six voices of three hundred bars each, nine symbols a bar,
// convert under the lenient reading and typeset.
TEST(PdfCommand, ABandScoreOfSixVoicesAndThreeHundredBars) {
  std::string score = "X:1\nT:Band Score\nM:4/4\nL:1/8\n%%score 1 2 3 4 5 6\nK:G\n";
  for (int v = 1; v <= 6; ++v) {
    score += "V:" + std::to_string(v) + (v > 3 ? " clef=bass\n" : "\n");
    const std::string bar = v > 3 ? "G,A,B,C DEFG|" : "GABc defg|";
    for (int line = 0; line < 30; ++line) {
      for (int b = 0; b < 10; ++b) score += bar;
      score += "\n";
    }
  }
  const Files files = {{"band.abc", score}};
  RunResult tex = run_morvalen({"-l", "-x", "band.abc"}, files);
  ASSERT_EQ(tex.status, 0) << tex.err;
  EXPECT_NE(tex.files["music.tex"].find("\\instrumentnumber{6}"), std::string::npos);
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX and pdftotext are not installed";
  RunResult run = run_pdf({"-o", "band.pdf", "band.abc"}, files);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.files["band.pdf"].substr(0, 5), "%PDF-");
}

// A tune the converter leaves out is named with its message, which names
// the file as the user gave it, not by the path the command handed on.
TEST(PdfCommand, ATuneTheConverterLeavesOutIsNamedWithItsError) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX and pdftotext are not installed";
  RunResult run = run_pdf(
      {"t.abc"}, {{"t.abc", "X:1\nT:Good\nK:C\nCDEF|]\n\nX:2\nT:Bad\nK:C\nCD ,EF|]\n"}});
  EXPECT_EQ(run.status, 1);
  // The octave mark after a blank: line 9, column 4.
  EXPECT_NE(run.err.find("morvalen-pdf: left out t.abc:2 Bad: error in input file t.abc: "
                         "tune X:2 \"Bad\", line no. 9, column 4 - syntax error - octaver "
                         "cannot follow space\n"),
            std::string::npos)
      << run.err;
}

// The PDF never replaces the tunes: an output that is an input, named as
// the converter reads it (with or without ".abc"), is refused before
// anything runs, the tunes untouched. A PDF that is written replaces the
// old one whole, leaving nothing else beside it.
TEST(PdfCommand, AnOutputThatIsAnInputIsRefusedAndAPdfReplacedWhole) {
  const std::string tune = "X:1\nT:Kept\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n";
  for (const char* selection : {"reels.abc", "reels"}) {
    RunResult same = run_pdf({"-o", "reels.abc", selection}, {{"reels.abc", tune}});
    EXPECT_EQ(same.status, 1) << selection;
    EXPECT_EQ(same.err, "morvalen-pdf: output file reels.abc is also an input\n") << selection;
    EXPECT_EQ(same.files["reels.abc"], tune) << selection;
  }
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX and pdftotext are not installed";
  RunResult run = run_pdf({"reels.abc"}, {{"reels.abc", tune}, {"reels.pdf", "old"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.files["reels.pdf"].substr(0, 5), "%PDF-");
  std::set<std::string> names;
  for (const auto& [name, text] : run.files) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"reels.abc", "reels.pdf"}));
}

// TeX on a stranger's file, in an environment that would let TeX out
// (shell_escape=t, openin_any=a, openout_any=a): a line of TeX in the file
// reads nothing, writes nothing and runs nothing outside the work folder,
// strictly and leniently.
TEST(PdfCommand, TexOnAStrangersFileStaysWithinItsWalls) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX and pdftotext are not installed";
  const std::filesystem::path outside = std::filesystem::temp_directory_path() /
                                        ("morvalen-walls-" + std::to_string(getpid()));
  std::filesystem::create_directories(outside);
  const std::string ran = (outside / "ran").string();
  const std::string wrote = (outside / "wrote").string();
  const std::string tunes = "\\input /etc/passwd\n"
                            "\\immediate\\write18{touch " + ran + "}\n"
                            "\\immediate\\openout9=" + wrote + " \\immediate\\closeout9\n"
                            "X:1\nT:Stranger\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n";
  const char* walls[] = {"shell_escape", "openin_any", "openout_any"};
  setenv("shell_escape", "t", 1);
  setenv("openin_any", "a", 1);
  setenv("openout_any", "a", 1);
  for (const std::vector<std::string>& reading :
       {std::vector<std::string>{}, std::vector<std::string>{"--strict"}}) {
    std::vector<std::string> args = reading;
    args.insert(args.end(), {"-o", "s.pdf", "s.abc"});
    RunResult run = run_pdf(args, {{"s.abc", tunes}});
    std::string text;
    if (run.files.count("s.pdf")) {
      for (const std::string& page : pdf_pages(run.files["s.pdf"])) text += page;
    }
    EXPECT_EQ(text.find("root:"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(ran)) << run.err;
    EXPECT_FALSE(std::filesystem::exists(wrote + ".tex")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(wrote)) << run.err;
  }
  for (const char* wall : walls) unsetenv(wall);
  std::filesystem::remove_all(outside);
}

TEST(PdfCommand, TunesThatStopTexAreLeftOutAndNamed) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX and pdftotext are not installed";
  RunResult run = run_pdf({"--strict", "-o", "out.pdf", "bad.abc", "moves.abc"},
                          {{"bad.abc", kBadTunes}, {"moves.abc", kMoves}});
  EXPECT_EQ(run.status, 1);
  ASSERT_TRUE(run.files.count("out.pdf")) << run.err;
  std::string text;
  for (const std::string& page : pdf_pages(run.files["out.pdf"])) text += page;
  for (const char* good :
       {"1. Good One", "3. Good Two", "6. Good Three", "8. Good Four"}) {
    EXPECT_NE(text.find(good), std::string::npos) << good;
  }
  for (const char* bad : {"Math Part", "Hrrg", "Broken Annotation"}) {
    EXPECT_EQ(text.find(bad), std::string::npos) << bad;
  }
  // Each left out by its file, number and title, with TeX's message.
  for (const char* line : {
           "morvalen-pdf: left out bad.abc:2 Math Part: TeX stopped on it:\n"
           "  Missing $ inserted.\n",
           "morvalen-pdf: left out bad.abc:4 Fiddler \\Hrrg Reel: TeX stopped on it:\n"
           "  Undefined control sequence.\n",
           "morvalen-pdf: left out bad.abc:5 Broken Annotation: TeX stopped on it:\n"
           "  Missing number, treated as zero.\n",
       }) {
    EXPECT_NE(run.err.find(line), std::string::npos) << line << "\nin:\n" << run.err;
  }
  EXPECT_EQ(run.err.find("/morvalen-pdf."), std::string::npos)
      << "a temporary path: " << run.err;
  EXPECT_NE(run.out.find("PDF: "), std::string::npos);

  // Read leniently (the default), the texts print as written and every
  // tune is in the PDF.
  RunResult lenient =
      run_pdf({"moves.abc", "bad.abc"}, {{"bad.abc", kBadTunes}, {"moves.abc", kMoves}});
  EXPECT_EQ(lenient.status, 0) << lenient.err;
  std::string all;
  for (const std::string& page : pdf_pages(lenient.files["moves.pdf"])) all += page;
  for (const char* title : {"2. Math Part", "4. Fiddler \\Hrrg Reel", "7. Two Moves"}) {
    EXPECT_NE(all.find(title), std::string::npos) << title;
  }
}

// An entry of a book's index as pdftotext lays it out: a title, dot
// leaders and a page number.
struct Entry {
  std::string title;
  int page;
};

std::vector<Entry> index_entries(const std::string& page) {
  std::vector<Entry> entries;
  static const std::regex entry(R"((\S(?:.*?\S)?)\s*(?:\. ?){3,}\s*(\d+))");
  std::stringstream in(page);
  for (std::string line; std::getline(in, line);) {
    for (std::sregex_iterator it(line.begin(), line.end(), entry), end; it != end; ++it) {
      entries.push_back({plain_quotes((*it)[1]), std::stoi((*it)[2])});
    }
  }
  return entries;
}

// The title as a tune's heading prints it: an article put after a comma
// comes first again, and an area in parentheses is not part of it.
std::string printed_title(std::string title) {
  size_t paren = title.find(" (");
  if (paren != std::string::npos) title.resize(paren);
  size_t comma = title.rfind(", ");
  if (comma != std::string::npos && title.find(' ', comma + 2) == std::string::npos) {
    title = title.substr(comma + 2) + " " + title.substr(0, comma);
  }
  return title;
}

TEST(PdfCommand, BookOfTheExamplesIndexesEveryTitleWithItsPage) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX and pdftotext are not installed";
  const char* names[] = {"airs.abc",  "duets.abc", "hornpipes.abc", "jigs.abc",
                         "pipes.abc", "reels.abc", "waltzes.abc"};
  Files files;
  std::vector<std::string> args{
      "--book",     "--incipits", "--title", "Tunes of the Valley",
      "--compiler", "A. Fiddler", "--date",  "June 2026",
      "-o",         "book.pdf"};
  for (const char* name : names) {
    files[name] = read_source_file(EXAMPLES_DIR, name);
    args.emplace_back(name);
  }
  RunResult run = run_pdf(args, files);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> pages = pdf_pages(run.files["book.pdf"]);
  ASSERT_GE(pages.size(), 4u);
  // The title page, then the contents with one entry per file.
  for (const char* text : {"Tunes of the Valley", "A. Fiddler", "June 2026"}) {
    EXPECT_NE(pages[0].find(text), std::string::npos) << text;
  }
  EXPECT_NE(pages[1].find("Contents"), std::string::npos);
  std::vector<Entry> contents = index_entries(pages[1]);
  ASSERT_EQ(contents.size(), 7u) << pages[1];
  EXPECT_EQ(contents[0].title, "airs");
  EXPECT_EQ(contents[6].title, "waltzes");

  // Each tune page's number, from its running head (the last word of its
  // first line), and the index of titles on the pages after the tunes.
  std::map<int, std::string> tune_pages;
  std::vector<Entry> index, incipits;
  for (size_t p = 2; p < pages.size(); ++p) {
    std::stringstream in(pages[p]);
    std::string head;
    while (std::getline(in, head) && head.find_first_not_of(' ') == std::string::npos) {
    }
    if (head.find("Index of titles") != std::string::npos) {
      for (const Entry& e : index_entries(pages[p])) index.push_back(e);
      continue;
    }
    if (head.find("Incipits") != std::string::npos) {
      for (const Entry& e : index_entries(pages[p])) incipits.push_back(e);
      continue;
    }
    size_t last = head.find_last_of(' ');
    tune_pages[std::stoi(head.substr(last + 1))] = plain_quotes(pages[p]);
  }
  EXPECT_EQ(tune_pages.begin()->first, 1);
  // The contents name the page of each file's first tune.
  EXPECT_NE(tune_pages[contents[0].page].find("Quiet Harbour"), std::string::npos);

  // Every title of every tune, in the order tessaly gives them.
  Files index_files = files;
  index_files["index.fmt"] = read_source_file(EXAMPLES_DIR, "book.fmt");
  std::vector<std::string> index_args{"-i", "-l"};
  for (const char* name : names) index_args.emplace_back(name);
  RunResult made = run_morvalen(index_args, index_files);
  index_files["index"] = made.files["index"];
  RunResult sorted = run_program(TESSALY_PATH, {"-p", "T"}, index_files);
  std::vector<std::string> expected;
  std::stringstream records(sorted.files["index"]);
  for (std::string line; std::getline(records, line);) {
    expected.push_back(line);
    for (int skip = 1; skip < 8; ++skip) std::getline(records, line);
  }
  ASSERT_GE(expected.size(), 11u);
  ASSERT_EQ(index.size(), expected.size());
  for (size_t i = 0; i < index.size(); ++i) {
    EXPECT_EQ(index[i].title, expected[i]);
    // The page given is the one the title is printed on.
    ASSERT_TRUE(tune_pages.count(index[i].page)) << index[i].title;
    EXPECT_NE(tune_pages[index[i].page].find(printed_title(index[i].title)),
              std::string::npos)
        << index[i].title << " is not on page " << index[i].page;
  }

  // The incipits: one for every tune (every X: line), in the order of the
  // index, each with its tune's page.
  size_t tunes = 0;
  for (const auto& [name, text] : files) {
    for (size_t at = text.find("X:"); at != std::string::npos;
         at = text.find("X:", at + 1)) {
      tunes += at == 0 || text[at - 1] == '\n';
    }
  }
  EXPECT_EQ(incipits.size(), tunes);
  size_t at = 0;
  for (const Entry& incipit : incipits) {
    while (at < index.size() && index[at].title != incipit.title) ++at;
    ASSERT_LT(at, index.size()) << incipit.title << " out of the index's order";
    EXPECT_EQ(incipit.page, index[at].page) << incipit.title;
  }
}

// The book's own layout of its index records: a book.fmt beside the macro
// file, edited (a field added before the title and one inside the record),
// changes nothing in the book. Two files, the second on a page of its own;
// tunes numbered alike in both; a tune of two titles.
TEST(PdfCommand, BookWithAnEditedBookFormatHasARightIndex) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX and pdftotext are not installed";
  const Files files = {
      {"share/header.tex", read_source_file(EXAMPLES_DIR, "header.tex")},
      {"share/book.fmt", "C:1\n" + read_source_file(EXAMPLES_DIR, "book.fmt") + "O>12\n"},
      {"a.abc",
       "X:1\nT:Rose, The\nT:Wild Rose\nC:Trad.\nM:3/4\nL:1/8\nK:G\nGABc d2|e2 d2 B2|\n\n"
       "X:2\nT:Kesh, The\nM:6/8\nL:1/8\nK:G\nGAG GAB|ABA ABd|\n"},
      {"b.abc",
       "X:1\nT:Apple Tree\nO:Ireland\nM:4/4\nL:1/8\nK:D\nDEFG ABcd|\n\n"
       "X:2\nT:Morning Dew\nM:4/4\nL:1/8\nK:Em\nEFGA B2 e2|\n"}};
  setenv("MORVALEN_HEADER", "share/header.tex", 1);
  RunResult run = run_pdf({"--book", "-o", "b.pdf", "a.abc", "\\eject", "b.abc"}, files);
  unsetenv("MORVALEN_HEADER");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Entry> index;
  std::map<int, std::string> tune_pages;
  for (const std::string& page : pdf_pages(run.files["b.pdf"])) {
    if (page.find("Index of titles") != std::string::npos) {
      for (const Entry& e : index_entries(page)) index.push_back(e);
    } else if (page.find("Contents") == std::string::npos) {
      std::stringstream in(page);
      std::string head;
      while (std::getline(in, head) && head.find_first_not_of(' ') == std::string::npos) {
      }
      size_t last = head.find_last_of(' ');
      if (last != std::string::npos &&
          std::isdigit(static_cast<unsigned char>(head.back())))
        tune_pages[std::stoi(head.substr(last + 1))] = page;
    }
  }
  // By title, article last; the first file's tunes on page 1, the second's
  // on page 2.
  const std::vector<std::pair<std::string, int>> expected = {{"Apple Tree", 2},
                                                             {"Kesh, The", 1},
                                                             {"Morning Dew", 2},
                                                             {"Rose, The", 1},
                                                             {"Wild Rose", 1}};
  ASSERT_EQ(index.size(), expected.size()) << run.err;
  for (size_t i = 0; i < index.size(); ++i) {
    EXPECT_EQ(index[i].title, expected[i].first);
    EXPECT_EQ(index[i].page, expected[i].second) << index[i].title;
  }
  EXPECT_NE(tune_pages[1].find("The Rose"), std::string::npos);
  EXPECT_NE(tune_pages[1].find("The Kesh"), std::string::npos);
  EXPECT_NE(tune_pages[2].find("Apple Tree"), std::string::npos);
  EXPECT_NE(tune_pages[2].find("Morning Dew"), std::string::npos);
}

// `text` without the combining accents (U+0300 to U+036F) that pdftotext
// gives for a letter TeX puts together from a letter and an accent.
std::string without_accents(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c == 0xCC || c == 0xCD) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Tunes in UTF-8 make a book whose index reads titles by letter, accents
// folded: Ä stands with A and Ö with O, and a title's outer blanks are no
// part of it.
TEST(PdfCommand, BookOfUtf8TunesSortsAccentedInitialsWithTheirLetters) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX and pdftotext are not installed";
  const char* tunes =
      "X:1\nT:\xC3\x96ver sj\xC3\xB6\nM:3/4\nL:1/8\nK:G\nGABc d2|\n\n"
      "X:2\nT:\xC3\x84ppelbo g\xC3\xA5ngl\xC3\xA5t\nM:3/4\nL:1/8\nK:D\nDEFG A2|\n\n"
      "X:3\nT:Bj\xC3\xA4llerklang\nM:2/4\nL:1/8\nK:A\nAB cd|\n\n"
      "X:4\nT:  Anders polska\nM:3/4\nL:1/8\nK:D\nDEFG A2|\n\n"
      "X:5\nT:\xC3\x96stg\xC3\xB6tasverpen\nM:3/4\nL:1/8\nK:D\nDEFG A2|\n";
  RunResult run = run_pdf({"--book", "-o", "sv.pdf", "sv.abc"}, {{"sv.abc", tunes}});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Entry> index;
  for (const std::string& page : pdf_pages(run.files["sv.pdf"])) {
    if (page.find("Index of titles") == std::string::npos) continue;
    for (const Entry& e : index_entries(without_accents(page))) index.push_back(e);
  }
  std::vector<std::string> titles;
  for (const Entry& e : index) titles.push_back(e.title);
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Anders polska", "Appelbo ganglat", "Bjallerklang",
                                      "Ostgotasverpen", "Over sjo"}));
}

}  // namespace
