/*
 * Tests how the reader numbers bars and warns about their length, which bar line kinds it records,
 * how endings alter bar lines, and which bar errors it reports. Each test reads a tune body
 * through the fixture's read_body, then inspects the BAR symbols, the warnings captured in r.out,
 * or the error message.
 */
#include "converter/reader/bars_lines.h"

#include <gtest/gtest.h>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;

class BarsLinesTest : public reader_test::ReaderTest {};

// The bar numbers of the BAR symbols, symbol 0 first.
std::vector<int> bar_numbers(const reader_test::ReadResult& r) {
  std::vector<int> v;
  for (Symbol* s : r.symbols) {
    if (s->type == BAR) v.push_back(s->u.bar.bar_no);
  }
  return v;
}

// Each case names the expected bar_no of every BAR symbol in order and the exact warning text. A
// full bar such as A2B2c2d2 is numbered 1, while a shorter opening segment such as G is numbered
// 0. A bar closed by a repeat restarts the count at 0 with no warning.
TEST_F(BarsLinesTest, NumberingAndWarnings) {
  struct Case {
    const char* body;
    std::vector<int> numbers;
    const char* warnings;
  } cases[] = {
      {"A2B2c2d2|\n", {1, 2}, ""},
      {"G|A2B2c2d2|\n", {0, 1, 2}, ""},
      {"G|A2B2c2|\n", {0, 1, 2}, "WARNING: line no. 1 - bar number 1 is too short\n"},
      {"G|A2B2c2:|\n", {0, 1, 0}, ""},
      {"A2B2c2d2e2|\n", {0, 1}, "WARNING: line no. 1 - bar number 0 is too long\n"},
      {"G|A8|B8c|\n", {0, 1, 2, 3}, "WARNING: line no. 1 - bar number 2 is too long\n"},
      // After the second ending the full bar d8 is an opening segment again, so
      // the bar line before it is renumbered 1.
      {"G|A8|B2|1c8:|2d8|]\n",
       {0, 1, 2, 3, 1, 0},
       "WARNING: line no. 1 - bar number 2 is too short\n"},
      {"A8|B8||c4|d8|\n", {1, 2, 0, 1, 2}, ""},
      // A is completed when B is created, so it counts on the second line.
      {"A4\nB4|c8|\n", {1, 2, 3}, ""},
  };
  for (const Case& c : cases) {
    // The extra newline leaves an empty line after the body, which ends the piece.
    auto r = read_body(std::string(c.body) + "\n");
    ASSERT_EQ(r.error, "") << c.body;
    EXPECT_EQ(bar_numbers(r), c.numbers) << c.body;
    EXPECT_EQ(r.out, c.warnings) << c.body;
  }
}

TEST_F(BarsLinesTest, SeveralStavesAreNotMeasured) {
  // With more than one stave declared in K:, every bar keeps number 0, and the too-long first bar
  // draws no warning.
  auto r = read_body("A2B2c2d2e2|A|\n\n", Header{.K = "C 1&1"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(bar_numbers(r), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(r.out, "");
}

// Each body must fail. An ending may not follow a start repeat, and a bare bar line may not carry
// a second or multi-digit ending. In the first case the tuplet's fractional lengths give a bar
// length that is not whole.
TEST_F(BarsLinesTest, BarErrors) {
  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {"G|(3:2:2ab|", "non-integer bar length"},
      {"|:[1A|", "repeat inappropriate for bar type"},
      {"|[2A|", "repeat inappropriate for bar type"},
      {"|[12A|", "repeat inappropriate for bar type"},
      {"z:B|", ""},
  };
  for (const Case& c : cases) {
    auto r = read_body(std::string(c.body) + "\n\n");
    ASSERT_NE(r.error, "") << c.body;
    EXPECT_EQ(message_of(r.error), c.message) << c.body;
  }
}

// An ending written at the start of the next line turns the bar line before it into FIRST_ENDING
// or SECOND_ENDING. The same tune with the endings written inline yields the same number of
// symbols.
TEST_F(BarsLinesTest, EndingsChangeTheBarLineBeforeThem) {
  auto r = read_body("A8|\n[1B8:|\n[2c8|]\n\n");
  ASSERT_EQ(r.error, "");
  std::vector<int> types;
  for (Symbol* s : r.symbols) {
    if (s->type == BAR) types.push_back(s->u.bar.type);
  }
  EXPECT_EQ(types,
            (std::vector<int>{SINGLE_BAR, FIRST_ENDING, SECOND_ENDING, THIN_THICK_BAR}));
  auto direct = read_body("A8|1B8:|2c8|]\n\n");
  ASSERT_EQ(direct.error, "");
  EXPECT_EQ(direct.count, r.count);
}

TEST_F(BarsLinesTest, BarLineKinds) {
  auto r = read_body("|A||B[|c|]d::e|:f:|g:|2a\n\n");
  ASSERT_EQ(r.error, "");
  std::vector<int> types;
  for (Symbol* s : r.symbols) {
    if (s->type == BAR) types.push_back(s->u.bar.type);
  }
  EXPECT_EQ(types, (std::vector<int>{SINGLE_BAR, SINGLE_BAR, DOUBLE_BAR, THICK_THIN_BAR,
                                     THIN_THICK_BAR, DOUBLE_REPEAT, START_REPEAT,
                                     END_REPEAT, SECOND_ENDING}));
}

TEST_F(BarsLinesTest, LineEnds) {
  auto r = read_body("A B|\\\nc d|  % end\n%whole comment\ne\n\n");
  ASSERT_EQ(r.error, "");
  // "|" ending the first line continues; the second line's bar line ends a
  // score line; the whole-line comment adds nothing; e ends the piece.
  ASSERT_EQ(r.count, 8);
  EXPECT_EQ(r.symbols[3]->newline, 0);
  EXPECT_EQ(r.symbols[6]->newline, END_OF_LINE);
  EXPECT_EQ(r.symbols[7]->newline, END_OF_PIECE);

  // With justification on, the bar line that ends a score line and the note before the trailing *
  // both get justify 1.
  settings.justification = 1;
  r = read_body("A B|\nc*\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.symbols[3]->justify, 1);
  EXPECT_EQ(r.symbols[4]->justify, 1);
}

}  // namespace
