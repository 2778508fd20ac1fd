// Input that once lost a user's work without a word: each case is read as
// the same input without its flaw would be.
#include <gtest/gtest.h>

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

}  // namespace
