// The ABC input reads a file from a buffer of its own: line for line as the
// same text read as a text, at every length limit and line end.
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
    ASSERT_TRUE(file.open(name));
    AbcInput same;
    same.open_text(text, path);
    EXPECT_EQ(lines_of(file), lines_of(same)) << "round " << round;
  }
  std::remove(path.c_str());
}

}  // namespace
