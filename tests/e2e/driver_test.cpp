// The converter's command line, run loop, selections and log, run end to end.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

const char kPreambleMusicTeX[] = "\\def\\abcmusix{N}\n\\input header\n%\n";
const char kTwoTunes[] = "X:1\nT:First\nM:4/4\nK:G\nABcd|\n\nX:2\nT:Second\nK:D\ndefg|\n";

std::string log_line(const std::string& name, int titles, int tunes) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%-20.20s %4d %4d\n", name.c_str(), titles, tunes);
  return buf;
}

}  // namespace

// With no arguments and "q" typed at the prompt, no file is read. The prompt appears once, and the
// output still gets its preamble and closing line. The log gets only its Total row of zeros.
TEST(Driver, QuitAtTheFirstPromptWritesAnEmptyRun) {
  RunResult r = run_morvalen({}, {}, "q\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\nselect tunes: \n\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.files["music.tex"], std::string(kPreambleMusicTeX) + "\\end%\n");
  EXPECT_EQ(r.files["morvalen.log"], "Total                   0    0\n");
}

// A blank line, a line with a range but no file name, and end of input with no "q" each stop the
// run. Each exits 0 with zero totals.
TEST(Driver, EmptyPromptLineOrEndOfInputEndsTheRun) {
  for (const char* input : {"\n", ":5\n", ""}) {
    RunResult r = run_morvalen({}, {}, input);
    EXPECT_EQ(r.status, 0) << input;
    EXPECT_EQ(r.files["morvalen.log"], "Total                   0    0\n") << input;
  }
}

// "reels" finds reels.abc without its extension being typed. A missing file is reported on
// standard output, not standard error, and the next prompt still follows. The log has a row only
// for the file that was read, named without ".abc".
TEST(Driver, PromptRunOverTwoFilesOneMissing) {
  RunResult r = run_morvalen({}, {{"reels.abc", kTwoTunes}}, "reels\nnothere:1-3\nq\n");
  EXPECT_EQ(r.status, 1);  // the run goes on, but a selection failed
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("\nselect tunes: \n\nselection: reels.abc\n"), 0u) << r.out;
  EXPECT_NE(r.out.find("end of file \"reels.abc\"\n\nselect tunes: \n"
                       "file \"nothere\" does not exist\n\nselect tunes: \n\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.files["morvalen.log"], log_line("reels", 2, 2) + log_line("Total", 2, 2));
}

// Each bad command line writes exactly one ERROR line to standard error and exits 1. When -t and
// -i are both given, the message names whichever comes second. After -o, an argument that starts
// with "-" does not count as the output name.
TEST(Driver, OptionErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"-t", "-i"}, "ERROR: option -i incompatible with -t\n"},
      {{"-i", "-t"}, "ERROR: option -t incompatible with -i\n"},
      {{"-o"}, "ERROR: no output file\n"},
      {{"-o", "-x", "a.abc"}, "ERROR: no output file\n"},
      {{"-q", "a.abc"}, "ERROR: unrecognised option -q\n"},
      {{"-t", "a.abc", "-"}, "ERROR: cannot transpose without parameters\n"},
      {{"-t:^3", "a.abc"}, "ERROR: transpose interval not recognised\n"},
      {{"-t:0:-17", "a.abc"}, "ERROR: transpose interval not recognised\n"},
  };
  for (const Case& c : cases) {
    RunResult r = run_morvalen(c.args, {{"index.fmt", "T:40\n"}});
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
}

