/*
 * Adds 16-bit fractions and reduces the sum by a common factor built from small primes.
 */
#include "converter/tune/fraction.h"

#include "common/int16.h"

namespace {
constexpr int prime[] = {2, 3, 5, 7, 11, 13, 17, 0};
}  // namespace

int hcf(int a, int b) {
  int ans = 1;
  // Primes above 17 are never tried, and the loop stops once a prime exceeds a or b, so hcf(12,
  // 18) is 6 but hcf(19, 38) is 1; a zero or negative argument gives 1.
  for (const int* p = prime; *p != 0 && *p <= a && *p <= b; ++p) {
    while (a % *p == 0 && b % *p == 0) {
      a /= *p;
      b /= *p;
      ans *= *p;
    }
  }
  return ans;
}

frac add_frac(frac a, frac b) {
  int16_t n = wrap16(wrap16(a.n * b.d) + wrap16(b.n * a.d));
  int16_t d = wrap16(a.d * b.d);
  int f = hcf(n, d);
  return frac{static_cast<int16_t>(n / f), static_cast<int16_t>(d / f)};
}
