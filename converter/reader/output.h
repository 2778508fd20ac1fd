// What the current tune is read for.
#pragma once

#include <cstdint>

constexpr int16_t TEX_OUTPUT = 1;
constexpr int16_t INDEX_OUTPUT = 2;

struct Output {
  // TEX_OUTPUT or INDEX_OUTPUT; set at the start of every tune.
  int16_t type = TEX_OUTPUT;
  // 1 while a transposition is in force for the tune, else 0.
  int16_t transpose = 0;
  // Opening-bars mode 1 to 4 while the opening bars are captured, else 0.
  int16_t nbars = 0;
  // 1 when warnings are printed: on from the start of the run, so the first
  // tune's header gets the same warnings as every later one.
  int16_t warnings = 1;
};

extern Output output;
