// The header of a selected tune, run end to end.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

// Builds the expected banner line. It starts as 79 asterisks, with column 10 blanked. The title
// plus one space, cut to 68 characters, overwrites columns 11 onward, and the result is wrapped in
// \message{...}%. For example, "The Rose " takes columns 11 to 19 and leaves 59 asterisks in
// columns 20 to 78. Any title of 67 characters or more fills the line to column 78, leaving no
// asterisk after it.
std::string banner_line(const std::string& title) {
  std::string head(79, '*');
  head[10] = ' ';
  std::string middle = (title + " ").substr(0, 68);
  head.replace(11, middle.size(), middle);
  return "\\message{" + head + "}%\n";
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// The title "Rose, The" is shown as "The Rose" both in the progress line and in the banner. The
// progress line puts the file name without ".abc" before the reference number, padded to 4
// columns.
TEST(Header, ProgressLineAndBannerShowTheDisplayTitle) {
  RunResult r =
      run_morvalen({"jigs.abc"}, {{"jigs.abc", "X:7\nT:Rose, The\nK:G\nGAB|\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, " processing \"jigs   7 The Rose\"\n")) << r.out;
  EXPECT_TRUE(contains(r.files["music.tex"], banner_line("The Rose")));
  EXPECT_EQ(banner_line("The Rose"),
            "\\message{********** The Rose " + std::string(59, '*') + "}%\n");
}

// The 67-character title plus its space fills exactly 68 columns, so no asterisk follows it. The
// 70-character title is cut to 68 with no trailing space.
TEST(Header, BannerIsCutAtSeventyNineCharacters) {
  std::string t67(67, 't'), t70(70, 'u');
  RunResult r = run_morvalen(
      {"f.abc"},
      {{"f.abc", "X:1\nT:" + t67 + "\nK:C\nC|\n\nX:2\nT:" + t70 + "\nK:C\nC|\n"}});
  EXPECT_TRUE(contains(r.files["music.tex"], "\\message{********** " + t67 + " }%\n"));
  EXPECT_TRUE(contains(r.files["music.tex"],
                       "\\message{********** " + t70.substr(0, 68) + "}%\n"));
}

TEST(Header, TheBannerCutLeavesNoBraceOpen) {
  // Cut at 68 characters, "{\it Air}" would leave its brace open in
  // \message and TeX would read on past the line: the cut falls before it.
  const std::string title = std::string(63, 't') + " {\\it Air}";
  // The banner keeps the 63 letters and the space, 64 columns in all, so 4 asterisks fill the
  // rest.
  RunResult r = run_morvalen({"f.abc"}, {{"f.abc", "X:1\nT:" + title + "\nK:C\nC|\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.files["music.tex"], "\\message{********** " +
                                                 std::string(63, 't') + " " +
                                                 std::string(4, '*') + "}%\n"))
      << r.files["music.tex"];
  // Nor a backslash that would take the closing brace: without its TeX
  // markup, "\\\\\\x" is "\\x", so the cut at 68 would end in the backslash.
  const std::string slashes = std::string(67, 's') + "\\\\\\x";
  // Here the cut falls at 67 columns, leaving one asterisk.
  r = run_morvalen({"f.abc"}, {{"f.abc", "X:1\nT:" + slashes + "\nK:C\nC|\n"}});
  EXPECT_TRUE(contains(r.files["music.tex"],
                       "\\message{********** " + std::string(67, 's') + "*}%\n"))
      << r.files["music.tex"];
  // A title that fits keeps its braces (its TeX markup removed, as always).
  r = run_morvalen({"f.abc"}, {{"f.abc", "X:1\nT:{\\it Air}\nK:C\nC|\n"}});
  EXPECT_TRUE(contains(r.files["music.tex"], "\\message{********** {t Air} **"));
}

// The console progress line drops the accent markup and shows "Cafe". The Z: field gets a \message
// line of its own, printed as "R&B".
TEST(Header, TeXMarkupIsRemovedForTheConsoleOnly) {
  RunResult r =
      run_morvalen({"f.abc"}, {{"f.abc", "X:1\nT:Caf\\'e\nZ:R\\&B\nK:C\nC|\n"}});
  EXPECT_TRUE(contains(r.out, " processing \"f   1 Cafe\"\n"));
  EXPECT_TRUE(contains(r.files["music.tex"], "\\message{R&B}%\n"));
}

// Each error names the file and the line, counting from 1, and exits 1. A missing T: is reported
// at the line after X:, or at X: itself when the file ends there. A blank line or a music line
// before K: is reported at its own line. A header cut off without K: is reported at its last line.
TEST(Header, InputErrors) {
  struct Case {
    std::string file;
    const char* err;
  } cases[] = {
      {"X:1\nK:C\n",
       "error in input file f.abc: line no. 2 - T: field should follow X: field\n"},
      {"X:1\n",
       "error in input file f.abc: line no. 1 - T: field should follow X: field\n"},
      {"X:1\nT:A\n\nK:C\n",
       "error in input file f.abc: line no. 3 - unrecognised line\n"},
      {"X:1\nT:A\nM:C\nABC|\n",
       "error in input file f.abc: line no. 4 - unrecognised line\n"},
      {"X:1\nT:A\nM:C\n", "error in input file f.abc: line no. 3 - unrecognised line\n"},
      {"X:1\nT:A\nH:once\nupon a time\n",
       "error in input file f.abc: line no. 4 - unrecognised line\n"},
  };
  for (const Case& c : cases) {
    RunResult r = run_morvalen({"f.abc"}, {{"f.abc", c.file}});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
}

// The second X: inside the header only draws a warning on standard output, with its line number.
// The H: field's following lines, the comment and the C: field do not stop the header, and the run
// exits 0.
TEST(Header, HistoryLinesAreSkippedAndStrayFieldsWarned) {
  const char* file =
      "X:1\nT:A\nX:2\nH:Learnt from\n  an old player\nin Clare\n% "
      "comment\nC:Someone\nK:C\nC|\n";
  RunResult r = run_morvalen({"f.abc"}, {{"f.abc", file}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "WARNING: line no. 3 - ignoring X field in header\n"))
      << r.out;
}

// Every T: line counts as a title: 3 plus 1 makes 4 titles, over 2 tunes.
TEST(Header, TitlesAreCountedInTheLog) {
  RunResult r = run_morvalen(
      {"f.abc"}, {{"f.abc", "X:1\nT:A\nT:B\nT:C\nK:C\nC|\n\nX:2\nT:D\nK:C\nC|\n"}});
  EXPECT_EQ(r.files["morvalen.log"],
            "f                       4    2\nTotal                   4    2\n");
}

// With -t and no amounts, each tune asks "Transpose?". An empty answer skips the second question
// and leaves the tune out, so transpose.abc keeps only the file-level comment.
TEST(Header, EmptyTranspositionAnswerLeavesTheTuneOut) {
  RunResult r =
      run_morvalen({"-t", "f.abc"}, {{"f.abc", "% file\nX:1\nT:A\nK:C\nC|\n"}}, "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "  Transpose? "));
  EXPECT_FALSE(contains(r.out, "Note offset"));
  EXPECT_EQ(r.files["transpose.abc"], "% file\n");
}

// Two answers fill the two prompts, and the copy starts with the tune's X: and T: lines. The
// answers "^3", and "20" followed by "0", are rejected with the same error message as the
// command-line option.
TEST(Header, TranspositionPromptsSetTheAmounts) {
  RunResult r = run_morvalen({"-t", "f.abc"}, {{"f.abc", "X:1\nT:A\nK:C\n"}}, "2\n1\n");
  EXPECT_TRUE(contains(r.out, "  Transpose?   Note offset? "));
  EXPECT_EQ(r.files["transpose.abc"].find("X:1\nT:A\n"), 0u);
  r = run_morvalen({"-t", "f.abc"}, {{"f.abc", "X:1\nT:A\nK:C\n"}}, "^3\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: transpose interval not recognised\n");
  r = run_morvalen({"-t", "f.abc"}, {{"f.abc", "X:1\nT:A\nK:C\n"}}, "20\n0\n");
  EXPECT_EQ(r.err, "ERROR: transpose interval not recognised\n");
}
