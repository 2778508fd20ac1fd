/*
 * Tests the format file reader: each case writes its text to a temporary file, runs get_index on
 * it and compares the fatal message thrown, or the text kept when it is accepted; size_record then
 * turns an accepted format into its field letters and widths, and alloc_record into a record with
 * room for each field.
 */
#include "common/index_format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/error.h"

namespace {

// A format file with the given text, removed again at the end of the test.
class FormatFile {
 public:
  // The name is made under TMPDIR, else /tmp, and mkstemp fills in the X's; failures are recorded
  // with EXPECT so the test still runs on.
  explicit FormatFile(const std::string& text) {
    const char* dir = std::getenv("TMPDIR");
    name_ = std::string(dir ? dir : "/tmp") + "/fmt.XXXXXX";
    int fd = mkstemp(name_.data());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
  }
  ~FormatFile() { unlink(name_.c_str()); }
  const char* name() const { return name_.c_str(); }

 private:
  std::string name_;
};

// The fatal message `get_index` gives for `text`, or "" when it accepts it.
std::string check(const std::string& text, std::string* format = nullptr) {
  FormatFile file(text);
  std::string read;
  try {
    get_index(read, file.name());
  } catch (const FatalError& e) {
    return e.text();
  }
  if (format) *format = read;
  return "";
}

}  // namespace

// A specifier whose ':' is not last on its line is refused even at the end of the file, before the
// missing newline is noticed; escaped letters and letters that are no field, such as t, A or Z,
// are literal text and need no specifier.
TEST(GetIndex, ChecksEveryRuleWithItsMessage) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"T<30 X>4 K:10\n", ""},
      {"|02<40\n", ""},
      {"|1<5 |2>5 |0:9\n", ""},
      {"|3<40\n", "ERROR: fmt file - | not followed by [><:]\n"},
      {"T30\n", "ERROR: fmt file - T not followed by [><:]\n"},
      {"X\n", "ERROR: fmt file - X not followed by [><:]\n"},
      {"T<\n", "ERROR: fmt file - T not followed by length\n"},
      {"K> 4\n", "ERROR: fmt file - K not followed by length\n"},
      {"T:30 X>4\n", "ERROR: fmt file - T: not at end of line\n"},
      {"T:30", "ERROR: fmt file - T: not at end of line\n"},
      {"T:30\\\n", "ERROR: fmt file - T: not at end of line\n"},
      {"T<30", "ERROR: fmt file - not terminated by newline character\n"},
      {"T<30\nK<10", "ERROR: fmt file - not terminated by newline character\n"},
      {"T<30\nK:10", "ERROR: fmt file - K: not at end of line\n"},
      {"", "ERROR: fmt file - not terminated by newline character\n"},
      {"T<3\n\\", "ERROR: fmt file - not terminated by newline character\n"},
      {"\\T<30\n", ""},
      {"\\T30 \\|x\n", ""},
      {"t30 A Z a<b\n", ""},
      {"T<40\nK:10\n", ""},
      {"T<3\\\nX>2\n", ""},
      {"T<40000\n", "ERROR: fmt file - T length out of range\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.text), c.error) << c.text;
}

TEST(GetIndex, MissingFileNamesTheFile) {
  std::string format;
  try {
    get_index(format, "no/such/index.fmt");
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: file no/such/index.fmt does not exist\n");
  }
}

// CR LF pairs are kept as LF, and lines of 700 and 300 characters are read whole, leaving fields T
// of width 5 and K of 10.
TEST(GetIndex, ReadsTheWholeFileWithLineEndsMadeLf) {
  std::string format;
  EXPECT_EQ(check("T<30\r\nK:10\r\n", &format), "");
  EXPECT_EQ(format, "T<30\nK:10\n");
  // Far beyond the 998 characters of a short buffer, and lines longer than
  // the pieces the file is read in.
  std::string text =
      std::string(700, 'a') + "\n" + std::string(300, '-') + " T<5\nK:10\n";
  EXPECT_EQ(check(text, &format), "");
  EXPECT_EQ(format, text);
  std::vector<int16_t> size;
  std::string field;
  size_record(format, size, field);
  EXPECT_EQ(field, "TK");
  EXPECT_EQ(size, (std::vector<int16_t>{5, 10}));
}

// Escaped letters and lower-case t yield no field; the width 65540 wraps to 65540 - 65536 = 4.
TEST(SizeRecord, LettersAndWidthsInOrder) {
  struct Case {
    const char* format;
    const char* field;
    std::vector<int16_t> size;
  } cases[] = {
      {"T<30 X>4 K:10\n", "TXK", {30, 4, 10}},
      {"|02<40\n", "|", {40}},
      {"\\T<30 \\|2<4 t<3\n", "", {}},
      {"F<1 X<2 J<3 O<4 R<5 C<6 T<7 M<8 L<9 K<10 |<11 T<12\n",
       "FXJORCTMLK|T",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"T<65540\n", "T", {4}},  // widths are 16-bit values
  };
  for (const Case& c : cases) {
    std::vector<int16_t> size;
    std::string field;
    size_record(c.format, size, field);
    EXPECT_EQ(field, c.field) << c.format;
    EXPECT_EQ(size, c.size) << c.format;
  }
}

// Each buffer has room for its width and one byte more, 30 giving 31 and 40 giving 41; Z is no
// field letter, so the second call is fatal.
TEST(AllocRecord, RoomForTheFormatsLettersOnly) {
  std::unique_ptr<Record> entry = alloc_record("TX|", {30, 4, 40});
  EXPECT_EQ(entry->field('T'), "");
  EXPECT_GE(entry->field('T').capacity(), 31u);
  EXPECT_GE(entry->bars.capacity(), 41u);

  try {
    alloc_record("TZ", {30, 4});
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: in size format\n");
  }
}
