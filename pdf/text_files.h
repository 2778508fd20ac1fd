// Whole files and lines of text, as the PDF command reads and writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The bytes of the file at `path`; empty when it cannot be read.
std::string read_file(const std::string& path);

// Writes `text` to the file at `path`, replacing it; false on a failure.
bool write_file(const std::string& path, const std::string& text);

// `text` without the blanks, tabs and carriage returns at either end.
std::string trim(std::string_view text);

// The lines of `text` without their newlines; a last line without one
// counts. The views point into `text`.
std::vector<std::string_view> lines_of(std::string_view text);
