#include "converter/music/key.h"

KeyState key_state;

// Placeholder until the key reader exists: every key is C with one treble
// stave.
void sharps_flats(Field* key) {
  key->info1 = 0;
  key_state.bass = 0;
  key_state.treble = 1;
}
