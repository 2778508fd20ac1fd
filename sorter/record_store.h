// The records of an index, held in memory for sorting.
//
// The sorter keeps every record of the index at once. Rather than one
// `Record` per entry, with a text for each of its 26 letters, the store keeps
// the texts of the format's fields only, back to back in one pool, so that a
// record costs its texts and one length per field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/record.h"

class RecordStore {
 public:
  // A store for records of a format whose letter list (from `size_record`)
  // is `field`; a repeated letter is kept once.
  explicit RecordStore(const std::string& field);

  // Reserves room for `bytes` of text in all, when the total is known ahead.
  void reserve_text(size_t bytes);

  // Appends the texts of `entry` for the store's letters. Fatal when memory
  // runs out.
  void add(const Record& entry);

  // The number of records added.
  size_t size() const { return starts_.size() - 1; }

  // The distinct letters of the format, in the order of first occurrence.
  const std::string& letters() const { return letters_; }

  // The position of `letter` ('|' for the bars) in `letters()`, or npos when
  // the format has no such field.
  size_t slot(char letter) const { return letters_.find(letter); }

  // The text of field `slot` (below `letters().size()`) of record `record`.
  std::string_view text(size_t record, size_t slot) const;

 private:
  std::string letters_;  // the distinct field letters, '|' for the bars
  std::string pool_;     // the texts of every record, back to back
  std::vector<uint64_t>
      starts_;  // where each record's texts begin in pool_, plus the end
  std::vector<uint32_t> lengths_;  // the length of each text, letters_.size() per record
};
