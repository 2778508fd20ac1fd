// Index format files.
#pragma once

#include <string>

// Reads the index format file `name` whole into `format`; fatal when the
// file is missing or the format is invalid.
void get_index(std::string& format, const char* name);

#include <cstdio>

#include "common/record.h"

// Writes one record to `out` in the layout that `format` gives.
void put_record(const std::string& format, std::FILE* out, const Record& entry);