// Option letters can be combined ("-xq"). "q" given as an argument ends the run just as it does at
// the prompt. With -o, the TeX goes to the named file and no music.tex is made at all.
TEST(Driver, OptionLettersAndOutputName) {
  RunResult r = run_morvalen({"-xq", "-o", "out.tex", "q"}, {});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files.count("music.tex"), 0u);
  EXPECT_EQ(r.files["out.tex"],
            "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input header\n%\n\\startmuflex%\n"
            "\\endmuflex%\n\\end%\n");
  // This run checks only the preamble that -y writes, with a settings file present. The exit
  // status is not checked here.
  r = run_morvalen({"-y", "q"}, {{"settings", "mine\n"}});
  EXPECT_EQ(r.files["music.tex"],
            "\\def\\abcmusix{Y}\n\\def\\abcopus{Y}\n\\input dscgrphy\n\\input header\n%\n"
            "\\end%\n");
}

// A blank settings line counts as unrecognised. The message quotes the empty line and then adds
// its own newline, hence "line: \n\n". Lines that begin with a keyword pass even with more text
// after it.
TEST(Driver, SettingsLineNotRecognised) {
  RunResult r = run_morvalen({"q"}, {{"settings", "autobeam\n\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: in settings - unrecognised line: \n\n");
  r = run_morvalen({"q"}, {{"settings", "autobeam\njustify please\ngchords aboveX\n"}});
  EXPECT_EQ(r.status, 0);
}

// Tune 5 does not exist, so no tune is written and the run still exits 0. The TeX argument from
// the command line comes first. Then comes the TeX line from before the first tune, with its "% my
// macros" comment cut down to "%". The TeX lines that follow each tune's body are not copied.
TEST(Driver, TeXLinesPassThrough) {
  const char* file =
      "\\input extra % my macros\n"
      "X:1\nT:A\nK:C\nC|\n\\skipped\n\n"
      "X:2\nT:B\nK:C\nC|\n\\skipped too\n\n";
  RunResult r = run_morvalen({"\\hsize=10cm", "t.abc:5"}, {{"t.abc", file}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files["music.tex"],
            std::string(kPreambleMusicTeX) + "\\hsize=10cm%\n\\input extra%\n\\end%\n");
}

// The malformed range stops this file with status 1, but the run goes on to the next selection.
// Both selections log one title and one tune, so the first one still counted a tune before the
// file was abandoned.
TEST(Driver, MalformedRangesAbandonTheFile) {
  RunResult r = run_morvalen({"t.abc:1-1x", "t.abc:2"}, {{"t.abc", kTwoTunes}});
  EXPECT_EQ(r.status, 1);  // the run goes on, but a selection failed
  EXPECT_NE(r.out.find("error in input format\nabandoning file \"t.abc\"\n"
                       "end of file \"t.abc\"\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.files["morvalen.log"],
            log_line("t", 1, 1) + log_line("t", 1, 1) + log_line("Total", 2, 2));
}

// Here the file name given before "-" produces no output and causes no failure, and the tunes come
// from standard input. Standard input gets no "end of file" line and no log row, though its tunes
// still count in the Total row.
TEST(Driver, StandardInputGetsNoLogLineOfItsOwn) {
  RunResult r = run_morvalen({"ignored.abc", "-"}, {}, kTwoTunes);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("\nselection: stdin\n"), 0u) << r.out;
  EXPECT_EQ(r.out.find("end of file"), std::string::npos);
  EXPECT_EQ(r.files["morvalen.log"], log_line("Total", 2, 2));
}

// A selection ending in ":" with an empty range logs the file with zero counts. Its row name is
// the file name without ".abc", cut to 20 characters. An F: line before the first tune names the
// log row instead: its last path part without the extension.
TEST(Driver, FileLevelDefaultsAndLogNames) {
  const char* file = "F:collection/My Tunes.abc\nX:1\nT:A\nK:C\nC|\n";
  RunResult r = run_morvalen({"a_file_name_longer_than_twenty.abc:"},
                             {{"a_file_name_longer_than_twenty.abc", ""}});
  EXPECT_EQ(r.files["morvalen.log"],
            log_line("a_file_name_longer_than_twenty", 0, 0) + log_line("Total", 0, 0));
  EXPECT_EQ(log_line("a_file_name_longer_than_twenty", 0, 0),
            "a_file_name_longer_t    0    0\n");
  r = run_morvalen({"f.abc"}, {{"f.abc", file}});
  EXPECT_EQ(r.files["morvalen.log"],
            log_line("My Tunes", 1, 1) + log_line("Total", 1, 1));
}

// Tune 2 does not exist, yet transpose.abc still receives the file-level lines: the comment, the
// fields and the TeX line. The three blank lines become one. Nothing from the tune's body,
// including "% in tune", is copied. The file ends with a single blank line.
TEST(Driver, TransposedOutputCopiesFileLevelLines) {
  const char* file =
      "% a collection\nM:6/8\n\\def\\x{}\n\n\n\nO:Ireland\nR:jig\n"
      "X:1\nT:A\nK:C\nC|\n% in tune\n\n\n";
  RunResult r = run_morvalen({"-t:0:0", "f.abc:2"}, {{"f.abc", file}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files["transpose.abc"],
            "% a collection\nM:6/8\n\\def\\x{}\n\nO:Ireland\nR:jig\n\n");
}

// Lines of 5000 characters, a 300-character file name and a 2000-digit range are all accepted. The
// long name simply does not exist, which is what makes the status 1.
TEST(Driver, OversizedInputsAreHandled) {
  std::string long_line(5000, 'a');
  std::string long_name(300, 'n');
  std::string long_selection = "f.abc:" + std::string(2000, '1');
  RunResult r =
      run_morvalen({long_name, long_selection},
                   {{"f.abc", "X:1\nT:" + long_line + "\nK:C\n" + long_line + "\n"}});
  EXPECT_EQ(r.status, 1) << r.err;  // the missing file
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("does not exist"), std::string::npos);
  // A settings line is read whole: it begins with a keyword, and its tail is
  // no line of its own.
  r = run_morvalen({"q"}, {{"settings", "autobeam" + long_line + "\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  // A settings line of the same length that does not begin with a keyword is reported. The whole
  // line is quoted, not just part of it.
  r = run_morvalen({"q"}, {{"settings", long_line + "autobeam\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: in settings - unrecognised line: " + long_line + "autobeam\n\n");
}

// The input ends with no newline, yet the last line is still taken. The CR stays in the file name,
// and the second prompt meets end of input.
TEST(Driver, PromptLineKeepsACarriageReturnThatEndsTheInput) {
  // Only a CR right before the newline belongs to the line end.
  RunResult r = run_morvalen({}, {{"t.abc", kTwoTunes}}, "t.abc\r");
  EXPECT_EQ(r.status, 1);  // "t.abc\r" does not exist
  EXPECT_EQ(r.out,
            "\nselect tunes: \nfile \"t.abc\r\" does not exist\n\nselect tunes: \n");
  EXPECT_EQ(r.files["morvalen.log"], log_line("Total", 0, 0));
}

// For both programs, the name in the messages is the path after its last '/'. Both --help and -h
// print usage on standard output, exit 0 and leave no files. --version prints the name and a
// space, ending with a newline.
TEST(Driver, HelpAndVersion) {
  for (const char* program : {MORVALEN_PATH, TESSALY_PATH}) {
    const std::string name =
        std::string(program).substr(std::string(program).rfind('/') + 1);
    for (const char* ask : {"--help", "-h"}) {
      RunResult r = run_program(program, {ask}, {});
      EXPECT_EQ(r.status, 0) << name << ask;
      EXPECT_EQ(r.err, "") << name << ask;
      EXPECT_EQ(r.out.find("usage: " + name + " "), 0u) << name << ask << r.out;
      EXPECT_TRUE(r.files.empty()) << name << ask;
    }
    RunResult r = run_program(program, {"--version"}, {});
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.out.find(name + " "), 0u) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
  }
  // Any other option keeps its message.
  RunResult r = run_morvalen({"--helpme"}, {});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: unrecognised option --helpme\n");
  r = run_program(TESSALY_PATH, {"-q"}, {});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: missing argument\n");
}
