// Input that once lost a user's work without a word: each case is read as
// the same input without its flaw would be.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tests/e2e/harness.h"

namespace {

const char kTwoTunes[] = "X:1\nT:First\nM:4/4\nK:G\nABcd|\n\nX:2\nT:Second\nK:D\ndefg|\n";
const char kByteOrderMark[] = "\xEF\xBB\xBF";

// A byte-order mark before the first X: line hides no tune: every output
// is what the file without it gives, under TeX, the index and the
// transposed copy alike.
TEST(BadInput, AByteOrderMarkAtTheStartIsPassedOver) {
  const Files fmt{{"index.fmt", "T<20 X>3\\n\n"}};
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"-x"}, {"-i"}, {"-t:^2"}}) {
    Files plain = fmt, marked = fmt;
    plain["tunes.abc"] = kTwoTunes;
    marked["tunes.abc"] = std::string(kByteOrderMark) + kTwoTunes;
    std::vector<std::string> args = options;
    args.push_back("tunes.abc");
    RunResult expected = run_morvalen(args, plain);
    RunResult got = run_morvalen(args, marked);
    EXPECT_EQ(got.status, 0) << options[0];
    EXPECT_EQ(got.out, expected.out) << options[0];
    EXPECT_EQ(got.err, expected.err) << options[0];
    got.files.erase("tunes.abc");
    expected.files.erase("tunes.abc");
    EXPECT_EQ(got.files, expected.files) << options[0];
    EXPECT_NE(got.out.find(" processing \"tunes   1 First\"\n"), std::string::npos)
        << got.out;
  }
  // Only at the start: a mark later in the file is text of its line.
  RunResult r = run_morvalen(
      {"-x", "tunes.abc"}, {{"tunes.abc", std::string("X:1\nT:A\nK:C\nC|\n\n") + kByteOrderMark +
                                 "X:2\nT:B\nK:C\nD|\n"}});
  EXPECT_EQ(r.files["morvalen.log"].find("tunes                   1    1\n"), 0u)
      << r.files["morvalen.log"];
}

