// A tune's header as a value: what the lines from its X: line to its K:
// line say, read once by the driver and then only read by the tune reader,
// the TeX writer and the index.
#pragma once

#include <array>
#include <string>
#include <vector>

struct TuneHeader {
  // Empties the header for the next tune; its texts keep their storage.
  void clear() {
    number.clear();
    titles.clear();
    key_comment.clear();
    for (std::string& f : fields) f.clear();
  }

  std::string number;               // the text after "X:", whole
  std::vector<std::string> titles;  // display form (TeX) or sorting form (index)
  std::string key_comment;          // what was stripped off the K: line
  // The texts of the information fields by letter, as an index record
  // names them: the key (K), meter (M), length (L), tempo (Q) and the
  // rest; F, M, O and R start from the file's values and X is the number.
  std::array<std::string, 26> fields;

  std::string& field(char letter) { return fields[static_cast<size_t>(letter - 'A')]; }
  const std::string& field(char letter) const {
    return fields[static_cast<size_t>(letter - 'A')];
  }
};
