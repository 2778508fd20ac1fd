// One index record: the catalogue fields of a tune.
//
// The converter keeps one record for the whole run and fills it from each
// selected tune's header; the sorter allocates one for every entry it reads.
#pragma once

#include <array>
#include <string>

struct Record {
  // One text per field letter, indexed by letter - 'A'.
  std::array<std::string, 26> fields;
  // Which letters have a text: all of them in the converter's record; only
  // the letters of the format in the sorter's, where a missing text compares
  // equal to every other.
  std::array<bool, 26> present{};
  // The opening bars of the tune, in ABC.
  std::string bars;
  // Whether `bars` is a text of the record: in the sorter's only when the
  // format has a '|' field; missing bars compare equal to every other.
  bool has_bars = false;
  // Link used by the sorter to chain the records it reads; null otherwise.
  Record* next = nullptr;

  std::string& field(char letter) { return fields[static_cast<size_t>(letter - 'A')]; }
  const std::string& field(char letter) const {
    return fields[static_cast<size_t>(letter - 'A')];
  }
};
