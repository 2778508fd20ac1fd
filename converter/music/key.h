// Key signatures: the K: field's tonic, mode, explicit accidentals, pipe keys
// and stave counts; also a guitar chord's root while transposing.
//
// A key is held as a signed number of sharps (negative: flats), and so is
// the root of a guitar chord, named as the major key of its letter.
#pragma once

#include <cstdint>
#include <string>

#include "converter/music/transpose.h"
#include "converter/tune/symbol.h"
#include "converter/tune/tune.h"

// The key state of the tune being read, set by every key field. A key that
// is not recognised leaves the accidentals as they were, even those of the
// tune before.
struct KeyState {
  Staves staves;                       // the staves the key declares
  int16_t global_accidentals[7] = {};  // accidental code by letter, a = 0 ... g = 6
};

// The names of the major keys by their number of sharps, -8 ("Fb") to 12
// ("B#"), and an empty name for 13. `Key` points at "C", so that Key[k]
// names the key with k sharps.
inline constexpr const char* Key_array[22] = {
    "Fb", "Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F",  "C",  "G",  "D",
    "A",  "E",  "B",  "F#", "C#", "G#", "D#", "A#", "E#", "B#", ""};
inline constexpr const char* const* Key = Key_array + 8;
constexpr int KEY_MIN = -8;
constexpr int KEY_MAX = 12;

// Key[k] for k from -8 to 12. Any other k has no name: the input error
// "transposed key out of range".
const char* key_name(int k);

// Reads a key or chord-root name at s[*i]: a letter A to G and an optional
// '#' or 'b'. Sets `*s_f` to the number of sharps of the major key of that
// name and moves `*i` past it; returns false, changing nothing, when s[*i]
// is not such a letter.
bool read_root(const std::string& s, size_t* i, int* s_f);

// Reads `key->string` ("K:" and the key) and sets `key->info1` (sharps,
// negative for flats, transposition `t` included), `info2` for the pipe
// keys, and the staves and the global accidentals in `state`. With `out`
// (only while the tune is transposed) writes the transposed field to it.
void sharps_flats(Field* key, KeyState& state, const Transposition& t,
                  TransposedText* out);
// The root of a guitar chord (`root`: a letter A to G and an optional '#'
// or 'b') moved by `t`: the sharps of the major key of that name plus the
// transposition. While `t` moves anything, writes the moved root's name to
// `out` (when given); a root moved out of the names is the input error
// "transposed key out of range". Any other text prints
// "Gchord not recognised - using C\n" and is C moved by `t`.
int16_t transpose_root(const std::string& root, const Transposition& t, TransposedText* out);

// Compares the first `n` characters of two texts case-blind, as strncmp
// does with the lower-cased texts. `n` above 98 ends the run with
// "string too long in mystrncasecmp".
int mystrncasecmp(const char* s1, const char* s2, int n);
