#include "sorter/order.h"

#include <string>

#include "common/error.h"
#include "common/int16.h"

namespace {

bool counts_in_order(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == ' ' || c == '\t' || c == '\0';
}

// The character at `i` folded to lower case; 0 at the end of the text.
int folded(std::string_view s, size_t i) {
  return i < s.size() ? static_cast<unsigned char>(lower(s[i])) : 0;
}

bool has_text(const Record& entry, char letter) {
  return entry.present[static_cast<size_t>(letter - 'A')];
}

}  // namespace

KeyKind key_kind(char c) {
  if (c == 'X') return KeyKind::NUMBER;
  if (c == '|') return KeyKind::BARS;
  if (c != '\0' && std::string_view("TRFJOCMKL").find(c) != std::string_view::npos) {
    return KeyKind::TEXT;
  }
  return KeyKind::INVALID;
}

size_t next(std::string_view s, size_t i) {
  while (i < s.size() && !counts_in_order(s[i])) ++i;
  return i;
}

int str_cmp(std::string_view s, std::string_view t) {
  size_t i = 0, j = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  while (j < t.size() && t[j] == ' ') ++j;
  for (;;) {
    i = next(s, i);
    j = next(t, j);
    int a = folded(s, i), b = folded(t, j);
    if (a != b) return a - b;
    if (a == 0) return 0;  // both texts have ended
    ++i;
    ++j;
  }
}

int16_t reference_number(std::string_view x) {
  std::string text(x);  // the conversion reads up to a NUL
  return read_int16(text.c_str(), 0);
}

int compare(std::string_view priority, const Record& entry1, const Record& entry2) {
  for (char c : priority) {
    int r = 0;
    switch (key_kind(c)) {
      case KeyKind::TEXT:
        if (has_text(entry1, c) && has_text(entry2, c)) {
          r = str_cmp(entry1.field(c), entry2.field(c));
        }
        break;
      case KeyKind::NUMBER:
        if (has_text(entry1, c) && has_text(entry2, c)) {
          r = compare_numbers(reference_number(entry1.field(c)),
                              reference_number(entry2.field(c)));
        }
        break;
      case KeyKind::BARS:
        if (entry1.has_bars && entry2.has_bars) r = str_cmp(entry1.bars, entry2.bars);
        break;
      case KeyKind::INVALID:
        g_error("in priority format");
    }
    if (r != 0) return r;
  }
  return 0;
}
