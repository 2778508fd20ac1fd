// The converter's manifest (-m): a line per selected tune, converted or
// left out, with the lines it took in the output. The expected lines are
// written from the format's description in morvalen(1); where a tune's
// lines are not counted by hand, they are found in the output by the
// tune's banner, the first line every tune writes to TeX.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// The lines of `text`, without their line feeds.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The number (from 1) of the line of `tex` that holds the banner of the
// tune titled `title` (its first title as plain text), or 0.
size_t banner_line(const std::string& tex, const std::string& title) {
  const std::vector<std::string> lines = lines_of(tex);
  const std::string banner = "\\message{********** " + title + " *";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(banner)) return i + 1;
  }
  return 0;
}

// Four tunes: two titles, the second with a tab in it; an error that -k
// leaves out; a title with TeX's backslash; a tune left out before its
// title (the strict reading wants one), which has no title field.
const char kTunes[] =
    "X:1\nT:Rose, The\nT:Second\tTab\nM:6/8\nR:jig\nK:D\nDEF|\n\n"
    "X:2\nT:Broken\nK:D\nDE}F|\n\n"
    "X:3 % the last\nT:Back\\\\slash\nL:1/4\nK:G\nGAB|\n\n"
    "X:4\nK:G\nGAB|\n";

TEST(Manifest, TexRunNamesEachTuneItsLinesAndTheOneLeftOut) {
  RunResult r = run_morvalen({"-k", "-m", "tunes.list", "t.abc"}, {{"t.abc", kTunes}});
  EXPECT_EQ(r.status, 1);  // a tune was left out
  const std::vector<std::string> errors = lines_of(r.err);
  ASSERT_EQ(errors.size(), 2u) << r.err;
  const std::string& tex = r.files["music.tex"];
  const size_t first1 = banner_line(tex, "The Rose");
  const size_t first3 = banner_line(tex, "Backslash");
  ASSERT_GT(first1, 0u) << tex;
  ASSERT_GT(first3, first1) << tex;
  // The last tune ends before the TeX's ending, its last line.
  const size_t last3 = lines_of(tex).size() - 1;
  EXPECT_EQ(lines_of(tex).back(), "\\end%");
  // The tunes left out left nothing in the TeX: the third follows the
  // first; the fourth, read no further than its X: line, has no fields.
  // A title's tab and backslash are escaped; the plain form has no TeX.
  const std::string expected = "converted\tt.abc\t1\t" + std::to_string(first1) + "\t" +
                               std::to_string(first3 - 1) +
                               "\tD\t6/8\t\tjig\tThe Rose\t\tRose, The\tSecond\\tTab\n" +
                               "error\tt.abc\t2\t\t\tD\tC\t\t\tBroken\t" + errors[0] +
                               "\tBroken\n" + "converted\tt.abc\t3\t" +
                               std::to_string(first3) + "\t" + std::to_string(last3) +
                               "\tG\tC\t1/4\t\tBack\\\\\\\\slash\t\tBackslash\n" +
                               "error\tt.abc\t4\t\t\t\t\t\t\t\t" + errors[1] + "\n";
  EXPECT_EQ(r.files["tunes.list"], expected);
  EXPECT_EQ(errors[0], "error in input file t.abc: line no. 12 - not in grace");
  EXPECT_EQ(errors[1],
            "error in input file t.abc: line no. 21 - T: field should follow X: field");
}

// Read leniently: an escape in a title, a tune without music, a tune
// without a title.
const char kLenient[] =
    "X:1\nT:Caf\\'e\nK:D\nDEF|\n\n"
    "X:2\nT:Empty, The\nK:D\n\n"
    "X:3\nT:  Three  \nT:Drei\nR:reel\nK:Ador clef=bass\nABc|\n\n"
    "X:4\nK:G\nGAB|\n";

