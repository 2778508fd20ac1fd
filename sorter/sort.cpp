#include "sorter/sort.h"

#include <algorithm>
#include <new>

#include "common/error.h"
#include "sorter/order.h"

namespace {

// One key of the priority list that can order records of the store.
struct SortKey {
  size_t slot;  // the field's position in the store
  bool number;  // compared as a reference number rather than as text
};

// The priority list reduced to what can order records of one format: keys
// whose field the format lacks are left out, and nothing after the first
// character that is no key is ever reached.
struct SortKeys {
  std::vector<SortKey> keys;  // the keys in order of priority
  bool ends_invalid = false;  // a character that is no key follows the keys
};

// A record being sorted: its number and the first 16 bytes of its key,
// packed so that integer order is byte order.
struct SortItem {
  uint64_t high;
  uint64_t low;
  uint32_t record;
};

SortKeys make_keys(const RecordStore& store, std::string_view priority) {
  SortKeys keys;
  for (char c : priority) {
    KeyKind kind = key_kind(c);
    if (kind == KeyKind::INVALID) {
      keys.ends_invalid = true;
      break;
    }
    size_t slot = store.slot(c);
    if (slot != std::string::npos) keys.keys.push_back({slot, kind == KeyKind::NUMBER});
  }
  return keys;
}

// The full comparison of two records: `compare` on the store's texts.
int compare_records(const RecordStore& store, const SortKeys& keys, uint32_t a,
                    uint32_t b) {
  for (const SortKey& key : keys.keys) {
    std::string_view s = store.text(a, key.slot), t = store.text(b, key.slot);
    int r = key.number ? compare_numbers(reference_number(s), reference_number(t))
                       : str_cmp(s, t);
    if (r != 0) return r;
  }
  if (keys.ends_invalid) g_error("in priority format");
  return 0;
}

// Collects the first 16 bytes of a record's key.
class KeyBytes {
 public:
  bool full() const { return count_ >= 16; }
  void push(unsigned char byte) {
    if (count_ < 8) {
      high_ |= static_cast<uint64_t>(byte) << (56 - 8 * count_);
    } else if (count_ < 16) {
      low_ |= static_cast<uint64_t>(byte) << (56 - 8 * (count_ - 8));
    }
    ++count_;
  }
  SortItem item(uint32_t record) const { return {high_, low_, record}; }

 private:
  uint64_t high_ = 0, low_ = 0;
  unsigned count_ = 0;
};

SortItem make_item(const RecordStore& store, const SortKeys& keys, uint32_t record) {
  KeyBytes bytes;
  for (const SortKey& key : keys.keys) {
    if (bytes.full()) break;
    std::string_view text = store.text(record, key.slot);
    if (key.number) {
      // Offset so that the most negative number has the lowest bytes.
      uint16_t v =
          static_cast<uint16_t>(static_cast<uint16_t>(reference_number(text)) ^ 0x8000u);
      bytes.push(static_cast<unsigned char>(v >> 8));
      bytes.push(static_cast<unsigned char>(v & 0xff));
      continue;
    }
    // The characters str_cmp compares, in its order; a 0 ends the text.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    for (;;) {
      i = next(text, i);
      if (i == text.size() || text[i] == '\0' || bytes.full()) break;
      bytes.push(static_cast<unsigned char>(lower(text[i])));
      ++i;
    }
    bytes.push(0);
  }
  return bytes.item(record);
}

}  // namespace

std::vector<uint32_t> sort_records(const RecordStore& store, std::string_view priority) {
  SortKeys keys = make_keys(store, priority);
  size_t n = store.size();
  if (n > UINT32_MAX) g_error("alloc failure in Record*_array");
  std::vector<uint32_t> order;
  try {
    std::vector<SortItem> items;
    items.reserve(n);
    for (size_t r = 0; r < n; ++r)
      items.push_back(make_item(store, keys, static_cast<uint32_t>(r)));
    std::stable_sort(items.begin(), items.end(),
                     [&](const SortItem& a, const SortItem& b) {
                       if (a.high != b.high) return a.high < b.high;
                       if (a.low != b.low) return a.low < b.low;
                       return compare_records(store, keys, a.record, b.record) < 0;
                     });
    order.reserve(n);
    for (const SortItem& item : items) order.push_back(item.record);
  } catch (const std::bad_alloc&) {
    g_error("alloc failure in Record*_array");
  }
  return order;
}
