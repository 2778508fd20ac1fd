// Key signatures: the K: field's tonic, mode, explicit accidentals, pipe keys
// and stave counts; also a guitar chord's root while transposing.
#pragma once

#include <cstdint>

#include "converter/reader/symbol.h"

// Key state of the current tune, set by every key field.
struct KeyState {
  int16_t bass = 0;    // number of bass staves (0 to 9)
  int16_t treble = 0;  // number of treble staves (0 to 9)
  int16_t global_accidentals[7] = {};  // accidental code by letter, a = 0 ... g = 6
};

extern KeyState key_state;

// Reads `key->string` ("K:" or, for a guitar chord's root, "G:" and the text)
// and sets `key->info1` (sharps, negative for flats, transposition included),
// `info2` for the pipe keys, and for a key field the stave counts and the
// global accidentals. While transposing, writes the transposed field.
void sharps_flats(Field* key);
