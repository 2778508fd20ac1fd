/*
 * Cuts lines fgets-style from three sources: a stream read one character at a time, a text with a
 * position, and the 64 KiB block buffer of BufferedLines. All go through the template
 * read_line_from, which needs only take, peek and skip. BufferedLines is a source itself: take and
 * peek refill its buffer when it runs dry, and cutting is left to TextChars.
 */
#include "common/line_input.h"

#include <stdio.h>  // getc_unlocked

#include <algorithm>
#include <cstring>

namespace {

// A stream read character by character. The programs read each stream from
// one thread only: no locking per character.
struct StreamChars {
  std::FILE* in;
  size_t take(std::string& line, size_t max) {
    size_t n = 0;
    int c = 0;
    // Stops after max characters or right after a newline, as fgets does.
    while (n < max && (c = getc_unlocked(in)) != EOF) {
      line.push_back(static_cast<char>(c));
      ++n;
      if (c == '\n') break;
    }
    return n;
  }
  int peek() {
    int c = getc_unlocked(in);
    if (c != EOF) std::ungetc(c, in);
    return c;
  }
  void skip() { getc_unlocked(in); }
};

// A text with a read position.
struct TextChars {
  std::string_view text;
  size_t& pos;
  size_t take(std::string& line, size_t max) {
    // pos must not be past the end of the text.
    size_t want = std::min(max, text.size() - pos);
    const char* start = text.data() + pos;
    const void* newline = std::memchr(start, '\n', want);
    size_t n = newline != nullptr ? static_cast<const char*>(newline) - start + 1 : want;
    line.append(start, n);
    pos += n;
    return n;
  }
  int peek() { return pos < text.size() ? static_cast<unsigned char>(text[pos]) : EOF; }
  void skip() { ++pos; }
};

// The one way lines are cut, whatever the source.
template <typename Chars>
bool read_line_from(Chars& chars, std::string& line, size_t size) {
  line.clear();
  // Below 2 there is no room for a character beside fgets' terminator, so nothing is read.
  if (size < 2) return false;
  while (line.size() < size - 1) {
    // A source may give fewer characters than asked without a newline (a buffer block ending
    // mid-line), so this loops; 0 means the input ended.
    if (chars.take(line, size - 1 - line.size()) == 0 || line.back() == '\n') break;
  }
  if (line.empty()) return false;
  size_t n = line.size();
  // "ab\r\n" becomes "ab\n".
  if (n >= 2 && line[n - 1] == '\n' && line[n - 2] == '\r') {
    line.erase(n - 2, 1);
  } else if (line[n - 1] == '\r' && n == size - 1 && chars.peek() == '\n') {
    // A CR cut off from its newline by the length limit still belongs to it.
    line[n - 1] = '\n';
    chars.skip();
  }
  return true;
}

}  // namespace

bool read_line(std::FILE* in, std::string& line, size_t size) {
  StreamChars chars{in};
  return read_line_from(chars, line, size);
}

bool read_line(std::string_view text, size_t& pos, std::string& line, size_t size) {
  TextChars chars{text, pos};
  return read_line_from(chars, line, size);
}

void BufferedLines::reset(std::FILE* in) {
  in_ = in;
  pos_ = end_ = 0;
}

bool BufferedLines::read(std::string& line, size_t size) {
  return read_line_from(*this, line, size);
}

bool BufferedLines::refill() {
  // The buffer is sized once, on the first refill.
  if (buffer_.empty()) buffer_.resize(1 << 16);
  pos_ = 0;
  // The end of input and a read error both give 0 bytes and so end the lines.
  end_ = in_ != nullptr ? std::fread(buffer_.data(), 1, buffer_.size(), in_) : 0;
  return end_ > 0;
}

size_t BufferedLines::take(std::string& line, size_t max) {
  if (pos_ == end_ && !refill()) return 0;
  TextChars chars{std::string_view(buffer_.data(), end_), pos_};
  return chars.take(line, max);
}

int BufferedLines::peek() {
  if (pos_ == end_ && !refill()) return EOF;
  return static_cast<unsigned char>(buffer_[pos_]);
}
