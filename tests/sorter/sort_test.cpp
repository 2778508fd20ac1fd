#include "sorter/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/index_format.h"
#include "tests/sorter/index_order.h"
#include "tests/sorter/reference_order.h"

namespace {

// Records of the letters "XTK|", as the sorter reads them.
Record make(const std::string& x, const std::string& t, const std::string& k,
            const std::string& bars) {
  std::unique_ptr<Record> entry = alloc_record("XTK|", {4, 40, 10, 20});
  entry->field('X') = x;
  entry->field('T') = t;
  entry->field('K') = k;
  entry->bars = bars;
  return *entry;
}

}  // namespace

// The order of the sort is the reference order, and records equal on every key
// keep their reading order, for texts that agree far beyond the key bytes
// worked out ahead.
TEST(SortRecords, OrderOfCompareAndStable) {
  std::mt19937 random(7);
  const char* stems[] = {"Reel of the long glen and the short glen",
                         "reel of the long glen, The",
                         "O'Brien's",
                         "OBriens",
                         "10",
                         "9",
                         " Jig",
                         "Caf\xc3\xa9 Polka",
                         "Abcdefghijklmno",  // a key of 16 bytes with its end
                         "abcdefghijklmnop",
                         ""};
  const char* numbers[] = {"1", "  2", "-7", "40000", "12", "x", ""};
  std::vector<Record> records;
  for (int r = 0; r < 600; ++r) {
    std::string title = stems[random() % std::size(stems)];
    if (random() % 2) title += std::string(1, "abcXYZ .,9\t"[random() % 11]);
    records.push_back(
        make(numbers[random() % 7], title, random() % 2 ? "G" : "g", "AB|c"));
  }
  for (const char* priority : {"T", "XT", "KTX", "|T", "MT", "TK", ""}) {
    std::vector<uint32_t> order = index_order::sorted("XTK|", records, priority);
    std::vector<uint32_t> expected(records.size());
    for (uint32_t k = 0; k < expected.size(); ++k) expected[k] = k;
    std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
      return reference_order::compare(priority, records[a], records[b]) < 0;
    });
    EXPECT_EQ(order, expected) << priority;
  }
}

TEST(SortRecords, InvalidKeyOnlyForRecordsEqualBeforeIt) {
  auto sorted = [](const std::vector<Record>& records, std::string_view priority) {
    return index_order::sorted("XTK|", records, priority);
  };
  std::vector<Record> distinct = {make("1", "Jig", "G", ""), make("2", "Reel", "G", "")};
  EXPECT_EQ(sorted(distinct, "TZ"), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(sorted({make("1", "Jig", "G", "")}, "Z"), (std::vector<uint32_t>{0}));
  try {
    sorted({make("1", "Reel", "G", ""), make("2", "reel", "G", "")}, "TZ");
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: in priority format\n");
  }
  // Keys far longer than the bytes carried through the sort: equal ones are
  // found among records that agree in those bytes, and only there.
  std::vector<Record> long_distinct = {make("3", "The reel of the long glen", "G", ""),
                                       make("1", "Jig", "G", ""),
                                       make("2", "The reel of the long glen2", "G", "")};
  EXPECT_EQ(sorted(long_distinct, "TZ"), (std::vector<uint32_t>{1, 0, 2}));
  try {
    sorted({make("1", "The reel of the long glen", "G", ""), make("2", "Jig", "G", ""),
            make("3", "the reel of the long glen!", "G", "")},
           "TZ");
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: in priority format\n");
  }
}
