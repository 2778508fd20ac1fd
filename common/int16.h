// 16-bit integer arithmetic of the data model.
//
// Every integer of the tune and index data is a 16-bit signed value: numbers
// read from text and the arithmetic done on them wrap as such a value does
// ("X:40000" is tune -25536). These helpers make that wrap deliberate.
#pragma once

#include <cstdint>

// Whether `c` is a decimal digit.
inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The 16-bit signed value that `v` wraps to.
inline int16_t wrap16(long long v) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(v)));
}

// Reads the decimal digits at `p` (none reads as 0) and moves `p` past them;
// the value wraps as a 16-bit value does.
int16_t scan_digits(const char*& p);

// Reads the decimal digits at `p` as `scan_digits` does, but as a count
// that stops growing at the largest 16-bit value, so that an overlong
// number is never taken for a small one.
int16_t scan_count(const char*& p);

// Reads a decimal number as "%d" does into a 16-bit int: leading white space,
// an optional sign, then digits. Returns false, leaving `out` unchanged, when
// no digit follows. On success `p` is moved past the digits.
bool scan_int16(const char*& p, int16_t& out);

// The number at the start of `s` as by "%d", or `fallback` when there is none.
int16_t read_int16(const char* s, int16_t fallback = 0);
