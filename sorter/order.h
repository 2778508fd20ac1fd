// The sorter's order of index records.
//
// Records are ordered by a priority list of key characters, the most
// significant first: T, R, F, J, O, C, M, K or L orders by that field's text
// in text order, X by the reference number, '|' by the bars in text order.
// Any other character is fatal ("in priority format"), but only once a
// comparison reaches it. A key whose field the format lacks orders nothing.
//
// Text order ignores case and every character but letters, digits, blanks
// and tabs (bytes above 127 included); blanks and tabs come before digits,
// digits before letters, and a text that is the beginning of another comes
// first. Under -u a text is read by its base letters (sorter/fold.h), so
// that accented Latin letters count as the ASCII letters they fold to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What a priority character orders by.
enum class KeyKind {
  TEXT,     // a field's text, in text order
  NUMBER,   // the reference number X, numerically
  BARS,     // the bars text, in text order
  INVALID,  // no key: fatal when a comparison reaches it
};

// The key of the priority character `c`.
KeyKind key_kind(char c);

// The first position at or after `i` in `s` that holds a letter, a digit, a
// blank or a tab, or the end of the text (`s.size()`, or a NUL byte).
size_t next(std::string_view s, size_t i);

// The reference number in `x` as the standard integer conversion reads it
// (leading white space and a sign allowed, no number gives 0), wrapped to 16
// bits.
int16_t reference_number(std::string_view x);
