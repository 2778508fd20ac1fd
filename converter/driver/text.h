// Small text functions of the driver.
#pragma once

#include <string>
#include <string_view>

// The base name of a path: comment and trailing blanks removed, a final
// ".abc" (lower case) removed, and only what follows the last '/'.
std::string strip_path(std::string_view file);

// Reads one line from the console into `line`, without its line end.
// Returns false at the end of the standard input.
bool read_console_line(std::string& line);
