// The header of a selected tune.
#include "converter/driver/driver.h"
#include "converter/reader/input.h"

namespace {
bool is_blank_line(const std::string& line) {
  for (char c : line) {
    if (c == '\n') return true;
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}
}  // namespace

void process_tune() {
  // Temporary until the header and body readers exist: a selected tune
  // counts as one tune with one title, and its lines are passed over up to
  // the blank line that ends it.
  std::string line;
  while (getsIn(line)) {
    if (is_blank_line(line)) break;
  }
}
