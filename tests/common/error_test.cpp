/*
 * Checks shared helpers by their results: g_error throws a FatalError with text "ERROR: ", the
 * message and a newline; lower folds capitals only; 16-bit reads wrap.
 */
#include "common/error.h"

#include <gtest/gtest.h>

#include "common/int16.h"

TEST(GError, ThrowsTheFinishedMessage) {
  try {
    g_error("no output file");
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: no output file\n");
  }
  try {
    g_error("unrecognised option %s", "-q");
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: unrecognised option -q\n");
  }
}

TEST(GError, EmptyMessageIsPrefixAndNewline) {
  try {
    g_error("%s", "");
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: \n");
  }
}

TEST(Lower, FoldsOnlyCapitals) {
  EXPECT_EQ(lower('Q'), 'q');
  EXPECT_EQ(lower('q'), 'q');
  EXPECT_EQ(lower('3'), '3');
  EXPECT_EQ(lower('-'), '-');
  EXPECT_EQ(lower('\xC4'), '\xC4');
}

// 40000 wraps to 40000 - 65536 = -25536, 65537 to 1; text with no number gives the fallback, and
// scan_int16 stops the pointer after the digits.
TEST(Int16, NumbersWrapAsSixteenBitValues) {
  EXPECT_EQ(read_int16("40000"), -25536);
  EXPECT_EQ(read_int16("  -7x"), -7);
  EXPECT_EQ(read_int16("65537"), 1);
  EXPECT_EQ(read_int16("abc", 42), 42);
  EXPECT_EQ(wrap16(32767 + 1), -32768);
  const char* p = "12,5";
  int16_t v = 0;
  ASSERT_TRUE(scan_int16(p, v));
  EXPECT_EQ(v, 12);
  EXPECT_STREQ(p, ",5");
}
