#include "converter/reader/scanner.h"

#include "converter/reader/input.h"

// Placeholder until the body scanner exists: passes over the body up to the
// blank line that ends it.
void process_abc(const std::vector<std::string>&, int, Record*, const std::string&,
                 std::string&, int, int) {
  std::string line;
  while (getsIn(line)) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size() || line[i] == '\n') break;
  }
}
