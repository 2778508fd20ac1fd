#include "sorter/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/index_format.h"
#include "sorter/record_store.h"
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

RecordStore store_of(const std::vector<Record>& records) {
  RecordStore store("XTKT|");
  for (const Record& r : records) store.add(r);
  return store;
}

}  // namespace

TEST(RecordStore, KeepsEachFormatLetterOnce) {
  std::vector<Record> records = {make("1", "Reel", "G", "AB"),
                                 make("22", "", "Dmix", "")};
  RecordStore store = store_of(records);
  EXPECT_EQ(store.letters(), "XTK|");
  EXPECT_EQ(store.size(), 2u);
  EXPECT_EQ(store.slot('M'), std::string::npos);
  EXPECT_EQ(store.text(1, store.slot('K')), "Dmix");
  EXPECT_EQ(store.text(0, store.slot('T')), "Reel");
  EXPECT_EQ(store.text(0, store.slot('|')), "AB");
  EXPECT_EQ(store.text(1, store.slot('T')), "");
}

TEST(RecordStore, AFormatWithoutFieldsStoresNothing) {
  RecordStore store("");
  store.add(make("1", "Reel", "G", "AB"));
  store.add(make("2", "Jig", "D", ""));
  EXPECT_EQ(store.size(), 2u);
  EXPECT_EQ(sort_records(store, "T"), (std::vector<uint32_t>{0, 1}));
}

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
                         ""};
  const char* numbers[] = {"1", "  2", "-7", "40000", "12", "x", ""};
  std::vector<Record> records;
  for (int r = 0; r < 600; ++r) {
    std::string title = stems[random() % 9];
    if (random() % 2) title += std::string(1, "abcXYZ .,9\t"[random() % 11]);
    records.push_back(
        make(numbers[random() % 7], title, random() % 2 ? "G" : "g", "AB|c"));
  }
  RecordStore store = store_of(records);
  for (const char* priority : {"T", "XT", "KTX", "|T", "MT", "TK", ""}) {
    std::vector<uint32_t> order = sort_records(store, priority);
    std::vector<uint32_t> expected(records.size());
    for (uint32_t k = 0; k < expected.size(); ++k) expected[k] = k;
    std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
      return reference_order::compare(priority, records[a], records[b]) < 0;
    });
    EXPECT_EQ(order, expected) << priority;
  }
}

TEST(SortRecords, InvalidKeyOnlyForRecordsEqualBeforeIt) {
  RecordStore distinct =
      store_of({make("1", "Jig", "G", ""), make("2", "Reel", "G", "")});
  EXPECT_EQ(sort_records(distinct, "TZ"), (std::vector<uint32_t>{0, 1}));
  RecordStore single = store_of({make("1", "Jig", "G", "")});
  EXPECT_EQ(sort_records(single, "Z"), (std::vector<uint32_t>{0}));
  RecordStore equal = store_of({make("1", "Reel", "G", ""), make("2", "reel", "G", "")});
  try {
    sort_records(equal, "TZ");
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: in priority format\n");
  }
}
