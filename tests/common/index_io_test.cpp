#include "common/index_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/index_format.h"

namespace {

Record record(const std::vector<std::pair<char, std::string>>& texts) {
  Record entry;
  for (const auto& [letter, text] : texts) {
    if (letter == '|') {
      entry.bars = text;
    } else {
      entry.field(letter) = text;
    }
  }
  return entry;
}

// The text a RecordWriter writes for each of `entries`.
std::string put(const std::string& format, const std::vector<Record>& entries,
                TextMode mode = TextMode::kBytes) {
  RecordWriter writer(format, mode);
  std::string text;
  for (const Record& entry : entries) writer.put(text, entry);
  return text;
}

// The records a RecordReader reads from `text`.
std::vector<Record> get(const std::string& format, const std::string& text,
                        TextMode mode = TextMode::kBytes) {
  std::vector<Record> entries;
  RecordView view;
  RecordReader reader(format, mode);
  size_t pos = 0;
  while (reader.get(text, pos, view)) {
    Record entry;
    for (char letter : FIELD_LETTERS) entry.field(letter) = view.field(letter);
    entry.bars = view.bars;
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace

TEST(PutRecord, LaysOutEachMarker) {
  struct Case {
    const char* format;
    Record entry;
    const char* text;
  } cases[] = {
      {"T<8\n", record({{'T', "Reel"}}), "Reel    \n"},
      {"T<8\n", record({{'T', "Reel of Tulloch"}}), "Reel of \n"},
      {"X>4\n", record({{'X', "12"}}), "  12\n"},
      {"X>4\n", record({{'X', "12345"}}), "1234\n"},
      {"K:10\n", record({{'K', "G mixolydian"}}), "G mixolydian\n"},
      {"T<4/X>3/K:5\n", record({}), "    /   /\n"},
      {"T<20 X>4\n", record({{'T', "Reel"}, {'X', "7"}}), "Reel                    7\n"},
      {"\\X: X>2 \\\\ \\T\n", record({{'X', "5"}, {'T', "no"}}), "X:  5 \\ T\n"},
      {"|02<6 |1:9\n", record({{'|', "ABcd"}}), "ABcd   ABcd\n"},
      {"r=R<3 c=C>3\n", record({{'R', "reel"}, {'C', "me"}}), "r=ree c= me\n"},
      {"T<2 T<5\n", record({{'T', "Reel"}}), "Re Reel \n"},
  };
  for (const Case& c : cases) EXPECT_EQ(put(c.format, {c.entry}), c.text) << c.format;
}

TEST(GetRecord, ReadsEachMarkerBack) {
  struct Case {
    const char* format;
    const char* text;
    char letter;
    const char* field;
  } cases[] = {
      {"T<8\n", "Reel    \n", 'T', "Reel"},
      {"T<8\n", "  Reel  \n", 'T', "  Reel"},
      {"X>4\n", "  12\n", 'X', "12"},
      {"X>4\n", "12  \n", 'X', "12  "},
      // ':' reads the rest of the line whole, as it was written.
      {"K:10\n", "G mixolydian\n", 'K', "G mixolydian"},
      {"X>3 K:6\n", " 12 EDorian\n", 'K', "EDorian"},
      {"K:10\n", "G\n", 'K', "G"},
      {"T<20 X>4\n", "Reel                #  12\n", 'X', "12"},
      {"T<20 X>4\n", "Reel                #  12\n", 'T', "Reel"},
      {"\\X X>2\n", "Q 42\n", 'X', "42"},
      {"|01<8 X>2\n", "abc      7\n", 'X', "7"},
      {"|01<8 X>2\n", "abc      7\n", '|', "abc"},
      // Lines shorter than their format: the missing columns read as nothing.
      {"T<8 X>4\n", "Reel\n", 'X', ""},
      {"T<8 X>4\n", "Reel\n", 'T', "Reel"},
      {"T<8 K:4\n", "\n", 'K', ""},
      // A repeated letter ends with the text of its last occurrence.
      {"T<2 T<5\n", "Re Reel \n", 'T', "Reel"},
      // CR LF line ends read as LF.
      {"T:20\n", "Reel\r\n", 'T', "Reel"},
      {"X>4\n", "  12\r\n", 'X', "12"},
  };
  for (const Case& c : cases) {
    std::vector<Record> entries = get(c.format, c.text);
    ASSERT_EQ(entries.size(), 1u) << c.format << c.text;
    const Record& e = entries[0];
    EXPECT_EQ(c.letter == '|' ? e.bars : e.field(c.letter), c.field)
        << c.format << c.text;
  }
}

TEST(GetRecord, EndsAtTheStartOfAnyLineOfARecord) {
  const std::string format = "T<30\n|2:200\n";
  EXPECT_EQ(get(format, "").size(), 0u);
  std::vector<Record> entries = get(format, "Reel\nABc|\nJig\n");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].field('T'), "Reel");
  EXPECT_EQ(entries[0].bars, "ABc|");
  // A last line without its newline still counts.
  EXPECT_EQ(get(format, "Reel\nABc|\nJig\nde|").size(), 2u);
}

TEST(RecordText, ReadsBackFieldByField) {
  // Every marker, flags, escapes, literal text, three lines, the last
  // ended by an escaped newline, and records that fill their widths.
  const std::string format =
      "X>5 \\T: T<24 \\| J<3\n"
      "\\\\ F<10 K>12 R:20\n"
      "C<8|02<4 |2:60\\\n";
  std::vector<Record> entries = {
      record({{'X', "1"},
              {'T', "Reel of Tulloch, The"},
              {'J', ".1"},
              {'F', "reels"},
              {'K', "G"},
              {'R', "reel"},
              {'C', "Trad."},
              {'|', "AB|cd"}}),
      record({{'X', "-3276"},
              {'T',
               "Ca\xc3\xa7"
               "a"},
              {'F', "0123456789"},
              {'K', "A mixolydian"},
              {'R', "12345678901234567890"},
              {'C', "12345678"},
              {'|', "|:GABc dedB|"}}),
      record({}),
  };
  std::string text = put(format, entries);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            "    1 T: Reel of Tulloch, The     | .1 \n");
  std::vector<Record> back = get(format, text);
  ASSERT_EQ(back.size(), entries.size());
  for (size_t k = 0; k < entries.size(); ++k) {
    for (char letter : FIELD_LETTERS) {
      EXPECT_EQ(back[k].field(letter), entries[k].field(letter)) << k << letter;
    }
    EXPECT_EQ(back[k].bars, entries[k].bars) << k;  // from its last, wider field
  }
  EXPECT_EQ(put(format, back), text);
}

