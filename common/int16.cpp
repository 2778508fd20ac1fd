#include "common/int16.h"

namespace {
bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

bool scan_int16(const char*& p, int16_t& out) {
  const char* s = p;
  while (is_c_space(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  if (*s < '0' || *s > '9') return false;
  uint32_t value = 0;  // kept modulo 2^16 as it grows
  while (*s >= '0' && *s <= '9') value = (value * 10 + static_cast<uint32_t>(*s++ - '0')) & 0xffffu;
  out = wrap16(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
  p = s;
  return true;
}

int16_t read_int16(const char* s, int16_t fallback) {
  int16_t v = fallback;
  scan_int16(s, v);
  return v;
}
