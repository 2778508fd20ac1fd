// Sorting the records of an index by a priority list.
//
// Each record's sort key is worked out once, as bytes whose order is the
// order of the records: the keys of the priority list one after another, a text
// as the characters text order compares (folded to lower case, ignored
// characters left out) ended by a 0, a reference number as two bytes offset
// so that the most negative comes first. The first 16 bytes of each key
// travel with the record through the sort, so most comparisons cost two
// integer comparisons; the rest of the key is looked up only when those agree.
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
