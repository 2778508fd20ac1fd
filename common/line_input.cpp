#include "common/line_input.h"

bool read_line(std::FILE* in, std::string& line, size_t size) {
  line.clear();
  if (size < 2) return false;
  int c = 0;
  while (line.size() < size - 1 && (c = std::getc(in)) != EOF) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (line.empty()) return false;
  size_t n = line.size();
  if (n >= 2 && line[n - 1] == '\n' && line[n - 2] == '\r') {
    line.erase(n - 2, 1);
  } else if (line[n - 1] == '\r' && line.size() == size - 1) {
    // A CR cut off from its newline by the length limit still belongs to it.
    int next = std::getc(in);
    if (next == '\n') {
      line[n - 1] = '\n';
    } else if (next != EOF) {
      std::ungetc(next, in);
    }
  }
  return true;
}
