/*
 * Checks meter reading: `set_base` turns an M: field into info1/info2 and fills the meter state
 * (bar length, max, compound flag and default note length), `set_dnl` reads an L: value, and
 * `default_length_text` names the length a meter implies. The fraction helpers are checked as
 * well. Messages go through a file-wide Diagnostics to the standard output, which `capture_stdout`
 * collects so the tests can compare them exactly.
 */
#include "converter/music/meter.h"

#include <gtest/gtest.h>

#include "converter/tune/fraction.h"

namespace {

// Runs `f` with the standard output captured.
template <typename F>
std::string capture_stdout(F f) {
  testing::internal::CaptureStdout();
  f();
  // Output is collected only for the duration of `f`.
  return testing::internal::GetCapturedStdout();
}

// Where the messages go: the standard output, as a strict run has them.
Diagnostics diagnostics;
}  // namespace

TEST(SetBase, MeterTable) {
  struct Case {
    const char* field;
    int info1, info2, bar_length, max, compound, dnl;
  } cases[] = {
      {"M:C", -4, 4, 32, 16, 0, 4},    {"M:C|", -2, 4, 32, 16, 0, 4},
      {"M:6/8", 6, 8, 24, 12, 1, 4},   {"M:2/4", 2, 4, 16, 8, 0, 2},
      {"M:3/4", 3, 4, 24, 12, 1, 4},   {"M:3/8", 3, 8, 12, 12, 1, 2},
      {"M:4/4 l", 4, 4, 32, 16, 0, 2}, {"M:4/4 s", 4, 4, 32, 16, 0, 8},
      {"M:2/4 s", 2, 4, 16, 8, 0, 4},  {"M:2/4 l", 2, 4, 16, 8, 0, 1},
      {"M: 2/4", 2, 4, 16, 16, 0, 2},  {"M:12/8", 12, 8, 48, 12, 1, 4},
      {"M:7/16", 7, 16, 14, 16, 0, 2}, {"M:1/64", 1, 64, 0, 16, 0, 2},
      {"M:3/2", 3, 2, 48, 8, 1, 4},
  };
  // Lengths are in 1/32 units: bar_length is 32 × n / d, so 3/4 gives 24 and 1/64 truncates to 0.
  // dnl 4 means 1/8, and " l" or " s" after the meter halves or doubles it, as 4/4 gives 2 or 8. C
  // and C| read as -4/4 and -2/4, and compound is 1 here exactly for the numerators 3, 6 and 12.
  for (const Case& c : cases) {
    Field f;
    f.string = c.field;
    MeterState meter_state;
    std::string out = capture_stdout([&] { set_base(&f, meter_state, diagnostics); });
    EXPECT_EQ(out, "") << c.field;
    EXPECT_EQ(f.info1, c.info1) << c.field;
    EXPECT_EQ(f.info2, c.info2) << c.field;
    EXPECT_EQ(meter_state.bar_length, c.bar_length) << c.field;
    EXPECT_EQ(meter_state.max, c.max) << c.field;
    EXPECT_EQ(meter_state.compound_time, c.compound) << c.field;
    EXPECT_EQ(meter_state.dnl, c.dnl) << c.field;
  }
}

TEST(SetBase, UnrecognisedMeterKeepsTheBarLength) {
  // A leading space before C is rejected, although " 2/4" in the table is accepted.
  for (const char* text : {"M:none", "M:", "M:0/4", "M:101/4", "M: C"}) {
    MeterState meter_state;
    Field known;
    known.string = "M:3/4";
    // Each round first reads 3/4, so the checks show the previous bar length of 24 surviving an
    // unrecognised meter, while the field falls back to -4/4 and the compound flag is cleared.
    set_base(&known, meter_state, diagnostics);
    Field f;
    f.string = text;
    std::string out = capture_stdout([&] { set_base(&f, meter_state, diagnostics); });
    EXPECT_EQ(out, "meter not recognised\n") << text;
    EXPECT_EQ(f.info1, -4) << text;
    EXPECT_EQ(f.info2, 4) << text;
    EXPECT_EQ(meter_state.bar_length, 24) << text;
    EXPECT_EQ(meter_state.compound_time, 0) << text;
  }
}

TEST(SetDnl, LengthTable) {
  struct Case {
    const char* text;
    int dnl;
    const char* out;
  } cases[] = {
      {"1/16", 2, ""},
      {" 1/8", 4, ""},
      {"1/4", 8, ""},
      {"1/32", 1, ""},
      {"1/1", 4, "default note length not recognised\n"},
      {"1/2", 4, "default note length not recognised\n"},
      {"1/64", 4, "default note length not recognised\n"},
  };
  // Accepted lengths run from 1/32 (dnl 1) to 1/4 (dnl 8); others print the message and leave dnl
  // at its default of 4.
  for (const Case& c : cases) {
    MeterState meter_state;
    std::string out = capture_stdout([&] { set_dnl(c.text, meter_state, diagnostics); });
    EXPECT_EQ(meter_state.dnl, c.dnl) << c.text;
    EXPECT_EQ(out, c.out) << c.text;
  }
}

TEST(DefaultLengthText, IsTheLengthTheMeterImplies) {
  struct Case {
    const char* meter;
    const char* length;
  } cases[] = {{"2/4", "1/16"}, {"C", "1/8"}, {"6/8", "1/8"}, {"3/4 s", "1/4"}};
  for (const Case& c : cases) {
    MeterState meter_state;
    // The meter text is the same as an M: value without its prefix, " s" included: "3/4 s" gives
    // 1/4.
    EXPECT_EQ(default_length_text(c.meter, meter_state, diagnostics), c.length) << c.meter;
  }
}

TEST(Fractions, AddAndReduce) {
  frac a{1, 2};
  frac ans = add_frac(a, frac{1, 2});
  EXPECT_EQ(ans.n, 1);
  EXPECT_EQ(ans.d, 1);
  ans = add_frac(frac{1, 3}, frac{1, 6});
  EXPECT_EQ(ans.n, 1);
  EXPECT_EQ(ans.d, 2);
  ans = add_frac(frac{0, 1}, frac{4, 1});
  EXPECT_EQ(ans.n, 4);
  EXPECT_EQ(ans.d, 1);
  // The same fraction is passed as both arguments and as the target of the result.
  a = add_frac(a, a);
  EXPECT_EQ(a.n, 1);
  EXPECT_EQ(a.d, 1);
  EXPECT_EQ(hcf(2, 4), 2);
  EXPECT_EQ(hcf(3, 3), 3);
  EXPECT_EQ(hcf(38, 19), 1);
  EXPECT_EQ(hcf(0, 5), 1);
}