// An output that is the same file as an input, by whatever name, is refused
// before anything is written: the input is left as it was, and no other
// output is made.
TEST(BadInput, AnOutputThatIsAnInputIsRefused) {
  const std::string tunes = kTwoTunes;
  struct Case {
    std::vector<std::string> args;
    const char* input;   // the file that must stay as it was
    const char* output;  // the output the message names
  };
  const Case cases[] = {
      {{"-t:^2", "transpose.abc"}, "transpose.abc", "transpose.abc"},
      {{"-t:^2", "transpose"}, "transpose.abc", "transpose.abc"},  // ".abc" added
      {{"-x", "-o", "tunes.abc", "tunes.abc"}, "tunes.abc", "tunes.abc"},
      {{"-x", "-o", "tunes.abc", "other.abc", "./tunes.abc:2"}, "tunes.abc", "tunes.abc"},
      {{"-i", "-o", "tunes.abc", "tunes"}, "tunes.abc", "tunes.abc"},
      {{"music.tex"}, "music.tex", "music.tex"},
      {{"-k", "morvalen.log"}, "morvalen.log", "morvalen.log"},
  };
  for (const Case& c : cases) {
    Files files{{"other.abc", tunes}, {"index.fmt", "T<20\n"}};
    files[c.input] = tunes;
    RunResult r = run_morvalen(c.args, files);
    EXPECT_EQ(r.status, 1) << c.args.back();
    EXPECT_EQ(r.err, std::string("ERROR: output file ") + c.output + " is also an input\n")
        << c.args.back();
    EXPECT_EQ(r.files, files) << c.args.back();
  }
  // The standard input, when it is an output file.
  const std::string dir = make_temp_dir("same_file");
  write_file(dir + "/transpose.abc", tunes);
  const int status = std::system(("cd '" + dir + "' && " + MORVALEN_PATH +
                                  " -t:^2 - <transpose.abc >/dev/null 2>err.txt")
                                     .c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_EQ(read_file(dir + "/transpose.abc"), tunes);
  EXPECT_EQ(read_file(dir + "/err.txt"), "ERROR: output file transpose.abc is also an input\n");
  std::system(("rm -rf '" + dir + "'").c_str());

  // A selection typed at the prompt is refused as it is named; what the run
  // wrote before stays.
  RunResult r = run_morvalen({"-t:^2"}, {{"a.abc", tunes}}, std::string("a.abc\ntranspose.abc\n"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: output file transpose.abc is also an input\n");
  EXPECT_NE(r.files["transpose.abc"].find("T:Second"), std::string::npos);

  // Outputs that are not inputs run as before, a same-named file in another
  // folder among them.
  r = run_morvalen({"-x", "-o", "out/tunes.abc", "tunes.abc"},
                   {{"tunes.abc", tunes}, {"out/tunes.abc", ""}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["tunes.abc"], tunes);
}

// A -t form is read whole: the forms the manual page gives run, and any
// other text after "-t" is refused before anything is written, where a
// number once wrapped or trailing text was passed over.
TEST(BadInput, TranspositionFormsAreCheckedWhole) {
  const Files tune{{"a.abc", "X:1\nT:A\nK:C\nCDEF|\n"}};
  for (const char* form : {"-t:^2", "-t:_8", "-t:^4", "-t:_5", "-t:3:1", "-t:0:14", "-t:-7:-7",
                           "-t:+2:-1", "-t:0:0", "-t:-7"}) {
    RunResult r = run_morvalen({form, "a.abc"}, tune);
    EXPECT_EQ(r.status, 0) << form;
    EXPECT_EQ(r.err, "") << form;
    EXPECT_EQ(r.files.count("transpose.abc"), 1u) << form;
  }
  for (const char* form : {"-t:", "-t:a:b", "-t:1:x", "-t:^2junk", "-t:65538:1", "-t:3x",
                           "-t:^", "-t:^10", "-t:1:2:3", "-tfoo", "-t:15:0", "-t: 2:1",
                           "-t:2:", "-t::1", "-t:^+2"}) {
    RunResult r = run_morvalen({form, "a.abc"}, tune);
    EXPECT_EQ(r.status, 1) << form;
    EXPECT_EQ(r.err, "ERROR: transpose interval not recognised\n") << form;
    EXPECT_EQ(r.files.count("transpose.abc"), 0u) << form;
  }
}

// Every line is read whole, however long: the tail of a long comment is no
// music, a long title is one title, the lines after a long one keep their
// numbers, and a long settings line is one line.
TEST(BadInput, LongLinesAreReadWhole) {
  const std::string comment = "%" + std::string(997, 'x') + "GFED|\n";
  const std::string head = "X:1\nT:A\nM:4/4\nL:1/8\nK:C\n";
  for (const char* option : {"-x", "-t:^2"}) {
    RunResult plain = run_morvalen({option, "a.abc"}, {{"a.abc", head + "CDEF GABc|\n"}});
    RunResult got =
        run_morvalen({option, "a.abc"}, {{"a.abc", head + comment + "CDEF GABc|\n"}});
    EXPECT_EQ(got.status, 0) << option << got.err;
    EXPECT_EQ(got.files["music.tex"], plain.files["music.tex"]) << option;
  }
  // The transposed copy keeps the comment as it stands.
  RunResult t = run_morvalen({"-t:^2", "a.abc"}, {{"a.abc", head + comment + "CDEF GABc|\n"}});
  EXPECT_NE(t.files["transpose.abc"].find(comment), std::string::npos) << t.files["transpose.abc"];

  // A title of 3,000 characters is the tune's title, whole; the error two
  // lines further on names its own line.
  const std::string title(3000, 't');
  RunResult r = run_morvalen({"-x", "a.abc"},
                             {{"a.abc", "X:1\nT:" + title + "\nK:C\nCDEF|\n\nX:2\nT:B\nK:C\nA#\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error in input file a.abc: line no. 9 - unrecognised symbol\n");
  EXPECT_NE(r.files["music.tex"].find(title), std::string::npos);
  EXPECT_EQ(r.files["music.tex"].find(title.substr(0, 998) + "\n"), std::string::npos);

  // A settings keyword followed by 300 blanks is still that keyword.
  r = run_morvalen({"a.abc"}, {{"a.abc", head + "CDEF GABc|\n"},
                               {"settings", "autobeam" + std::string(300, ' ') + "\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
}

// Line numbers and the log's counts go on past 32,767, as long files and
// large runs need, where they once turned negative.
TEST(BadInput, LineNumbersAndLogCountsDoNotWrap) {
  std::string comments;
  for (int i = 0; i < 40000; ++i) comments += "%\n";
  RunResult r = run_morvalen({"-x", "big.abc"},
                             {{"big.abc", comments + "X:1\nT:A\nK:C\nA#\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error in input file big.abc: line no. 40004 - unrecognised symbol\n");

  // Numbers repeat after 30,000 (a whole file takes every number, in any
  // order).
  std::string tunes;
  for (int i = 0; i < 33000; ++i) tunes += "X:" + std::to_string(i % 30000 + 1) + "\nT:a\nK:C\n\n";
  r = run_morvalen({"-i", "many.abc"}, {{"many.abc", tunes}, {"index.fmt", "T<1\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["morvalen.log"],
            "many                 33000 33000\n"
            "Total                33000 33000\n");
}

// Runs `command` with sh in a fresh folder holding `files`; returns its
// exit status and leaves the folder's files in `after`.
int run_in_shell(const std::string& command, const Files& files, Files& after) {
  const std::string dir = make_temp_dir("streams");
  for (const auto& [name, text] : files) write_file(dir + "/" + name, text);
  const int status = std::system(("cd '" + dir + "' && " + command).c_str());
  for (const char* name : {"music.tex", "morvalen.log", "index", "out.txt"}) {
    const std::string text = read_file(dir + "/" + name);
    if (!text.empty()) after[name] = text;
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A closed standard stream is never taken by a file the program opens,
// and output that cannot be written is a failure, not a success.
TEST(BadInput, ClosedAndFullStandardStreams) {
  const std::string morvalen = MORVALEN_PATH;
  const Files tune{{"a.abc", "X:1\nT:A\nK:C\nCDEF|\n"}};
  Files after;
  // Standard output closed: the progress lines go nowhere, not into the log.
  EXPECT_EQ(run_in_shell(morvalen + " -x a.abc >&-", tune, after), 0);
  EXPECT_EQ(after["morvalen.log"],
            "a                       1    1\n"
            "Total                   1    1\n");
  // Standard output and error closed: an error message does not become
  // the first line of the TeX output.
  after.clear();
  Files two = tune;
  two["bad.abc"] = "X:2\nT:B\nK:C\nA#\n";
  EXPECT_EQ(run_in_shell(morvalen + " -k -x a.abc bad.abc >&- 2>&-", two, after), 1);
  EXPECT_EQ(after["music.tex"].find("\\def\\abcmusix{Y}\n"), 0u) << after["music.tex"];
  // Standard output on a full device: the run fails and says why.
  after.clear();
  EXPECT_EQ(run_in_shell(morvalen + " -x a.abc >/dev/full 2>out.txt", tune, after), 1);
  EXPECT_EQ(after["out.txt"], "ERROR: cannot write to standard output\n");
  after.clear();
  EXPECT_EQ(run_in_shell(std::string(TESSALY_PATH) + " --help >/dev/full 2>out.txt", {}, after),
            1);
  EXPECT_EQ(after["out.txt"], "ERROR: cannot write to standard output\n");
}

}  // namespace
