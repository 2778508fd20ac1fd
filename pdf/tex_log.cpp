// What a TeX run's log tells (see tex_log.h).
#include "pdf/tex_log.h"

#include <cstdlib>

#include "pdf/text_files.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

TexLog read_tex_log(std::string_view text) {
  TexLog log;
  std::vector<std::string_view> lines = lines_of(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // A line starting "! " is an error; the message keeps the rest of the line.
    if (line.substr(0, 2) == "! ") {
      TexError error;
      error.message = std::string(line.substr(2));
      // Its "l.N text" line comes within a few lines, before the next error.
      for (size_t j = i + 1; j < lines.size() && j <= i + 40; ++j) {
        std::string_view at = lines[j];
        if (at.substr(0, 2) == "! ") break;
        if (at.size() > 2 && at.substr(0, 2) == "l." && is_digit(at[2])) {
          size_t k = 2;
          int number = 0;
          while (k < at.size() && is_digit(at[k]) && number < 100000000) {
            number = number * 10 + (at[k] - '0');
            ++k;
          }
          error.line = number;
          if (k < at.size() && at[k] == ' ') ++k;
          error.context = std::string(at.substr(k));
          break;
        }
      }
      log.errors.push_back(std::move(error));
    } else if (line.substr(0, 15) == "Output written ") {
      log.finished = true;
      size_t open = line.find(" (");
      if (open != std::string_view::npos) {
        // For "Output written on x.dvi (3 pages, 1024 bytes).", atoi reads "3 pages, ..." and
        // gives 3.
        log.pages = std::atoi(std::string(line.substr(open + 2)).c_str());
      }
    } else if (line.substr(0, 18) == "No pages of output") {
      log.finished = true;
      log.pages = 0;
    }
  }
  return log;
}
