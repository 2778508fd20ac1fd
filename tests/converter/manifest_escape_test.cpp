// The manifest's escapes, as morvalen(1) gives them: a backslash, a tab, a
// line feed and a carriage return by letter, every other byte below 32 and
// 127 in hexadecimal, every other byte as it is.
#include <gtest/gtest.h>

#include <string>

#include "converter/driver/manifest.h"

namespace {

TEST(ManifestText, EscapesTheBytesThatWouldBreakALine) {
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"Rose, The", "Rose, The"},
      {"a\\b", "a\\\\b"},
      {"\t\n\r", "\\t\\n\\r"},
      {std::string("\0\x1b\x1f\x7f", 4), "\\x00\\x1b\\x1f\\x7f"},
      {" ~\x80\xC3\xA9\xFF", " ~\x80\xC3\xA9\xFF"},  // Latin-1 and UTF-8 alike
      {"\\x41", "\\\\x41"},
  };
  for (const auto& c : cases) {
    std::string out = "<";
    append_manifest_text(out, c.text);
    EXPECT_EQ(out, "<" + c.written);
  }
}

}  // namespace
