// Handlers of the bracketing elements of a tune body: chords ("[...]", or
// "+...+" in the obsolete syntax), grace groups ("{...}"), slurs ("(...)",
// or "s...s" in the obsolete syntax) and tuplets ("(3abc", "(p:q:r").
#pragma once

#include <cstdint>

#include "converter/reader/symbol.h"

// Chord, slur and tuplet state; reset by `reset_chords_slurs` at the start
// of every tune.
struct ChordSlurState {
  Note* chord_root = nullptr;     // first note of the open chord; null outside chords
  int16_t in_old_slur = 0;        // 1 between the two signs of an obsolete slur
  frac tuplet_fraction = {1, 1};  // q/p: how the open tuplet's notes count in the bar
  int16_t tuplet_n_notes = 0;     // r: notes the open tuplet covers
  int16_t tuplet_note_no = 0;     // the tuplet's notes counted so far
};

extern ChordSlurState chord_state;

void reset_chords_slurs();

// Counts `n` as the next note of the open tuplet: the middle note takes the
// tuplet's number, the last one the slur end mark, and the tuplet closes.
// Returns true when it closed the tuplet.
bool count_tuplet_note(Note* n);

void process_open_chord();
void process_close_chord();
void process_open_close_chord();  // "+": opens or closes a chord (oldchords)
void process_open_grace();
void process_close_grace();
void process_open_slur();
void process_close_slur();
void process_open_close_slur();  // "s": opens or closes a slur (oldslurs)
// `s` is the element's text after "(": p, then optionally ":q" and ":r".
void process_tuplet(const char* s);
