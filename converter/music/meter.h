// The meter and the default note length.
//
// Every length is counted in thirty-seconds of a whole note: a quarter note
// is 8, an eighth 4, a whole note 32. The meter field fixes the time
// signature, the length of a full bar, the beam limit of automatic beaming
// and whether the time is compound; the default note length field overrides
// the default length that the meter implies.
#pragma once

#include <cstdint>
#include <string>

#include "converter/tune/diagnostics.h"
#include "converter/tune/symbol.h"

// The time base of the tune being read. The values carry over from field
// to field and from tune to tune (an unrecognised meter keeps the bar length
// of the meter before it); only the calls below change them.
struct MeterState {
  int16_t dnl = 0;             // default note length: 1, 2, 4 or 8
  int16_t bar_length = 0;      // length of a full bar; kept by an unrecognised meter
  int16_t max = 0;             // beam limit of automatic beaming: 8, 12 or 16
  bool compound_time = false;  // the meter's numerator is divisible by 3
};

// Interprets the meter field in `meter->string` ("M:" and the meter text):
// sets `meter->info1` and `info2` (-4/4 common time, -2/4 cut time), and in
// `m` `dnl`, `max`, `compound_time` and, for a recognised meter,
// `bar_length`. Reports "meter not recognised" to `diagnostics` for a meter
// it cannot read.
void set_base(Field* meter, MeterState& m, Diagnostics& diagnostics);

// Interprets a default note length text ("1/4", "1/8", "1/16", "1/32",
// leading blanks allowed) and sets `m.dnl`; otherwise reports
// "default note length not recognised" to `diagnostics` and sets `m.dnl`
// to 4.
void set_dnl(const std::string& dnl_str, MeterState& m, Diagnostics& diagnostics);

// The default note length that the meter text `meter` (without "M:")
// implies, as "1/%d"; derived through `set_base` on `m`, which it changes.
std::string default_length_text(const std::string& meter, MeterState& m,
                                Diagnostics& diagnostics);
