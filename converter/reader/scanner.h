// The tune-body scanner: reads the body of one tune into the symbol list and
// hands it to the TeX writer, or captures its opening bars for the index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/record.h"

// Reads the body of the current tune from the open input, up to and
// including the blank line that ends it (or the end of the input).
// `title` holds the tune's titles; `entry` its header fields (K, M, L and Q
// are read here, L and M may be rewritten); `key_comment` what was stripped
// off the K: line; `bars` receives the opening bars for the index;
// `output_type` is TEX_OUTPUT or INDEX_OUTPUT; `nbars` the opening-bars mode.
void process_abc(const std::vector<std::string>& title, int titles, Record* entry,
                 const std::string& key_comment, std::string& bars, int output_type,
                 int nbars);
