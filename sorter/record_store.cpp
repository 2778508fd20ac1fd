/*
 * Keeps each record as its format's field texts, back to back in one pool. `add` appends one
 * record's texts and lengths, and `text` finds a field by summing the lengths before it.
 */
#include "sorter/record_store.h"

#include <new>

#include "common/error.h"

namespace {

const std::string& text_of(const Record& entry, char letter) {
  return letter == '|' ? entry.bars : entry.field(letter);
}

}  // namespace

// starts_ begins with 0, so record r spans starts_[r] to starts_[r+1] and size() is starts_.size()
// - 1.
RecordStore::RecordStore(const std::string& field) : starts_{0} {
  for (char c : field) {
    if (letters_.find(c) == std::string::npos) letters_.push_back(c);
  }
}

void RecordStore::reserve_text(size_t bytes) {
  try {
    pool_.reserve(bytes);
  } catch (const std::bad_alloc&) {
    // Only a hint: the pool grows as records come if it cannot be had at once.
  } catch (const std::length_error&) {
  }
}

void RecordStore::add(const Record& entry) {
  try {
    for (char c : letters_) {
      const std::string& text = text_of(entry, c);
      pool_ += text;
      lengths_.push_back(static_cast<uint32_t>(text.size()));
    }
  } catch (const std::bad_alloc&) {
    g_error("alloc failure in char_array");
  }
  try {
    starts_.push_back(pool_.size());
  } catch (const std::bad_alloc&) {
    g_error("alloc failure in Record_array");
  }
}

std::string_view RecordStore::text(size_t record, size_t slot) const {
  // The offset is the record's start plus the lengths before `slot`. For example, with start 100
  // and lengths 5, 3, slot 2 begins at 108.
  const uint32_t* length = lengths_.data() + record * letters_.size();
  uint64_t start = starts_[record];
  for (size_t k = 0; k < slot; ++k) start += length[k];
  return std::string_view(pool_).substr(start, length[slot]);
}
