// The order that the sorter must give, written plainly, record by record:
// the sort's tests check the sort keys against it.
#pragma once

#include <string_view>

#include "common/error.h"
#include "common/record.h"
#include "sorter/order.h"

namespace reference_order {

// The character at `i` folded to lower case; 0 at the end of the text.
inline int folded(std::string_view s, size_t i) {
  return i < s.size() ? static_cast<unsigned char>(lower(s[i])) : 0;
}

// Text order: negative when `s` comes first, positive when `t` does, 0 when
// they are equal. Leading blanks are skipped.
inline int str_cmp(std::string_view s, std::string_view t) {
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

// The order of two records by `priority`: the first key that tells them
// apart decides; 0 when none does. Fatal "in priority format" on reaching a
// character that is no key.
inline int compare(std::string_view priority, const Record& entry1,
                   const Record& entry2) {
  for (char c : priority) {
    int r = 0;
    switch (key_kind(c)) {
      case KeyKind::TEXT:
        r = str_cmp(entry1.field(c), entry2.field(c));
        break;
      case KeyKind::NUMBER: {
        int16_t a = reference_number(entry1.field(c));
        int16_t b = reference_number(entry2.field(c));
        r = (a > b) - (a < b);
        break;
      }
      case KeyKind::BARS:
        r = str_cmp(entry1.bars, entry2.bars);
        break;
      case KeyKind::INVALID:
        g_error("in priority format");
    }
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace reference_order
