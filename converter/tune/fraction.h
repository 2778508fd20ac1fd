// Fractions of the data model: bar totals and tuplet shares.
//
// Numerator and denominator are 16-bit values and the arithmetic on them is
// 16-bit, so an overlong bar wraps as every number of the model does.
#pragma once

#include <cstdint>

// A fraction; bar totals and tuplet fractions are kept reduced.
struct frac {
  int16_t n = 0;  // numerator
  int16_t d = 0;  // denominator
  bool operator==(const frac&) const = default;
};

// A common factor of `a` and `b` made of the primes 2 to 17 (the highest
// common factor whenever no common prime factor exceeds 17; hcf(0, n) is 1).
int hcf(int a, int b);

// The sum of `a` and `b`, reduced by `hcf`. The arithmetic is 16-bit.
frac add_frac(frac a, frac b);
