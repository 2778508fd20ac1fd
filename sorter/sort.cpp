#include "sorter/sort.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "common/error.h"
#include "common/index_io.h"
#include "sorter/fold.h"
#include "sorter/index_text.h"
#include "sorter/order.h"

namespace {

// The bytes of a key that travel with its record through the sort.
constexpr size_t PREFIX = 16;

// How many items ahead the records to be read again are fetched.
constexpr size_t PREFETCH_AHEAD = 16;

// One key of the priority list that can order records of the format.
struct SortKey {
  char letter;  // the field's letter, '|' for the bars
  bool number;  // compared as a reference number rather than as text
};

// The priority list reduced to what can order records of one format: keys
// whose field the format lacks are left out, and nothing after the first
// character that is no key is ever reached.
struct SortKeys {
  std::vector<SortKey> keys;  // the keys in order of priority
  bool ends_invalid = false;  // a character that is no key follows the keys
  // Under -u: folds texts to their base letters before text order reads
  // them; null without.
  AccentFolding* folding = nullptr;
  // Under -u, unless a character that is no key follows the keys (records
  // equal on every key must then meet it): records equal on every key are
  // ordered further by their texts' accents, key by key, so that texts
  // which differ only in accents have one order whatever their reading
  // order.
  bool accents = false;
};

// A record being sorted: the first 16 bytes of its key, packed so that
// integer order is byte order, and where the record starts with the
// length of its key, cut to 17 (longer than the bytes carried).
struct SortItem {
  uint64_t high;
  uint64_t low;
  uint64_t start_length;  // the record's start shifted left by 8, then the length

  uint64_t start() const { return start_length >> 8; }
  size_t length() const { return start_length & 0xff; }
};

SortKeys make_keys(std::string_view fields, std::string_view priority) {
  SortKeys keys;
  for (char c : priority) {
    KeyKind kind = key_kind(c);
    if (kind == KeyKind::INVALID) {
      keys.ends_invalid = true;
      break;
    }
    if (fields.find(c) != std::string_view::npos) {
      keys.keys.push_back({c, kind == KeyKind::NUMBER});
    }
  }
  return keys;
}

// Where the bytes of a record's first 16 key bytes (and one more) go.
struct KeyPrefix {
  char* out;
  size_t limit;
  size_t n = 0;
  // Appends `byte`; false, appending nothing, once the limit is reached.
  bool put(char byte) {
    if (n == limit) return false;
    out[n++] = byte;
    return true;
  }
};

// Where the bytes of a whole key go: the end of a string.
struct WholeKey {
  std::string& out;
  bool put(char byte) {
    out.push_back(byte);
    return true;
  }
};

// Writes the key of `entry` to `sink` until its `put` refuses a byte.
template <typename Sink>
void put_key(const RecordView& entry, const SortKeys& keys, Sink& sink) {
  for (const SortKey& key : keys.keys) {
    std::string_view text = entry.text(key.letter);
    if (key.number) {
      uint16_t v =
          static_cast<uint16_t>(static_cast<uint16_t>(reference_number(text)) ^ 0x8000u);
      for (char byte : {static_cast<char>(v >> 8), static_cast<char>(v & 0xff)}) {
        if (!sink.put(byte)) return;
      }
      continue;
    }
    if (keys.folding != nullptr) text = keys.folding->base_letters(text);
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    for (i = next(text, i); i < text.size() && text[i] != '\0'; i = next(text, i + 1)) {
      if (!sink.put(lower(text[i]))) return;
    }
    if (!sink.put('\0')) return;
  }
  if (!keys.accents) return;
  // Holds no NUL byte, so each text's part ends where its 0 stands.
  for (const SortKey& key : keys.keys) {
    if (key.number) continue;
    for (char byte : keys.folding->accented(entry.text(key.letter))) {
      if (!sink.put(byte)) return;
    }
    if (!sink.put('\0')) return;
  }
}

uint64_t load_big_endian(const char* p) {
  uint64_t v = 0;
  for (size_t k = 0; k < 8; ++k) v = v << 8 | static_cast<unsigned char>(p[k]);
  return v;
}

SortItem make_item(const RecordView& entry, const SortKeys& keys, uint64_t start) {
  char key[PREFIX + 1] = {};
  KeyPrefix prefix{key, PREFIX + 1};
  put_key(entry, keys, prefix);
  return {load_big_endian(key), load_big_endian(key + 8), start << 8 | prefix.n};
}

// The order of records by the bytes they carry: keys that end within them
// are told apart or found equal; keys that go on past them are equal here.
// Equal records keep their reading order.
bool carried_order(const SortItem& a, const SortItem& b, bool ends_invalid) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  if (a.length() != b.length()) return a.length() < b.length();
  if (a.length() <= PREFIX && ends_invalid && a.start() != b.start()) {
    g_error("in priority format");
  }
  return a.start() < b.start();
}

