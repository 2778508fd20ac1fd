// The ABC input reads a file from a buffer of its own: line for line as the
// same text read as a text, at every length limit and line end; and every
// input it opens starts afresh, whatever was read before.
#include "converter/reader/input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(AbcInput& input) {
  std::vector<std::string> lines;
  std::string line;
  while (input.next_line(line)) lines.push_back(line);
  return lines;
}

TEST(AbcInput, AFileReadsLikeTheSameText) {
  std::mt19937 random(11);
  const std::string pieces[] = {"\n",
                                "\r\n",
                                "\r",
                                "abc",
                                std::string(997, 'x'),
                                std::string(998, 'y'),
                                std::string(996, 'z') + "\r\n",
                                std::string(997, 'w') + "\r\n",
                                std::string(70000, 'v')};
  std::string path =
      testing::TempDir() + "input_test_" + std::to_string(getpid()) + ".abc";
  for (int round = 0; round < 40; ++round) {
    std::string text;
    while (text.size() < 200000) text += pieces[random() % 9];
    if (round % 2 == 1) text += pieces[random() % 9].substr(0, 997);  // no last newline
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);

    AbcInput file;
    std::string name = path;
    Diagnostics diagnostics;
    ASSERT_TRUE(file.open(name, diagnostics));
    AbcInput same;
    same.open_text(text, path);
    EXPECT_EQ(lines_of(file), lines_of(same)) << "round " << round;
  }
  std::remove(path.c_str());
}

// A text opened after another input, whether a text or a file, read partway
// to a comment line, starts afresh: at line 0 of its own name, no line read,
// no last line, and its first line is line 1.
TEST(AbcInput, ATextOpenedAfterAnotherInputStartsAfresh) {
  const std::string before = "X:1\nT:Old\n% a comment\nabc\n";
  std::string path =
      testing::TempDir() + "input_again_" + std::to_string(getpid()) + ".abc";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(before.data(), 1, before.size(), f);
  std::fclose(f);

  for (bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "after a file" : "after a text");
    AbcInput input;
    if (from_file) {
      std::string name = path;
      Diagnostics diagnostics;
      ASSERT_TRUE(input.open(name, diagnostics));
    } else {
      input.open_text(before, "old");
    }
    std::string line;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(input.next_line(line));
    ASSERT_EQ(input.lines_read(), 3u);
    ASSERT_TRUE(input.just_comment());

    input.open_text("K:D\nDEF|\n", "new");
    EXPECT_EQ(input.position().file, "new");
    EXPECT_EQ(input.position().line, 0);
    EXPECT_EQ(input.lines_read(), 0u);
    EXPECT_EQ(input.last_line(), "");
    EXPECT_FALSE(input.just_comment());
    EXPECT_FALSE(input.read_failed());

    ASSERT_TRUE(input.next_line(line));
    EXPECT_EQ(line, "K:D\n");
    EXPECT_EQ(input.position().line, 1);
    EXPECT_EQ(input.lines_read(), 1u);
    EXPECT_EQ(input.last_line(), "K:D\n");
    ASSERT_TRUE(input.next_line(line));
    EXPECT_EQ(line, "DEF|\n");
    EXPECT_FALSE(input.next_line(line));
    EXPECT_EQ(input.lines_read(), 2u);
  }
  std::remove(path.c_str());
}

}  // namespace
