// Fractions, the meter and the default note length.
//
// Every length is counted in thirty-seconds of a whole note: a quarter note
// is 8, an eighth 4, a whole note 32. The meter field fixes the time
// signature, the length of a full bar, the beam limit of automatic beaming
// and whether the time is compound; the default note length field overrides
// the default length that the meter implies.
#pragma once

#include <cstdint>
#include <string>

#include "common/record.h"
#include "converter/reader/symbol.h"

// The time base of the current tune. The values carry over from field to
// field and from tune to tune; only the calls below change them.
struct MeterState {
  int16_t dnl = 0;            // default note length: 1, 2, 4 or 8
  int16_t bar_length = 0;     // length of a full bar; kept by an unrecognised meter
  int16_t max = 0;            // beam limit of automatic beaming: 8, 12 or 16
  int16_t compound_time = 0;  // 1 when the meter's numerator is divisible by 3
};

extern MeterState meter_state;

// A common factor of `a` and `b` made of the primes 2 to 17 (the highest
// common factor whenever no common prime factor exceeds 17; hcf(0, n) is 1).
int hcf(int a, int b);

// Stores the sum of `a` and `b`, reduced by `hcf`, in `*ans` (which may be
// the variable passed as `a`). The arithmetic is 16-bit.
void add_frac(frac a, frac b, frac* ans);

// Interprets the meter field in `meter->string` ("M:" and the meter text):
// sets `meter->info1` and `info2` (-4/4 common time, -2/4 cut time), `dnl`,
// `max`, `compound_time` and, for a recognised meter, `bar_length`. Prints
// "meter not recognised\n" for a meter it cannot read.
void set_base(Field* meter);

// Interprets a default note length text ("1/4", "1/8", "1/16", "1/32",
// leading blanks allowed) and sets `dnl`; otherwise prints
// "default note length not recognised\n" and sets `dnl` to 4.
void set_dnl(const std::string& dnl_str);

// Derives the default note length from the record's M field and writes it
// into its L field as "1/%d".
void get_dnl(Record* entry);
