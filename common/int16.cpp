/*
 * Reads decimal digits as 16-bit values in three ways: wrapping (scan_digits), stopping at
 * INT16_MAX (scan_count), or as "%d" with leading space and a sign (scan_int16).
 */
#include "common/int16.h"

namespace {
bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

int16_t scan_digits(const char*& p) {
  uint32_t value = 0;  // kept modulo 2^16 as it grows
  while (is_digit(*p)) value = (value * 10 + static_cast<uint32_t>(*p++ - '0')) & 0xffffu;
  return wrap16(value);
}

int16_t scan_count(const char*& p) {
  int value = 0;
  while (is_digit(*p)) {
    value = value * 10 + (*p++ - '0');
    // Clamping at each digit keeps value * 10 within int.
    if (value > INT16_MAX) value = INT16_MAX;
  }
  return static_cast<int16_t>(value);
}

bool scan_int16(const char*& p, int16_t& out) {
  const char* s = p;
  while (is_c_space(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  if (!is_digit(*s)) return false;
  const int16_t value = scan_digits(s);
  // "-32768": the digits wrap to -32768, and the negation, done in long long, wraps back to
  // -32768.
  out = negative ? wrap16(-static_cast<long long>(value)) : value;
  p = s;
  return true;
}

int16_t read_int16(const char* s, int16_t fallback) {
  int16_t v = fallback;
  // s is a copy, and a failed scan leaves v at the fallback.
  scan_int16(s, v);
  return v;
}
