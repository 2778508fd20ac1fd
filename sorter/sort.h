// Sorting the records of an index by a priority list.
//
// Each record's sort key is bytes whose order is the order of the records:
// the keys of the priority list one after another, a text as the
// characters text order compares (folded to lower case, ignored characters
// left out) ended by a 0, a reference number as two bytes offset so that
// the most negative comes first. Under -u a text is folded to its base
// letters first (sorter/fold.h), and the texts' accents follow the keys,
// each ended by a 0. The first 16 bytes of each key travel with the record
// through the sort, so most comparisons cost two integer comparisons.
// Records whose keys agree in those bytes and go on past them are ordered
// afterwards among themselves, by their whole keys worked out then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_width.h"
#include "sorter/index_check.h"

// The records of `index`, read in the layout `format` (as `get_index`
// returns it; `fields` is its letter list from `size_record`), in the order
// of `priority`, as the positions in `index` where they start. Each record
// read goes to `check` first, when there is one; without, a record cut
// short by the end of the text is left out. Records equal on every key keep
// their reading order. Fatal "in priority format" when two records equal on
// every key before a character that is no key are compared; "alloc failure
// in Record*_array" when memory runs out.
//
// Under TextMode::kUtf8 (-u) widths count UTF-8 characters, texts are
// compared by their base letters, and records equal on every key are then
// ordered by their texts' accents (sorter/fold.h), key by key, before their
// reading order decides.
std::vector<uint64_t> sort_records(std::string_view index, const std::string& format,
                                   std::string_view fields, std::string_view priority,
                                   IndexCheck* check = nullptr,
                                   TextMode mode = TextMode::kBytes);
