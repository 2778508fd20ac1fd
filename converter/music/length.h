// Note lengths, counted in thirty-seconds of a whole note: their level (the
// plain note value they are drawn as) and their dots.
#pragma once

// How often `x` can be halved before it is 1; 0 for x <= 1. The level of a
// length: 5 whole note, 4 half, 3 quarter, 2 eighth, 1 16th, 0 32nd.
int abclog2(int x);

// The dots of a length: 3 when it divides by 15, 2 by 7, 1 by 3, else 0.
int dots(int length);

// Whether a length counts as dotted: divisible by 3 (one dot) or 7 (two).
inline bool is_dotted(int length) {
  return dots(length) > 0;
}
