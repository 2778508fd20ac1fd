#include "common/line_input.h"

#include <stdio.h>  // getc_unlocked

namespace {

// The two ways of reading: a stream, or a text with a read position. The
// programs read each stream from one thread only: no locking per character.
struct StreamChars {
  std::FILE* in;
  int get() { return getc_unlocked(in); }
  void unget(int c) { std::ungetc(c, in); }
};

struct TextChars {
  std::string_view text;
  size_t& pos;
  int get() { return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : EOF; }
  void unget(int) { --pos; }
};

template <typename Chars>
bool read_line_from(Chars chars, std::string& line, size_t size) {
  line.clear();
  if (size < 2) return false;
  int c = 0;
  while (line.size() < size - 1 && (c = chars.get()) != EOF) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (line.empty()) return false;
  size_t n = line.size();
  if (n >= 2 && line[n - 1] == '\n' && line[n - 2] == '\r') {
    line.erase(n - 2, 1);
  } else if (line[n - 1] == '\r' && line.size() == size - 1) {
    // A CR cut off from its newline by the length limit still belongs to it.
    int next = chars.get();
    if (next == '\n') {
      line[n - 1] = '\n';
    } else if (next != EOF) {
      chars.unget(next);
    }
  }
  return true;
}

}  // namespace

bool read_line(std::FILE* in, std::string& line, size_t size) {
  return read_line_from(StreamChars{in}, line, size);
}

bool read_line(std::string_view text, size_t& pos, std::string& line, size_t size) {
  return read_line_from(TextChars{text, pos}, line, size);
}
