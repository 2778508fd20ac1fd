// Sorting the records of an index by a priority list.
//
// Each record gets the first 16 bytes of its sort key, worked out once: the
// keys of the priority list one after another, a text as its characters in
// text order (folded, ignored characters left out) ended by a 0, a reference
// number as two bytes. Two records whose key bytes differ there are ordered by
// them alone; the others are compared in full by the priority list. This
// gives the order of `compare` while most comparisons cost two integer
// comparisons.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sorter/record_store.h"

// The records of `store` in the order of `priority`, as record numbers.
// Records equal on every key keep their reading order. Fatal "in priority
// format" when two records equal on every key before a character that is no
// key are compared; "alloc failure in Record*_array" when memory runs out.
std::vector<uint32_t> sort_records(const RecordStore& store, std::string_view priority);
