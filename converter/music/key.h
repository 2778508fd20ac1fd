// Key signatures: the K: field's tonic, mode, explicit accidentals, pipe keys
// and stave counts; also a guitar chord's root while transposing.
//
// A key is held as a signed number of sharps (negative: flats). The same
// reading serves a chord root ("G:" and the root), which sets nothing but
// the field's `info1`.
#pragma once

#include <cstdint>
#include <string>

#include "converter/reader/symbol.h"

// Key state of the current tune, set by every key field.
struct KeyState {
  int16_t bass = 0;                    // number of bass staves (0 to 9)
  int16_t treble = 0;                  // number of treble staves (0 to 9)
  int16_t global_accidentals[7] = {};  // accidental code by letter, a = 0 ... g = 6
};

extern KeyState key_state;

// The names of the major keys by their number of sharps, -8 ("Fb") to 12
// ("B#"), and an empty name for 13. `Key` points at "C", so that Key[k]
// names the key with k sharps.
extern const char* const Key_array[22];
extern const char* const* const Key;
constexpr int KEY_MIN = -8;
constexpr int KEY_MAX = 12;

// Key[k] for k from -8 to 12. Any other k has no name: the run ends with
// "transposed key out of range" (an input error).
const char* key_name(int k);

// Reads a key or chord-root name at s[*i]: a letter A to G and an optional
// '#' or 'b'. Sets `*s_f` to the number of sharps of the major key of that
// name and moves `*i` past it; returns false, changing nothing, when s[*i]
// is not such a letter.
bool read_root(const std::string& s, size_t* i, int* s_f);

// Reads `key->string` ("K:" or, for a guitar chord's root, "G:" and the text)
// and sets `key->info1` (sharps, negative for flats, transposition included),
// `info2` for the pipe keys, and for a key field the stave counts and the
// global accidentals. While transposing, writes the transposed field.
void sharps_flats(Field* key);

// Moves `*c` over blanks in `s`; while transposing writes one blank for each.
void ignore_space(const char* s, int* c);
// Moves `*c` over letters in `s`; while transposing writes each of them.
void ignore_alpha(const char* s, int* c);
// Compares the first `n` characters of two texts case-blind, as strncmp
// does with the lower-cased texts. `n` above 98 ends the run with
// "string too long in mystrncasecmp".
int mystrncasecmp(const char* s1, const char* s2, int n);
