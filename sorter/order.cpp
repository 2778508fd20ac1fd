/*
 * Maps each priority character to what it orders by, and gives text order its helpers: skipping
 * bytes that do not count, and reading a reference number.
 */
#include "sorter/order.h"

#include <string>

#include "common/error.h"
#include "common/int16.h"

namespace {

// A NUL counts so that next stops on it, ending the text there.
bool counts_in_order(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == ' ' || c == '\t' || c == '\0';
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

int16_t reference_number(std::string_view x) {
  std::string text(x);  // the conversion reads up to a NUL
  return read_int16(text.c_str(), 0);
}
