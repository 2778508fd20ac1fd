// Handlers of the bracketing elements of a tune body: chords ("[...]", or
// "+...+" in the obsolete syntax), grace groups ("{...}"), slurs ("(...)",
// or "s...s" in the obsolete syntax) and tuplets ("(3abc", "(p:q:r").
#pragma once

#include <cstdint>

#include "converter/tune/symbol.h"

struct TuneReader;

// Chord, slur and tuplet state.
struct ChordSlurState {
  Note* chord_root = nullptr;     // first note of the open chord; null outside chords
  bool in_old_slur = false;       // between the two signs of an obsolete slur
  frac tuplet_fraction = {1, 1};  // q/p: how the open tuplet's notes count in the bar
  int16_t tuplet_n_notes = 0;     // r: notes the open tuplet covers
  int16_t tuplet_note_no = 0;     // the tuplet's notes counted so far
};

// Counts `n` as the next note of the open tuplet: the middle note takes the
// tuplet's number, the last one the slur end mark, and the tuplet closes.
// Returns true when it closed the tuplet.
bool count_tuplet_note(TuneReader& r, Note* n);

void process_open_chord(TuneReader& r);
void process_close_chord(TuneReader& r);
void process_open_close_chord(TuneReader& r);  // "+": opens or closes a chord (oldchords)
void process_open_grace(TuneReader& r);
void process_close_grace(TuneReader& r);
void process_open_slur(TuneReader& r);
void process_close_slur(TuneReader& r);
void process_open_close_slur(TuneReader& r);  // "s": opens or closes a slur (oldslurs)
// `s` is the element's text after "(": p, then optionally ":q" and ":r".
void process_tuplet(TuneReader& r, const char* s);
