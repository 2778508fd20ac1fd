// The sort's order of records made in a test, as record numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/index_io.h"
#include "common/record.h"
#include "sorter/sort.h"

namespace index_order {

// The order that `sort_records` gives `records`, written as an index with
// one line for each of `letters` ('|' for the bars), where every text reads
// back as it stands, as numbers in reading order; `mode` as for
// `sort_records`.
inline std::vector<uint32_t> sorted(std::string_view letters,
                                    const std::vector<Record>& records,
                                    std::string_view priority,
                                    TextMode mode = TextMode::kBytes) {
  std::string format;
  for (char c : letters) format += std::string(1, c) + ":1\n";
  RecordWriter writer(format);
  std::string index;
  std::vector<uint64_t> starts;
  for (const Record& entry : records) {
    starts.push_back(index.size());
    writer.put_texts(index, [&entry](char letter) -> std::string_view {
      return letter == '|' ? entry.bars : entry.field(letter);
    });
  }
  std::vector<uint32_t> numbers;
  for (uint64_t start : sort_records(index, format, letters, priority, nullptr, mode)) {
    for (uint32_t k = 0; k < starts.size(); ++k) {
      if (starts[k] == start) numbers.push_back(k);
    }
  }
  return numbers;
}

}  // namespace index_order
