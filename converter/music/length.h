// Note lengths, counted in thirty-seconds of a whole note: their level (the
// plain note value they are drawn as) and their dots.
#pragma once

#include <array>
#include <bit>
#include <cstddef>

// How often `x` can be halved before it is 1; 0 for x <= 1. The level of a
// length: 5 whole note, 4 half, 3 quarter, 2 eighth, 1 16th, 0 32nd.
inline int abclog2(int x) {
  // Halving x down to 1 takes as many steps as x has binary digits after its first.
  return x > 1 ? std::bit_width(static_cast<unsigned>(x)) - 1 : 0;
}

// The dots of a length: 3 when it divides by 15, 2 by 7, 1 by 3, else 0.
constexpr int dots_by_division(int length) {
  if (length % 15 == 0) return 3;
  if (length % 7 == 0) return 2;
  if (length % 3 == 0) return 1;
  return 0;
}

// The dots of the lengths up to 127, which every written note has, looked up.
inline constexpr auto DOTS_OF_LENGTH = [] {
  std::array<unsigned char, 128> table{};
  for (int length = 0; length < 128; ++length) {
    table[static_cast<size_t>(length)] = static_cast<unsigned char>(dots_by_division(length));
  }
  return table;
}();

// The dots of a length: 3 when it divides by 15, 2 by 7, 1 by 3, else 0.
inline int dots(int length) {
  if (length >= 0 && length < 128) return DOTS_OF_LENGTH[static_cast<size_t>(length)];
  return dots_by_division(length);
}

// Whether a length counts as dotted: divisible by 3 (one dot) or 7 (two).
inline bool is_dotted(int length) {
  return dots(length) > 0;
}
