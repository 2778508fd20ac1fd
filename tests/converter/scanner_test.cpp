#include "converter/reader/scanner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::TempFile;

class ScannerTest : public testing::Test {
 protected:
  void SetUp() override { reader_test::reset_run_state(); }
  void TearDown() override { reader_test::reset_run_state(); }

  // Runs `process_abc` on `body` with `entry`; returns what it printed.
  std::string run(const std::string& body, Record* entry, int output_type, int nbars,
                  const std::string& key_comment = "") {
    TempFile file(body);
    std::string name = file.path();
    openIn(name);
    testing::internal::CaptureStdout();
    process_abc({"Title"}, 1, entry, key_comment, entry->bars, output_type, nbars);
    std::string out = testing::internal::GetCapturedStdout();
    rest_.clear();
    std::string line;
    while (getsIn(line)) rest_ += line;
    closeIn();
    return out;
  }

  std::string rest_;  // what the input held after the tune
};

TEST_F(ScannerTest, IndexOutputTakesTheOpeningBarsAndStopsAtTheBlankLine) {
  Record entry;
  entry.field('K') = "G";
  entry.field('M') = "C";
  entry.field('L') = "";
  run("M:2/4\nL:1/4\nA B|c d|e f|\nG|\n\nX:2\n", &entry, INDEX_OUTPUT, 2);
  EXPECT_EQ(entry.bars, "A B|c d|");
  EXPECT_EQ(entry.field('L'), "1/4");
  EXPECT_EQ(entry.field('M'), "2/4");
  EXPECT_EQ(rest_, "X:2\n");
  EXPECT_EQ(first_symbol(), nullptr);  // the list is released
}

TEST_F(ScannerTest, TexOutputReadsTheWholeBody) {
  Record entry;
  entry.field('K') = "G";
  entry.field('M') = "6/8";
  std::string out = run("A2B2c2d2|\n  \t\nX:2\n", &entry, TEX_OUTPUT, 0);
  EXPECT_EQ(out, "WARNING: line no. 1 - bar number 0 is too long\n");
  EXPECT_EQ(rest_, "X:2\n");
}

TEST_F(ScannerTest, TheKeyCommentFollowsTheTransposedKey) {
  std::string path =
      testing::TempDir() + "scanner_test_" + std::to_string(getpid()) + ".abc";
  ASSERT_TRUE(trans_state.Trans.open(path));
  trans_state.transpose = 2;
  trans_state.offset = 1;
  Record entry;
  entry.field('K') = "G";
  entry.field('M') = "C";
  run("GA|\n\n", &entry, TEX_OUTPUT, 0, " % in G\n");
  trans_state.Trans.close();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "K:A % in G\nAB|\n\n");
  EXPECT_EQ(trans_state.nblanks, 1);
  std::remove(path.c_str());
}

}  // namespace
