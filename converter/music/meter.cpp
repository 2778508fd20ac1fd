/*
 * Reads the M: and L: fields into a MeterState, with lengths counted in thirty-seconds of a whole
 * note. set_base sets the default length, beam limit, bar length and compound time from the meter
 * text. set_dnl then overrides the default length, but only until the next set_base call rewrites
 * it. default_length_text runs set_base on a temporary field.
 */
#include "converter/music/meter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/int16.h"

namespace {

bool begins_with(const std::string& s, size_t from, const char* literal) {
  return s.compare(from, std::char_traits<char>::length(literal), literal) == 0;
}

}  // namespace

void set_base(Field* meter, MeterState& m, Diagnostics& diagnostics) {
  const std::string& s = meter->string;
  const size_t text = 2;  // the meter text follows "M:"
  m.dnl = 4;
  size_t last = s.size();
  while (last > text && s[last - 1] == ' ') --last;
  char final_char = last > 0 ? s[last - 1] : '\0';
  // A trailing 'l' or 's' doubles or halves the default eighth (4); the halving below for short
  // meters still applies afterwards.
  if (final_char == 'l') m.dnl = 2;
  if (final_char == 's') m.dnl = 8;

  m.max = 16;
  if (begins_with(s, text, "2/4") || begins_with(s, text, "3/2")) {
    m.max = 8;
  } else {
    for (const char* lit : {"3/4", "3/8", "5/8", "6/8", "9/8", "12/8"}) {
      if (begins_with(s, text, lit)) m.max = 12;
    }
  }

  if (s.size() > text && s[text] == 'C') {
    meter->info2 = 4;
    meter->info1 = (s.size() > text + 1 && s[text + 1] == '|') ? -2 : -4;
    m.bar_length = 32;
  } else {
    const char* p = s.c_str() + std::min(text, s.size());
    if (scan_int16(p, meter->info1) && *p == '/') {
      ++p;
      scan_int16(p, meter->info2);
    }
    if (meter->info1 < 1 || meter->info1 > 100 || meter->info2 < 1 ||
        meter->info2 > 100) {
      diagnostics.message("meter not recognised");
      meter->info1 = -4;
      meter->info2 = 4;
    } else {
      // For example, 6/8 gives 24 and keeps dnl 4 since 24 is not below 24; 2/4 gives 16 and
      // halves dnl, since 8 < 12.
      m.bar_length = static_cast<int16_t>((meter->info1 * 32) / meter->info2);
      if (4 * meter->info1 < 3 * meter->info2) m.dnl = static_cast<int16_t>(m.dnl / 2);
    }
  }
  // Common, cut and unrecognised meters (-4, -2) are never compound.
  m.compound_time = std::abs(meter->info1) % 3 == 0;
}

void set_dnl(const std::string& dnl_str, MeterState& m, Diagnostics& diagnostics) {
  size_t i = 0;
  while (i < dnl_str.size() && dnl_str[i] == ' ') ++i;
  struct Length {
    const char* text;
    int16_t dnl;
  };
  static constexpr Length LENGTHS[] = {{"1/4", 8}, {"1/8", 4}, {"1/16", 2}, {"1/32", 1}};
  // Matched as prefixes after the blanks, so trailing text is ignored.
  for (const Length& l : LENGTHS) {
    if (begins_with(dnl_str, i, l.text)) {
      m.dnl = l.dnl;
      return;
    }
  }
  diagnostics.message("default note length not recognised");
  m.dnl = 4;
}

std::string default_length_text(const std::string& meter, MeterState& m,
                                Diagnostics& diagnostics) {
  Field field;
  field.string = "M:" + meter;
  set_base(&field, m, diagnostics);
  char text[16];
  // dnl 4 prints "1/8", dnl 1 prints "1/32"; set_base never leaves dnl at 0.
  std::snprintf(text, sizeof text, "1/%d", 32 / m.dnl);
  return text;
}
