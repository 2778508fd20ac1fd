// The index sorter run end to end: options, files and standard streams,
// every message, and the index replaced only by a complete sorted copy.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

RunResult run_tessaly(const std::vector<std::string>& args, const Files& files,
                      const std::optional<std::string>& input = std::nullopt) {
  return run_program(TESSALY_PATH, args, files, input);
}

// Runs tessaly through the shell after the shell commands `setup` (limits,
// redirections) and before `after` (commands that report on the folder).
RunResult run_tessaly_in_shell(const std::string& setup, const std::string& after,
                               const std::vector<std::string>& args, const Files& files,
                               const std::optional<std::string>& input = std::nullopt) {
  std::vector<std::string> shell_args = {
      "-c", setup + "\n\"$0\" \"$@\"\nstatus=$?\n" + after + "\nexit $status",
      TESSALY_PATH};
  shell_args.insert(shell_args.end(), args.begin(), args.end());
  return run_program("/bin/sh", shell_args, files, input);
}

// A format of one line: number right-aligned in 3 columns, title in 18, key.
const char kFormat[] = "X>3 T<18 K:4\n";
const char kUnsorted[] =
    "  2 Reel, The          G\n"
    "  1 reel of tulloch    Dmix\n"
    " 10 O'Brien            A\n"
    "  9 9                  Em\n"
    " 12 10                 D\n"
    "  3 Abc                G\n";
const char kByTitle[] =
    " 12 10                 D\n"
    "  9 9                  Em\n"
    "  3 Abc                G\n"
    " 10 O'Brien            A\n"
    "  1 reel of tulloch    Dmix\n"
    "  2 Reel, The          G\n";
const char kByNumber[] =
    "  1 reel of tulloch    Dmix\n"
    "  2 Reel, The          G\n"
    "  3 Abc                G\n"
    "  9 9                  Em\n"
    " 10 O'Brien            A\n"
    " 12 10                 D\n";

// An index of `n` records, large enough to outgrow small file limits.
std::string big_index(int n) {
  std::string text;
  for (int k = n; k > 0; --k) {
    char line[64];
    std::snprintf(line, sizeof line, "%3d Tune number %-6d G\n", k, k);
    text += line;
  }
  return text;
}

}  // namespace

