// What a TeX run's log tells: its errors, where in the main file each one
// was met, and the pages written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One error of a TeX run.
struct TexError {
  std::string message;  // the error's line without its "! "
  std::string context;  // the text of the main file where TeX met it (the
                        // "l.N" line without its number), or empty
  int line = 0;         // N of its "l.N" line, or 0 when it has none
};

// What the log of one TeX run holds.
struct TexLog {
  std::vector<TexError> errors;
  int pages = -1;         // the pages written, or -1 when TeX wrote no output
  bool finished = false;  // TeX's run reached its end ("Output written" or
                          // "No pages of output")
};

// Reads the log `text` of a TeX run. The "l.N" line of an error names the
// line of the file TeX was reading; errors are taken as the main file's.
TexLog read_tex_log(std::string_view text);
