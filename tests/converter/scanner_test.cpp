#include "converter/reader/scanner.h"

#include <gtest/gtest.h>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;

class ScannerTest : public reader_test::ReaderTest {};

TEST_F(ScannerTest, IndexOutputTakesTheOpeningBarsAndStopsAtTheBlankLine) {
  auto r = read_body("M:2/4\nL:1/4\nA B|c d|e f|\nG|\n\nX:2\n",
                     Header{.K = "G", .M = "C", .L = ""}, OutputKind::kIndex, 2);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.bars, "A B|c d|");
  EXPECT_EQ(r.index_length, "1/4");
  EXPECT_EQ(r.index_meter, "2/4");
  EXPECT_EQ(r.rest, "X:2\n");
}

TEST_F(ScannerTest, TexOutputReadsTheWholeBody) {
  auto r = read_body("A2B2c2d2|\n  \t\nX:2\n", Header{.K = "G", .M = "6/8"});
  EXPECT_EQ(r.out, "WARNING: line no. 1 - bar number 0 is too long\n");
  EXPECT_EQ(r.rest, "X:2\n");
}

TEST_F(ScannerTest, TheKeyCommentFollowsTheTransposedKey) {
  transposition.transpose = 2;
  transposition.offset = 1;
  auto r =
      read_body("GA|\n\n", Header{.K = "G", .M = "C"}, OutputKind::kTex, 0, " % in G\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(transposed.text(), "K:A % in G\nAB|\n\n");
  EXPECT_EQ(transposed.nblanks, 1);
}

}  // namespace
