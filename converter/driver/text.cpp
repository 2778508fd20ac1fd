#include "converter/driver/text.h"

#include <cstdio>

#include "converter/tune/abc_text.h"

std::string strip_path(std::string_view file) {
  std::string name = stripcpy(file);
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".abc") == 0)
    name.resize(name.size() - 4);
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool read_console_line(std::string& line) {
  line.clear();
  int c = std::getchar();
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    line.push_back(static_cast<char>(c));
    c = std::getchar();
  }
  // A CR LF line end reads as a newline; a CR that ends the input stays.
  if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