// Orders the records of `run`, whose keys agree in their first 16 bytes and
// go on past them, by their whole keys.
void order_run(std::string_view index, const RecordReader& reader, const SortKeys& keys,
               SortItem* run, size_t count) {
  struct Whole {
    size_t from;  // where the key's bytes past the first 16 begin in `bytes`
    size_t to;    // where they end
    SortItem item;
  };
  std::string bytes;
  std::vector<Whole> wholes;
  wholes.reserve(count);
  RecordView entry;
  for (size_t k = 0; k < count; ++k) {
    size_t pos = run[k].start();
    reader.get(index, pos, entry);
    size_t from = bytes.size();
    WholeKey whole{bytes};
    put_key(entry, keys, whole);
    wholes.push_back({from + PREFIX, bytes.size(), run[k]});
  }
  std::sort(wholes.begin(), wholes.end(), [&](const Whole& a, const Whole& b) {
    std::string_view ka(bytes.data() + a.from, a.to - a.from);
    std::string_view kb(bytes.data() + b.from, b.to - b.from);
    int r = ka.compare(kb);
    if (r != 0) return r < 0;
    if (keys.ends_invalid && a.item.start() != b.item.start())
      g_error("in priority format");
    return a.item.start() < b.item.start();
  });
  for (size_t k = 0; k < count; ++k) run[k] = wholes[k].item;
}

}  // namespace

std::vector<uint64_t> sort_records(std::string_view index, const std::string& format,
                                   std::string_view fields, std::string_view priority,
                                   IndexCheck* check, TextMode mode) {
  SortKeys keys = make_keys(fields, priority);
  std::unique_ptr<AccentFolding> folding;
  if (mode == TextMode::kUtf8) {
    folding = std::make_unique<AccentFolding>();
    keys.folding = folding.get();
    keys.accents = !keys.ends_invalid;
  }
  RecordReader reader(format, mode);
  std::vector<uint64_t> order;
  try {
    std::vector<SortItem> items;
    RecordView entry;
    size_t pos = 0;
    for (;;) {
      const size_t start = pos;
      if (pos >= index.size()) break;
      const bool whole = reader.get(index, pos, entry);
      if (check != nullptr) check->record(start, pos, whole, entry);
      if (!whole) break;
      if (items.size() == items.capacity()) {
        items.reserve(std::max<size_t>(1024, items.capacity() * 2));
        advise_huge_pages(items.data(), items.capacity() * sizeof(SortItem));
      }
      items.push_back(make_item(entry, keys, start));
    }
    bool ends_invalid = keys.ends_invalid;
    std::sort(items.begin(), items.end(),
              [ends_invalid](const SortItem& a, const SortItem& b) {
                return carried_order(a, b, ends_invalid);
              });
    // Keys longer than the bytes carried that agree in them stand together.
    // Their records are read again, in an order unlike the text's: the
    // memory of those a few items ahead is asked for before it is needed.
    size_t ahead = 0;
    for (size_t k = 0; k < items.size();) {
      for (; ahead < std::min(items.size(), k + PREFETCH_AHEAD); ++ahead) {
        if (items[ahead].length() > PREFIX)
          prefetch_record(index.data() + items[ahead].start());
      }
      size_t end = k + 1;
      if (items[k].length() > PREFIX) {
        while (end < items.size() && items[end].high == items[k].high &&
               items[end].low == items[k].low && items[end].length() > PREFIX) {
          ++end;
        }
        if (end - k > 1) order_run(index, reader, keys, items.data() + k, end - k);
      }
      k = end;
    }
    order.reserve(items.size());
    for (const SortItem& item : items) order.push_back(item.start());
  } catch (const std::bad_alloc&) {
    g_error("alloc failure in Record*_array");
  }
  return order;
}
