// The index records that the converter writes with option -i.
#pragma once

#include <cstdint>
#include <string>

class Run;

// Which opening bars the index format asks for (0 to 4), from the flags after
// its first unescaped '|'.
int16_t bars_wanted(const std::string& format);

// Writes one index record per title of the tune just read: the titles in
// their index form, field J numbering multi-title tunes of one reference
// number, field L derived from the meter when the header gave none.
void write_index_records(Run& run);