TEST(RecordText, LongLinesAndWideFieldsReadBackWhole) {
  // Lines far beyond 998 characters and a right-aligned field beyond 98.
  const std::string format = "X>150 T<1200 K:3000\n";
  Record entry = record({{'X', std::string(120, '7')},
                         {'T', std::string(1100, 't')},
                         {'K', std::string(2500, 'k')}});
  std::string text = put(format, {entry});
  EXPECT_EQ(text.size(), 150u + 1200 + 2500 + 3);
  std::vector<Record> back = get(format, text);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].field('X'), entry.field('X'));
  EXPECT_EQ(back[0].field('T'), entry.field('T'));
  EXPECT_EQ(back[0].field('K'), entry.field('K'));
}

TEST(RecordText, EscapedNewlineEndsTheLineBothWays) {
  const std::string format = "T<5\\\nX>3\n";
  std::string text = put(format, {record({{'T', "Jig"}, {'X', "4"}})});
  EXPECT_EQ(text, "Jig  \n  4\n");
  std::vector<Record> back = get(format, text + text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].field('T'), "Jig");
  EXPECT_EQ(back[1].field('X'), "4");
}

TEST(StrPut, MovesPastTheSpecifierAndTheText) {
  std::string line = "ab";
  size_t f = 2, i = 2;
  str_put("Reel", "X:T<12 K:1\n", f, line, i);
  EXPECT_EQ(line, "abReel        ");
  EXPECT_EQ(f, 6u);
  EXPECT_EQ(i, 14u);
  f = 2;
  i = 2;
  std::string title(str_get("X:T<12 K:1\n", f, line + "\n", i));
  EXPECT_EQ(title, "Reel");
  EXPECT_EQ(f, 6u);
  EXPECT_EQ(i, 14u);
}

