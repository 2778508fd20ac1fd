// Reading text line by line, as both programs do, from a stream or a text.
//
// A line is read as by fgets with a buffer of `size` bytes: at most
// `size` - 1 characters, the newline included when it fits, so a longer line
// arrives in pieces. A carriage return right before the newline is dropped,
// so files with CR LF line ends read as files with LF line ends.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Reads the next line (or piece of one) into `line`. Returns false at the end
// of the input, when nothing was read.
bool read_line(std::FILE* in, std::string& line, size_t size);

// The same for the text `text`, read from `pos` on; `pos` moves past what
// was read.
bool read_line(std::string_view text, size_t& pos, std::string& line, size_t size);
