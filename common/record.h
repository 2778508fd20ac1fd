// One index record: the catalogue fields of a tune.
//
// The converter refills one record from each selected tune's header and
// writes it with a `RecordWriter`. The sorter does not copy records into
// this type: it reads each in place as a `RecordView` (common/index_io.h),
// whose texts are views into the index text it holds whole.
#pragma once

#include <array>
#include <string>

struct Record {
  // One text per field letter, indexed by letter - 'A'.
  std::array<std::string, 26> fields;
  // The opening bars of the tune, in ABC.
  std::string bars;

  std::string& field(char letter) { return fields[static_cast<size_t>(letter - 'A')]; }
  const std::string& field(char letter) const {
    return fields[static_cast<size_t>(letter - 'A')];
  }
};