// Under the utf8 setting a width counts characters: a field is cut between
// characters and filled with a blank for each character it lacks, so the
// columns after an accented text stay in place; a byte that is not UTF-8
// counts as one. Without it the same records keep their widths in bytes.
TEST(RecordText, Utf8WidthsCountCharacters) {
  struct Case {
    const char* format;
    Record entry;
    const char* utf8;   // written with widths in characters
    const char* bytes;  // written with widths in bytes
  } cases[] = {
      {"T<6 X>3\n", record({{'T', "\xc3\x84rlig"}, {'X', "12"}}),  // Ärlig
       "\xc3\x84rlig   12\n", "\xc3\x84rlig  12\n"},
      {"T<4\n", record({{'T', "\xc3\x85ngstr\xc3\xb6m"}}),  // Ångström
       "\xc3\x85ngs\n", "\xc3\x85ng\n"},
      // Never cut inside a character.
      {"T<2\n", record({{'T', "a\xc3\xa9z"}}), "a\xc3\xa9\n", "a\xc3\n"},
      {"T<2\n", record({{'T', "\xf0\x9d\x84\x9exy"}}),  // a character of 4 bytes
       "\xf0\x9d\x84\x9ex\n", "\xf0\x9d\n"},
      {"X>3\n", record({{'X', "\xc3\x96"}}), "  \xc3\x96\n", " \xc3\x96\n"},
      {"X>2\n", record({{'X', "\xc3\x85\xc3\x84\xc3\x96"}}), "\xc3\x85\xc3\x84\n",
       "\xc3\x85\n"},
      // A stray byte, a sequence cut short and a lead byte before ASCII
      // count one character a byte, and pass through.
      {"T<4\n",
       record({{'T',
                "\xff"
                "ab"}}),
       "\xff"
       "ab \n",
       "\xff"
       "ab \n"},
      {"T<4\n", record({{'T', "a\xe2\x82"}}), "a\xe2\x82 \n", "a\xe2\x82 \n"},
      {"T<3/\n", record({{'T', "\xc3z"}}), "\xc3z /\n", "\xc3z /\n"},
      {"K:2\n", record({{'K', "R\xc3\xa9 mineur"}}), "R\xc3\xa9 mineur\n",
       "R\xc3\xa9 mineur\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string written = put(c.format, {c.entry}, TextMode::kUtf8);
    EXPECT_EQ(written, c.utf8);
    EXPECT_EQ(put(c.format, {c.entry}), c.bytes);
    // Read back by characters, the record is written again the same.
    EXPECT_EQ(put(c.format, get(c.format, written, TextMode::kUtf8), TextMode::kUtf8),
              written);
  }
  // The column after the accented title is read where it was written,
  // and a line that lost its trailing blanks reads as before.
  const char format[] = "T<6 X>3 K:2\n";
  std::vector<Record> back = get(format,
                                 "\xc3\x84rlig   12 G\n"
                                 "\xc3\x85\n",
                                 TextMode::kUtf8);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].field('T'), "\xc3\x84rlig");
  EXPECT_EQ(back[0].field('X'), "12");
  EXPECT_EQ(back[0].field('K'), "G");
  EXPECT_EQ(back[1].field('T'), "\xc3\x85");
  EXPECT_EQ(back[1].field('X'), "");
}
