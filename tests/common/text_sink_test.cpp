// The lines a TextSink counts: what was appended and kept, whether it went
// to the file in blocks or still waits, less what a withdrawn part held.
#include "common/text_sink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(TextSinkLines, CountsLineEndsKeptAndForgetsAWithdrawnPart) {
  TextSink sink;
  sink.count_lines();
  EXPECT_EQ(sink.lines(), 0u);
  sink.append("one\ntwo\n");
  sink.append('x');  // a line begun counts once it ends
  EXPECT_EQ(sink.lines(), 2u);
  sink.mark();
  sink.append("\nthree\nfour\n");
  EXPECT_EQ(sink.lines(), 5u);  // the marked part counts while it stands
  sink.withdraw();
  EXPECT_EQ(sink.lines(), 2u);
  sink.mark();
  sink.append("five\n");
  sink.keep();
  sink.append("six\n");
  EXPECT_EQ(sink.lines(), 4u);
  EXPECT_EQ(sink.text(), "one\ntwo\nxfive\nsix\n");
}

TEST(TextSinkLines, LinesHandedToTheFileStayCounted) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("text_sink_lines_" + std::to_string(getpid()) + ".txt"))
                               .string();
  TextSink sink;
  sink.count_lines();
  ASSERT_TRUE(sink.open(path));
  // Far more than a block: the early lines leave the buffer for the file.
  const std::string line(99, 'a');
  for (int i = 0; i < 10000; ++i) sink.append(line + "\n");
  EXPECT_EQ(sink.lines(), 10000u);
  sink.mark();
  for (int i = 0; i < 5000; ++i) sink.append(line + "\n");
  EXPECT_EQ(sink.lines(), 15000u);
  sink.withdraw();
  EXPECT_EQ(sink.lines(), 10000u);
  sink.append("end\n");
  EXPECT_EQ(sink.lines(), 10001u);
  EXPECT_TRUE(sink.close());
  EXPECT_EQ(std::filesystem::file_size(path), 10000u * 100 + 4);
  std::remove(path.c_str());
}

// A sink counts lines only when asked to, before its first text.
TEST(TextSinkLines, ASinkNotAskedCountsNothing) {
  TextSink sink;
  sink.append("one\ntwo\n");
  sink.mark();
  sink.append("three\n");
  sink.withdraw();
  EXPECT_EQ(sink.lines(), 0u);
  EXPECT_EQ(sink.text(), "one\ntwo\n");
}

}  // namespace