TEST(Manifest, TexAndIndexRunsListTheSameTunesInTheSameOrder) {
  RunResult tex_run = run_morvalen({"-l", "-m", "m", "l.abc"}, {{"l.abc", kLenient}});
  EXPECT_EQ(tex_run.status, 0) << tex_run.err;
  const std::string& tex = tex_run.files["music.tex"];
  const size_t banner[] = {banner_line(tex, "Caf\xC3\xA9"), banner_line(tex, "The Empty"),
                           banner_line(tex, "  Three"), banner_line(tex, "")};
  for (size_t i = 1; i < 4; ++i) ASSERT_GT(banner[i], banner[i - 1]) << tex;
  const size_t last4 = lines_of(tex).size() - 1;
  auto range = [&](size_t i) {
    const size_t last = i < 3 ? banner[i + 1] - 1 : last4;
    return std::to_string(banner[i]) + "\t" + std::to_string(last);
  };
  // The tune without music keeps its banner's lines and is reported so;
  // the key loses its clef; an untitled tune has one empty title.
  EXPECT_EQ(tex_run.files["m"],
            "converted\tl.abc\t1\t" + range(0) +
                "\tD\tC\t\t\tCaf\\\\'e\t\tCaf\xC3\xA9\n" + "no-music\tl.abc\t2\t" +
                range(1) + "\tD\tC\t\t\tThe Empty\t\tEmpty, The\n" +
                "converted\tl.abc\t3\t" + range(2) +
                "\tAdor\tC\t\treel\t  Three\t\tThree\tDrei\n" + "converted\tl.abc\t4\t" +
                range(3) + "\tG\tC\t\t\t\t\t\n");

  // The index has two lines a record, a record a title; its headings are
  // plain text; a tune without music is indexed.
  RunResult index_run = run_morvalen({"-l", "-i", "-m", "m", "l.abc"},
                                     {{"l.abc", kLenient}, {"index.fmt", "T:1\nX:1\n"}});
  EXPECT_EQ(index_run.status, 0) << index_run.err;
  EXPECT_EQ(index_run.files["m"],
            "converted\tl.abc\t1\t1\t2\tD\tC\t\t\tCaf\xC3\xA9\t\tCaf\xC3\xA9\n"
            "converted\tl.abc\t2\t3\t4\tD\tC\t\t\tThe Empty\t\tEmpty, The\n"
            "converted\tl.abc\t3\t5\t8\tAdor\tC\t\treel\tThree\t\tThree\tDrei\n"
            "converted\tl.abc\t4\t9\t10\tG\tC\t\t\t\t\t\n");
}

TEST(Manifest, OptionIsCheckedLikeTheOutputName) {
  const Files files = {{"a.abc", "X:1\nT:A\nK:C\nC|\n"}};
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-m"}, "ERROR: no manifest file\n"},
      {{"-m", "-x", "a.abc"}, "ERROR: no manifest file\n"},
      {{"-m", "--help", "a.abc"}, "ERROR: no manifest file\n"},  // a value, no request
      {{"-m", "a.abc", "a.abc"}, "ERROR: output file a.abc is also an input\n"},
      {{"-m", "./a.abc", "-o", "x.tex", "a"},
       "ERROR: output file ./a.abc is also an input\n"},
  };
  for (const Case& c : cases) {
    RunResult r = run_morvalen(c.args, files);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.files.at("a.abc"), files.at("a.abc"));
  }
  RunResult help = run_morvalen({"--help"}, {});
  EXPECT_NE(help.out.find("\n  -m name "), std::string::npos) << help.out;
}

TEST(Manifest, AsksForNothingElse) {
  const Files files = {{"t.abc", kTunes}, {"index.fmt", "T:1\n"}};
  for (std::vector<std::string> args : {std::vector<std::string>{"-k", "-x"},
                                        {"-k", "-i"},
                                        {"-t:^2"},
                                        {"-l", "-k", "-y"}}) {
    args.push_back("t.abc");
    RunResult without = run_morvalen(args, files);
    args.insert(args.begin(), {"-m", "list"});
    RunResult with = run_morvalen(args, files);
    EXPECT_EQ(with.files.count("list"), 1u);
    with.files.erase("list");
    EXPECT_EQ(with.out, without.out) << args[2];
    EXPECT_EQ(with.err, without.err) << args[2];
    EXPECT_EQ(with.status, without.status) << args[2];
    EXPECT_EQ(with.files, without.files) << args[2];
  }
}

}  // namespace
