#include "sorter/sort.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "common/error.h"
#include "sorter/order.h"

namespace {

// The bytes of a key that travel with its record through the sort.
constexpr size_t PREFIX = 16;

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

// The sort keys of all records, back to back.
struct KeyTable {
  std::string bytes;             // every record's key
  std::vector<uint64_t> starts;  // where each record's key begins, plus the end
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

// Appends the key of `record` to `out`.
void append_key(const RecordStore& store, const SortKeys& keys, size_t record,
                std::string& out) {
  for (const SortKey& key : keys.keys) {
    std::string_view text = store.text(record, key.slot);
    if (key.number) {
      uint16_t v =
          static_cast<uint16_t>(static_cast<uint16_t>(reference_number(text)) ^ 0x8000u);
      out.push_back(static_cast<char>(v >> 8));
      out.push_back(static_cast<char>(v & 0xff));
      continue;
    }
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    for (i = next(text, i); i < text.size() && text[i] != '\0'; i = next(text, i + 1)) {
      out.push_back(lower(text[i]));
    }
    out.push_back('\0');
  }
}

uint64_t load_big_endian(const char* p, size_t n) {
  uint64_t v = 0;
  for (size_t k = 0; k < 8; ++k) {
    v = v << 8 | (k < n ? static_cast<unsigned char>(p[k]) : 0u);
  }
  return v;
}

SortItem make_item(const KeyTable& table, uint32_t record) {
  const char* key = table.bytes.data() + table.starts[record];
  size_t n = table.starts[record + 1] - table.starts[record];
  return {load_big_endian(key, n),
          load_big_endian(key + std::min<size_t>(n, 8), n > 8 ? n - 8 : 0), record};
}

// The order of two keys whose first 16 bytes agree.
int compare_rest(const KeyTable& table, uint32_t a, uint32_t b) {
  size_t la = table.starts[a + 1] - table.starts[a];
  size_t lb = table.starts[b + 1] - table.starts[b];
  size_t from = std::min({PREFIX, la, lb});
  const char* ka = table.bytes.data() + table.starts[a];
  const char* kb = table.bytes.data() + table.starts[b];
  int r = std::memcmp(ka + from, kb + from, std::min(la, lb) - from);
  if (r != 0) return r;
  return (la > lb) - (la < lb);
}

}  // namespace

std::vector<uint32_t> sort_records(const RecordStore& store, std::string_view priority) {
  SortKeys keys = make_keys(store, priority);
  size_t n = store.size();
  if (n > UINT32_MAX) g_error("alloc failure in Record*_array");
  std::vector<uint32_t> order;
  try {
    KeyTable table;
    table.starts.reserve(n + 1);
    table.starts.push_back(0);
    for (size_t r = 0; r < n; ++r) {
      append_key(store, keys, r, table.bytes);
      table.starts.push_back(table.bytes.size());
    }
    std::vector<SortItem> items;
    items.reserve(n);
    for (size_t r = 0; r < n; ++r)
      items.push_back(make_item(table, static_cast<uint32_t>(r)));
    std::stable_sort(items.begin(), items.end(),
                     [&](const SortItem& a, const SortItem& b) {
                       if (a.high != b.high) return a.high < b.high;
                       if (a.low != b.low) return a.low < b.low;
                       int r = compare_rest(table, a.record, b.record);
                       if (r == 0 && keys.ends_invalid) g_error("in priority format");
                       return r < 0;
                     });
    order.reserve(n);
    for (const SortItem& item : items) order.push_back(item.record);
  } catch (const std::bad_alloc&) {
    g_error("alloc failure in Record*_array");
  }
  return order;
}
