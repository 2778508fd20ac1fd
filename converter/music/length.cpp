#include "converter/music/length.h"

#include <bit>

int abclog2(int x) {
  // Halving x down to 1 takes as many steps as x has binary digits after its first.
  return x > 1 ? std::bit_width(static_cast<unsigned>(x)) - 1 : 0;
}

int dots(int length) {
  if (length % 15 == 0) return 3;
  if (length % 7 == 0) return 2;
  if (length % 3 == 0) return 1;
  return 0;
}
