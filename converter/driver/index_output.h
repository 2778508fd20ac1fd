// The index records that the converter writes with option -i.
#pragma once

#include <cstdint>
#include <string>

// Which opening bars the index format asks for (0 to 4), from the flags after
// its first unescaped '|'.
int16_t bars_wanted(const std::string& format);
