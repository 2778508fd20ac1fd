/*
 * Tests the converter's small text helpers: stripping a line's comment and trailing blanks,
 * telling field lines and comment lines apart, reading a name=value setting, taking a file's base
 * name, counting wanted bars from a format line, and turning an interval such as "^5" into a
 * transposition. Each test runs a table of inputs and names the failing input in its message.
 */
#include <gtest/gtest.h>

#include "common/error.h"
#include "converter/driver/index_output.h"
#include "converter/driver/text.h"
#include "converter/music/transpose.h"
#include "converter/tune/abc_text.h"

TEST(Strip, CutsCommentBlanksAndNewline) {
  struct Case {
    const char* in;
    const char* kept;
    const char* cut;
  } cases[] = {
      {"K:G  % in G\n", "K:G", "  % in G\n"},
      {"T:Title\n", "T:Title", "\n"},
      {"no cut", "no cut", ""},
      {"   % only a comment\n", "", "   % only a comment\n"},
      {"A B\t \n", "A B", "\t \n"},
      {"50%\n", "50", "%\n"},
  };
  for (const Case& c : cases) {
    // The comment starts as "old" so that each case shows strip replaces it, even with an empty
    // tail, rather than appending to it.
    std::string s = c.in, comment = "old";
    strip(s, comment);
    EXPECT_EQ(s, c.kept) << c.in;
    EXPECT_EQ(comment, c.cut) << c.in;
    // stripcpy must keep exactly what strip keeps.
    EXPECT_EQ(stripcpy(c.in), c.kept) << c.in;
  }
}

// Per these cases a field needs an upper-case letter and a colon; a comment line may be indented
// with blanks or tabs, but a "%" after text is not one.
TEST(LineKinds, FieldsAndComments) {
  EXPECT_EQ(is_field("W:"), 1);
  EXPECT_EQ(is_field("k:G"), 0);
  EXPECT_EQ(is_field("%:"), 0);
  EXPECT_EQ(is_field("K"), 0);
  EXPECT_EQ(is_comment("% a comment\n"), 1);
  EXPECT_EQ(is_comment(" \t% indented\n"), 1);
  EXPECT_EQ(is_comment("abc % tail\n"), 0);
  EXPECT_EQ(is_comment("no percent\n"), 0);
}

TEST(SettingValue, QuotedBareAndMissing) {
  struct Case {
    const char* text;
    const char* name;
    const char* value;
  } cases[] = {
      {"1 name=\"Tenor I\" clef=bass", "name", "Tenor I"},
      {"1 name=\"Tenor I\" clef=bass", "clef", "bass"},
      {"T nm=Tenor snm=T.", "nm", "Tenor"},
      {"T nm=Tenor snm=T.", "snm", "T."},
      {"S sname=S. clef=treble-8", "name", ""},  // sname= is not name=
      {"S clef=treble-8\tname=Sop", "name", "Sop"},
      {"A name=\"unclosed", "name", "unclosed"},
      {"B clef=", "clef", ""},
      {"B", "clef", ""},
  };
  // The name must match a whole key ("sname=" is not "name="); a quoted value runs to its closing
  // quote or the end of the text; a missing key or empty value gives "".
  for (const Case& c : cases) {
    EXPECT_EQ(setting_value(c.text, c.name), c.value) << c.text << " / " << c.name;
  }
}

// Only "/" separates directories and only a lower-case ".abc" is cut; a trailing comment and
// newline go, a leading blank stays.
TEST(StripPath, BaseNames) {
  EXPECT_EQ(strip_path("tunes/reels.abc"), "reels");
  EXPECT_EQ(strip_path("a/b/jigs"), "jigs");
  EXPECT_EQ(strip_path("dos\\dir\\file.abc"), "dos\\dir\\file");
  EXPECT_EQ(strip_path("REELS.ABC"), "REELS.ABC");
  EXPECT_EQ(strip_path("abc"), "abc");
  EXPECT_EQ(strip_path(".abc"), "");
  EXPECT_EQ(strip_path(" my tunes.abc  % the file\n"), " my tunes");
}

TEST(BarsWanted, FlagsAfterTheFirstUnescapedBar) {
  struct Case {
    const char* format;
    int nbars;
  } cases[] = {
      {"T<30 |01:40\n", 3}, {"T<30 |02:40\n", 4},    {"|1:40\n", 1},
      {"|2:40\n", 2},       {"|0:40\n", 0},          {"|:40\n", 4},
      {"T:40\n", 0},        {"\\| X<4 |01:40\n", 3}, {"|", 4},
  };
  // Digits after the first "|" not preceded by a backslash pick the count; a bare "|" gives 4, no
  // bar 0.
  for (const Case& c : cases) EXPECT_EQ(bars_wanted(c.format), c.nbars) << c.format;
}

// The tables fit transpose as a count of fifths and offset as staff steps: a second up is two
// fifths and one step, an octave no fifths and seven steps.
TEST(Interval, TableOfIntervals) {
  struct Case {
    const char* text;
    int offset, transpose;
  } cases[] = {
      {"^2", 1, 2},   {"^4", 3, -1}, {"^5", 4, 1},   {"^8", 7, 0},
      {"_2", -1, -2}, {"_4", -3, 1}, {"_5", -4, -1}, {"_8", -7, 0},
  };
  for (const Case& c : cases) {
    Transposition t = interval(c.text);
    EXPECT_EQ(t.offset, c.offset) << c.text;
    EXPECT_EQ(t.transpose, c.transpose) << c.text;
  }
  // Only seconds, fourths, fifths and octaves are in the table; every other interval, or a bare
  // sign, throws.
  for (const char* bad : {"^3", "^6", "^7", "^1", "^9", "^"}) {
    EXPECT_THROW(interval(bad), FatalError) << bad;
  }
}
