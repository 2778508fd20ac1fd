// Whole collections: -k leaves out a tune with an error and goes on, a
// selection of the whole file reaches every reference number, and a
// selection that fails makes the run fail at its end.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

std::string mistakes() {
  return read_source_file(TYPESET_FIXTURES_DIR, "mistakes.abc");
}

// The number of the line of `text` that begins with `start`.
int line_of(const std::string& text, const std::string& start) {
  size_t at = text.find("\n" + start);
  int line = 2;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

std::string input_error(const std::string& text, const std::string& start,
                        const std::string& message) {
  return "error in input file f.abc: line no. " + std::to_string(line_of(text, start)) +
         " - " + message + "\n";
}

const char kIndexFormat[] = "X>3 T<30 |2:40\n";

}  // namespace

TEST(KeepGoing, LeavesOutTheTunesWithErrorsInEveryOutput) {
  const std::string text = mistakes();
  const std::string two = input_error(text, "DEFG A#Bc", "unrecognised symbol");
  const std::string three =
      input_error(text, "K:G\nabc", "T: field should follow X: field");
  const std::string seven = input_error(text, "X:8", "X field not allowed in tune body");
  struct Mode {
    std::vector<std::string> options;
    const char* converting;  // the tunes that convert in this mode
    std::string errors;      // every error, in order
    const char* summary;
  } modes[] = {
      {{"-x"},
       "1,4,6,8,9",
       two + three + "ERROR: note too long\n" + seven,
       "converted 5 of 9 tunes; 4 with errors; 2 of them convert with -l\n"},
      {{"-t:^2"},
       "1,4,8,9",
       two + three + "ERROR: note too long\n" + "ERROR: transpose - too many sharps\n" +
           seven,
       "converted 4 of 9 tunes; 5 with errors; 2 of them convert with -l\n"},
      // The index reads a body only for its opening bars: the line X:8 falls
      // after them, so tune 8 is part of tune 7.
      {{"-i"}, "1,4-7,9", two + three,
       "converted 6 of 8 tunes; 2 with errors; 1 of them convert with -l\n"},
  };
  for (const Mode& m : modes) {
    const Files files = {{"f.abc", text}, {"index.fmt", kIndexFormat}};
    std::vector<std::string> keep = m.options;
    keep.insert(keep.end(), {"-k", "f.abc"});
    RunResult kept = run_morvalen(keep, files);
    std::vector<std::string> chosen = m.options;
    chosen.push_back(std::string("f.abc:") + m.converting);
    RunResult selected = run_morvalen(chosen, files);
    ASSERT_EQ(selected.status, 0) << m.options[0] << ": " << selected.err;
    EXPECT_EQ(kept.status, 1) << m.options[0];
    EXPECT_EQ(kept.err, m.errors) << m.options[0];
    EXPECT_NE(kept.out.find("\n" + std::string(m.summary)), std::string::npos)
        << m.options[0] << kept.out;
    EXPECT_EQ(kept.out.substr(kept.out.size() - std::string(m.summary).size()),
              m.summary);
    for (const char* output : {"music.tex", "index", "transpose.abc", "morvalen.log"}) {
      EXPECT_EQ(kept.files.count(output), selected.files.count(output))
          << m.options[0] << " " << output;
      EXPECT_EQ(kept.files[output], selected.files[output])
          << m.options[0] << " " << output;
    }
  }
}

// Without the lenient reading, the summary counts the tunes left out that
// it would convert (tune 3 has no title, tune 7 runs into the next X: line);
// with it, or without errors, there is nothing to count.
TEST(KeepGoing, TheSummaryCountsWhatTheLenientReadingConverts) {
  const Files files = {{"f.abc", mistakes()}};
  RunResult lenient = run_morvalen({"-k", "-l", "-x", "f.abc"}, files);
  EXPECT_EQ(lenient.out.substr(lenient.out.rfind('\n', lenient.out.size() - 2) + 1),
            "converted 7 of 9 tunes; 2 with errors\n");
  // A tune left out for a mistake the lenient reading reads: "!trill!".
  RunResult r = run_morvalen(
      {"-k", "f.abc"}, {{"f.abc", "X:1\nT:A\nK:C\n!trill!C4|]\n\nX:2\nT:B\nK:C\nD4|]\n"}});
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1),
            "converted 1 of 2 tunes; 1 with errors; 1 of them convert with -l\n");
  // The trial prints nothing of its own.
  EXPECT_EQ(r.out.find("processing \"f   1 A\""), r.out.rfind("processing \"f   1 A\""));
}

