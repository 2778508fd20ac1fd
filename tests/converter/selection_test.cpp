/*
 * Checks tune selection: a SelectionState is given a ranges string for a file, then asked about
 * each tune number in turn, and its verdicts are compared with expected strings. The helper select
 * turns a run of verdicts into one character each, so a single table of ranges, tune lists and
 * expected strings covers many forms. Other tests check the occurrence counter y and njoint, which
 * persist between calls. They also check range, which reads one bound pair at a time and moves the
 * text pointer past it.
 */
#include "converter/driver/selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the selection test over the tune numbers of a file and tells which
// tunes are selected: 'S' selected, '-' skipped, 'M' malformed (and the rest
// of the file is not examined).
std::string select(const std::string& ranges, const std::vector<std::string>& numbers) {
  // The ranges are given once per file through start_file, before any tune is tested.
  SelectionState s;
  s.start_file(ranges);
  std::string verdicts;
  for (const std::string& n : numbers) {
    auto v = s.test(n.c_str());
    verdicts += v == SelectionState::SELECTED  ? 'S'
                : v == SelectionState::SKIPPED ? '-'
                                               : 'M';
    // Stopping at the first malformed verdict lets earlier tunes still be judged. For example,
    // "1-3x" over one to nine gives "SSSM": the range 1-3 is read and used before the bad text is
    // reached.
    if (v == SelectionState::MALFORMED) break;
  }
  return verdicts;
}

const std::vector<std::string> kOneToNine = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

struct Case {
  const char* ranges;
  std::vector<std::string> tunes;
  const char* expected;
};

}  // namespace

// A number after a dot picks an occurrence of that tune number. So "5.2" over two tunes numbered 5
// selects only the second, and "3.2-7.1" runs from the second 3 through the first 7.
TEST(Selection, RangesTable) {
  const Case cases[] = {
      {"1,2,10", {"1", "5", "10"}, "S-S"},
      {"5", {"5", "5"}, "SS"},
      {"5.2", {"5", "5"}, "-S"},
      {"5.1", {"5", "5"}, "S-"},
      {"5.b",
       {"5", "5", "5", "5", "5", "5", "5", "5", "5", "5", "5", "5"},
       "----------S-"},
      {"-", {"0", "1", "2"}, "-SS"},
      {"0", {"0", "1"}, "S-"},
      {"5,3", kOneToNine, "----S----"},
      {"", kOneToNine, "---------"},
      {"3-7", kOneToNine, "--SSSSS--"},
      {"3-", kOneToNine, "--SSSSSSS"},
      {"-7", kOneToNine, "SSSSSSS--"},
      {"1,4-6,9", kOneToNine, "S--SSS--S"},
      {"3.2-7.1", {"3", "3", "5", "7", "7"}, "-SSS-"},
      {"3-,7", kOneToNine, "M"},
      {"5x", kOneToNine, "M"},
      {"5.0", kOneToNine, "M"},
      {"5.A", kOneToNine, "M"},
      {",5", kOneToNine, "M"},
      {"5.10", kOneToNine, "M"},
      {"1-3x", kOneToNine, "SSSM"},
      // Open ranges and the whole file reach every reference number.
      {"3-", {"5000"}, "S"},
      {"-", {"4999", "10101", "10102", "32767"}, "SSSS"},
      {"10101-", {"4999", "10101", "32767"}, "-SS"},
      {"1-4999", {"4999", "5000"}, "S-"},
      {"-", {" 7", "x"}, "S-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(select(c.ranges, c.tunes), c.expected) << "ranges \"" << c.ranges << "\"";
  }
}

TEST(Selection, OccurrencesCountWithinEqualNumbers) {
  SelectionState s;
  s.start_file("-");
  s.test("4");
  s.test("4");
  // Two tests of "4" make y the occurrence count 2. A different number then starts y again at 1
  // and clears njoint.
  EXPECT_EQ(s.y, 2);
  s.njoint = 3;
  s.test("5");
  EXPECT_EQ(s.y, 1);
  EXPECT_EQ(s.njoint, 0);
}

TEST(Selection, RangeReadsBoundsAndAdvances) {
  int16_t first, last, yfirst, ylast;
  const char* text = "3.2-7.1,9";
  const char* p = text;
  // From "3.2-7.1,9", range reads both bounds with their occurrences and leaves p after the comma.
  // A lone "9" gives equal bounds with ylast NO_LIMIT. At the end of the text it still returns 1,
  // with both bounds NO_LIMIT.
  ASSERT_EQ(range(&first, &last, &yfirst, &ylast, &p), 1);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(yfirst, 2);
  EXPECT_EQ(last, 7);
  EXPECT_EQ(ylast, 1);
  EXPECT_STREQ(p, "9");
  ASSERT_EQ(range(&first, &last, &yfirst, &ylast, &p), 1);
  EXPECT_EQ(first, 9);
  EXPECT_EQ(last, 9);
  EXPECT_EQ(ylast, NO_LIMIT);
  ASSERT_EQ(range(&first, &last, &yfirst, &ylast, &p), 1);
  EXPECT_EQ(first, NO_LIMIT);
  EXPECT_EQ(last, NO_LIMIT);
}
