/*
 * Tests read_line on text written to a temporary file: a carriage return just before a newline is
 * dropped, a line longer than the buffer comes back in pieces, and a last line without a newline
 * is still returned.
 */
#include "common/line_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Rewinds so reading starts at the text just written, then collects each piece read_line gives
// until it returns false.
std::vector<std::string> lines_of(const std::string& text, size_t size) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  std::vector<std::string> lines;
  std::string line;
  while (read_line(f, line, size)) lines.push_back(line);
  std::fclose(f);
  return lines;
}
}  // namespace

TEST(ReadLine, DropsTheCarriageReturnBeforeANewline) {
  EXPECT_EQ(lines_of("X:1\r\nT:a\r\n\r\n", 999),
            (std::vector<std::string>{"X:1\n", "T:a\n", "\n"}));
  // A lone carriage return not followed by a newline stays in the line.
  EXPECT_EQ(lines_of("a\rb\n", 999), (std::vector<std::string>{"a\rb\n"}));
}

TEST(ReadLine, LongLinesArriveInPieces) {
  std::string text = std::string(1000, 'a') + "\n";
  auto lines = lines_of(text, 999);
  ASSERT_EQ(lines.size(), 2u);
  // With size 999 a piece holds at most 998 characters, so the two remaining a's and the newline
  // arrive as a second piece.
  EXPECT_EQ(lines[0], std::string(998, 'a'));
  EXPECT_EQ(lines[1], "aa\n");
}

TEST(ReadLine, LastLineWithoutNewline) {
  EXPECT_EQ(lines_of("a\nb", 999), (std::vector<std::string>{"a\n", "b"}));
}
