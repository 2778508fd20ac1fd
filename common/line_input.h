// Reading text line by line, as both programs do, from a stream, a text, or
// a file read ahead into a buffer of its own.
//
// A line is read as by fgets with a buffer of `size` bytes: at most
// `size` - 1 characters, the newline included when it fits, so a longer line
// arrives in pieces. A carriage return right before the newline is dropped,
// so files with CR LF line ends read as files with LF line ends.
#pragma once

#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The size that reads every line whole, whatever its length.
constexpr size_t WHOLE_LINE = std::numeric_limits<size_t>::max();

// Reads the next line (or piece of one) into `line`. Returns false at the end
// of the input, when nothing was read.
bool read_line(std::FILE* in, std::string& line, size_t size);

// The same for the text `text`, read from `pos` on; `pos` moves past what
// was read.
bool read_line(std::string_view text, size_t& pos, std::string& line, size_t size);

// The lines of a stream that nothing else reads, read ahead in large blocks
// (the standard input, which a console's answers may share, is read with
// the first form instead).
class BufferedLines {
 public:
  // Starts reading `in` from where it stands.
  void reset(std::FILE* in);
  // As read_line.
  bool read(std::string& line, size_t size);

  // What the line reader needs of a source: `take` appends to `line` at
  // most `max` characters, up to and with a newline, and returns how many;
  // `peek` is the next character or EOF; `skip` passes it.
  size_t take(std::string& line, size_t max);
  int peek();
  void skip() { ++pos_; }

 private:
  bool refill();

  std::FILE* in_ = nullptr;
  std::vector<char> buffer_;  // the bytes read ahead
  size_t pos_ = 0;            // the next byte of `buffer_` to read
  size_t end_ = 0;            // the end of the bytes in `buffer_`
};