// Under the lenient reading a tune's messages name the tune, its first
// title as plain text and the column, so that a tune is found in a long
// file; the strict reading keeps its own texts.
TEST(KeepGoing, LenientMessagesNameTheTuneAndColumn) {
  const std::string text =
      "X:1\nT:One\nK:C\nCDEF|]\n\nX:2\nT:Two\nK:C\nCDEF|]\n\n"
      "X:3\nT:The K\\'esh Market\nM:4/4\nL:1/8\nK:G\nGABc d2 & B4 c2|GA ,B c2 d2|]\n\n"
      "X:4\nT:Four\nK:C\nCDEF|]\n";
  RunResult r = run_morvalen({"-l", "-k", "-x", "f.abc"}, {{"f.abc", text}});
  EXPECT_EQ(r.status, 1);
  // The title's escape is read as its letter. On line 16 the overlay
  // begins at column 9, and the octave mark after a blank at column 20.
  EXPECT_NE(r.out.find("WARNING: tune X:3 \"The K\u00e9sh Market\", line no. 16, column 9 - "
                       "voice overlay & skipped: only the first line of notes is converted\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err,
            "error in input file f.abc: tune X:3 \"The K\u00e9sh Market\", line no. 16, column 20 - "
            "syntax error - octaver cannot follow space\n");
  EXPECT_NE(r.out.find("converted 3 of 4 tunes; 1 with errors\n"), std::string::npos) << r.out;

  RunResult strict = run_morvalen({"-k", "-x", "f.abc"}, {{"f.abc", text}});
  EXPECT_EQ(strict.err.substr(0, strict.err.find(" - ")),
            "error in input file f.abc: line no. 16");
}

TEST(KeepGoing, ARunWithoutErrorsSaysSo) {
  RunResult r = run_morvalen({"-k", "f.abc:1"}, {{"f.abc", mistakes()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1),
            "converted 1 of 1 tune; 0 with errors\n");
  // Errors that are not about a tune still end the run at once.
  r = run_morvalen({"-k", "-i", "f.abc"}, {{"f.abc", mistakes()}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: file index.fmt does not exist\n");
}

TEST(Selection, EveryReferenceNumberOfAFile) {
  std::string file;
  for (int x : {10101, 10102, 20000, 32767}) {
    file +=
        "X:" + std::to_string(x) + "\nT:Tune " + std::to_string(x) + "\nK:G\nGABc|\n\n";
  }
  for (const char* selection : {"f.abc", "f.abc:10102-"}) {
    RunResult r =
        run_morvalen({"-i", selection}, {{"f.abc", file}, {"index.fmt", "X>5\n"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.files["index"], std::string(selection) == "f.abc"
                                    ? "10101\n10102\n20000\n32767\n"
                                    : "10102\n20000\n32767\n")
        << selection;
  }
}

TEST(Selection, FailedSelectionsFailTheRunAtItsEnd) {
  const std::string tune = "X:1\nT:One\nK:G\nGABc|\n";
  struct Case {
    const char* selection;
    const char* message;
  } cases[] = {
      {"nothere", "file \"nothere\" does not exist\n"},
      {"folder", "file \"folder\" is a directory\n"},
      {"/proc/self/mem", "file \"/proc/self/mem\" cannot be read\n"},
      {"f.abc:1-x", "error in input format\nabandoning file \"f.abc\"\n"},
  };
  for (const Case& c : cases) {
    RunResult r =
        run_morvalen({c.selection, "f.abc"}, {{"f.abc", tune}, {"folder/t.abc", tune}});
    EXPECT_EQ(r.status, 1) << c.selection;
    EXPECT_EQ(r.err, "") << c.selection;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.selection << r.out;
    // The other selection is still done.
    EXPECT_NE(r.files["morvalen.log"].find("f                       1    1\n"),
              std::string::npos)
        << c.selection << r.files["morvalen.log"];
  }
  // A folder that shares its name with a tune file gives way to it.
  RunResult r = run_morvalen({"f"}, {{"f.abc", tune}, {"f/t.abc", tune}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("selection: f.abc\n"), std::string::npos) << r.out;
}