TEST(Tessaly, SortsIndexByTitleWithIndexFmt) {
  RunResult r = run_tessaly({}, {{"index", kUnsorted}, {"index.fmt", kFormat}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.files, (Files{{"index", kByTitle}, {"index.fmt", kFormat}}));
}

TEST(Tessaly, PriorityListAndNamedFile) {
  RunResult r = run_tessaly({"-p", "XT", "-f", "reels.idx"},
                            {{"reels.idx", kUnsorted}, {"reels.idx.fmt", kFormat}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.files["reels.idx"], kByNumber);
  // Names of any length.
  std::string name = std::string(150, 'n') + ".idx";
  r = run_tessaly({"-f", name}, {{name, kUnsorted}, {name + ".fmt", kFormat}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files[name], kByTitle);
  // A later pair replaces an earlier one.
  r = run_tessaly({"-p", "T", "-p", "X"}, {{"index", kUnsorted}, {"index.fmt", kFormat}});
  EXPECT_EQ(r.files["index"], kByNumber);
}

TEST(Tessaly, StandardStreamsWithIndexFmt) {
  RunResult r = run_tessaly({"-f", "-"}, {{"index.fmt", kFormat}}, kUnsorted);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kByTitle);
  EXPECT_EQ(r.files, (Files{{"index.fmt", kFormat}}));
}

TEST(Tessaly, SortedIndexStaysTheSame) {
  for (const char* priority : {"T", "XT"}) {
    RunResult r =
        run_tessaly({"-p", priority}, {{"index", kUnsorted}, {"index.fmt", kFormat}});
    std::string sorted = r.files["index"];
    r = run_tessaly({"-p", priority}, {{"index", sorted}, {"index.fmt", kFormat}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.files["index"], sorted) << priority;
  }
}

TEST(Tessaly, EqualRecordsKeepTheirOrder) {
  const char format[] = "T<6 X>3\n";
  const char index[] =
      "Reel     3\n"
      "Jig      1\n"
      "reel.    1\n"
      "REEL     2\n";
  RunResult r = run_tessaly({}, {{"index", index}, {"index.fmt", format}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files["index"],
            "Jig      1\n"
            "Reel     3\n"
            "reel.    1\n"
            "REEL     2\n");
}

TEST(Tessaly, RecordsOfSeveralLines) {
  // A ':' field longer than its width comes out whole.
  const char format[] = "T<10\n|2:8\n";
  const char index[] =
      "Reel      \n"
      "ABcd|efga|\n"
      "Jig       \n"
      "GAB|\n";
  RunResult r = run_tessaly({}, {{"index", index}, {"index.fmt", format}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files["index"],
            "Jig       \n"
            "GAB|\n"
            "Reel      \n"
            "ABcd|efga|\n");
  // A last record that lacks its second line is refused, not dropped.
  const Files cut{{"index", std::string(index) + "Air       \n"}, {"index.fmt", format}};
  r = run_tessaly({}, cut);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: record at line 5 of index is cut short\n");
  EXPECT_EQ(r.files, cut);
}

TEST(Tessaly, CrLfIndexAndFormatAreWrittenWithLf) {
  RunResult r =
      run_tessaly({}, {{"index", "Reel\r\nJig\r\n"}, {"index.fmt", "T:10\r\n"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files["index"], "Jig\nReel\n");
}

TEST(Tessaly, InvalidPriorityOnlyForEqualRecords) {
  RunResult r = run_tessaly({"-p", "TZ"}, {{"index", kUnsorted}, {"index.fmt", kFormat}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.files["index"], kByTitle);
}

TEST(Tessaly, EveryMessageLeavesTheIndexAsItWas) {
  const char equal_titles[] = "  1 Reel               G\n  2 reel.              A\n";
  struct Case {
    std::vector<std::string> args;
    Files files;
    const char* err;
  } cases[] = {
      {{"-f"}, {}, "ERROR: missing argument\n"},
      {{"word"}, {}, "ERROR: missing argument\n"},
      {{"-p", "T", "-f"}, {}, "ERROR: missing argument\n"},
      {{"-q", "x"}, {}, "ERROR: unrecognised argument -q\n"},
      {{"-f", "tunes"}, {{"index", kUnsorted}}, "ERROR: cannot open file tunes\n"},
      {{}, {{"index", kUnsorted}}, "ERROR: file index.fmt does not exist\n"},
      {{"-f", "tunes"},
       {{"tunes", kUnsorted}, {"index.fmt", kFormat}},
       "ERROR: file tunes.fmt does not exist\n"},
      {{},
       {{"index", kUnsorted}, {"index.fmt", "X>3 T<\n"}},
       "ERROR: fmt file - T not followed by length\n"},
      {{},
       {{"index", kUnsorted}, {"index.fmt", "X3\n"}},
       "ERROR: fmt file - X not followed by [><:]\n"},
      {{},
       {{"index", kUnsorted}, {"index.fmt", "K:4 T<8\n"}},
       "ERROR: fmt file - K: not at end of line\n"},
      {{},
       {{"index", kUnsorted}, {"index.fmt", "T<8"}},
       "ERROR: fmt file - not terminated by newline character\n"},
      {{},
       {{"index", ""}, {"index.fmt", kFormat}},
       "ERROR: alloc failure in Record*_array\n"},
      {{},
       {{"index", "Reel\n"}, {"index.fmt", "T<8\nX>3\n"}},
       "ERROR: record at line 1 of index is cut short\n"},
      {{"-p", "TZ"},
       {{"index", equal_titles}, {"index.fmt", kFormat}},
       "ERROR: in priority format\n"},
      {{"-p", "x"},
       {{"index", kUnsorted}, {"index.fmt", kFormat}},
       "ERROR: in priority format\n"},
  };
  for (const Case& c : cases) {
    RunResult r = run_tessaly(c.args, c.files);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.files, c.files) << c.err;
  }
}

// Every byte of the index must belong to a whole record of the format
// before anything is written: an index of another layout, one cut short,
// or a binary file is refused, naming the record's line, and left as it
// was. Blanks that end a line and CR LF line ends are no difference.
TEST(Tessaly, AnIndexThatIsNotWholeRecordsIsRefused) {
  struct Case {
    const char* format;
    std::string index;
    const char* err;  // empty when the index is sorted
  } cases[] = {
      // Written with "T<18 X>3 K:4": the literal blank at column 4 holds a
      // letter of the title.
      {kFormat, "Reel, The            2 G\nreel of tulloch      1 Dmix\n",
       "ERROR: record at line 1 of index does not fit format index.fmt\n"},
      // Text beyond the format's last field on the third line.
      {"T<10\n", "Reel\nJig\nHornpipe  and more\nAir\n",
       "ERROR: record at line 3 of index does not fit format index.fmt\n"},
      // Cut short inside its last line, and inside a record of two lines.
      {kFormat, std::string(kUnsorted) + "  4 Polka, T",
       "ERROR: record at line 7 of index is cut short\n"},
      {"T<10\n|2:8\n", "Reel\nABcd|\nJig\nGAB|\nAir\n",
       "ERROR: record at line 5 of index is cut short\n"},
      // A binary file.
      {"T:10\n", std::string("Reel\n\x7f" "ELF\x02\x01\0\0\0\n", 15),
       "ERROR: record at line 2 of index does not fit format index.fmt\n"},
      // Blanks at line ends taken off, CR LF line ends: sorted.
      {kFormat, "  2 Reel, The          G\r\n  1 Air\n", ""},
  };
  for (const Case& c : cases) {
    const Files files{{"index", c.index}, {"index.fmt", c.format}};
    RunResult r = run_tessaly({}, files);
    EXPECT_EQ(r.err, c.err) << c.index;
    if (*c.err != '\0') {
      EXPECT_EQ(r.status, 1) << c.index;
      EXPECT_EQ(r.files, files) << c.index;
      // The standard streams alike: nothing is written.
      r = run_tessaly({"-f", "-"}, {{"index.fmt", c.format}}, c.index);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      std::string err = c.err;
      err.replace(err.find("of index"), 8, "of standard input");
      EXPECT_EQ(r.err, err);
    } else {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.files["index"], "  1 Air                \n  2 Reel, The          G\n");
    }
  }
}

TEST(Tessaly, FailedWriteLeavesTheIndexIntact) {
  const std::string index = big_index(150);  // several blocks of 512 bytes
  Files files = {{"index", index}, {"index.fmt", "X>3 T<18 K:4\n"}};
  // The file size limit makes every write beyond one block fail.
  RunResult r = run_tessaly_in_shell("trap '' XFSZ; ulimit -f 1", "", {}, files);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: cannot write file index\n");
  EXPECT_EQ(r.files, files);  // no temporary file is left either
  // A run stopped by the limit's signal while writing.
  r = run_tessaly_in_shell("ulimit -f 1", "", {}, files);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.files["index"], index);
  // Standard output that cannot take the records.
  r = run_tessaly_in_shell("exec >/dev/full", "", {"-f", "-"}, {{"index.fmt", kFormat}},
                           index);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: cannot write to standard output\n");
}

TEST(Tessaly, UnreadableIndexIsNotAnEmptyOne) {
  // A folder opens like a file but every read of it fails.
  RunResult r =
      run_tessaly_in_shell("mkdir tunes", "", {"-f", "tunes"}, {{"tunes.fmt", kFormat}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: cannot read file tunes\n");
}

TEST(Tessaly, SortedIndexKeepsThePermissions) {
  RunResult r = run_tessaly_in_shell("chmod 640 index", "stat -c %a index", {},
                                     {{"index", kUnsorted}, {"index.fmt", kFormat}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "640\n");
  EXPECT_EQ(r.files["index"], kByTitle);
}

TEST(Tessaly, ColonFieldsLongerThanTheirWidthSurviveTheSort) {
  // ':' writes a text whole; reading it back takes the rest of the line, so
  // the sort cannot cut "EDorian" to its width.
  const char format[] = "T<5 K:3\n";
  RunResult r = run_tessaly({}, {{"index", "Reel  EDorian\nJig   Amixolydian\n"},
                                 {"index.fmt", format}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["index"], "Jig   Amixolydian\nReel  EDorian\n");
}

TEST(Tessaly, AFormatWithoutFieldsIsRefused) {
  // With no field there is nothing to sort by, and the records written back
  // would be the format's literal text: the index is left alone.
  for (const char* format : {"Z<5 Y>3 #<2\n", "Wi:8\n", "\\\n"}) {
    RunResult r = run_tessaly({}, {{"index", "Reel\nJig\n"}, {"index.fmt", format}});
    EXPECT_EQ(r.status, 1) << format;
    EXPECT_EQ(r.err, "ERROR: no field in index format index.fmt\n") << format;
    EXPECT_EQ(r.files["index"], "Reel\nJig\n") << format;
  }
}

