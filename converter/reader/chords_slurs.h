// Handlers of the bracketing elements of a tune body: chords ("[...]", or
// "+...+" in the obsolete syntax), grace groups ("{...}"), slurs ("(...)",
// or "s...s" in the obsolete syntax) and tuplets ("(3abc", "(p:q:r").
#pragma once

#include <cstdint>
#include <vector>

#include "converter/reader/element.h"
#include "converter/tune/symbol.h"

class TuneReader;

// Chord, slur and tuplet state.
struct ChordSlurState {
  Note* chord_root = nullptr;     // first note of the open chord; null outside chords
  bool in_old_slur = false;       // between the two signs of an obsolete slur
  frac tuplet_fraction = {1, 1};  // q/p: how the open tuplet's notes count in the bar
  int16_t tuplet_n_notes = 0;     // r: notes the open tuplet covers
  int16_t tuplet_note_no = 0;     // the tuplet's notes counted so far
  // Lenient: the notes of the chord being read or just closed, and whether
  // it has just closed (a length, divisor or broken rhythm after it then
  // applies to every note of it: "[ac]4").
  std::vector<Note*> chord_notes;
  bool chord_closed = false;
  // Lenient: the last note outside grace groups, which a broken rhythm after
  // a grace group ("(B2{cB})>A2") dots or shortens.
  Note* main_note = nullptr;
};

// Counts `n` as the next note of the open tuplet: the middle note takes the
// tuplet's number, the last one the slur end mark, and the tuplet closes.
// Returns true when it closed the tuplet.
bool count_tuplet_note(TuneReader& r, Note* n);

void open_chord_element(TuneReader& r, const Element& e);
// Closes the open chord: "not in chord" outside one, "empty chord" without
// a note; a chord of two equal notes is a unison.
void close_chord_element(TuneReader& r, const Element& e);
void open_grace_element(TuneReader& r, const Element& e);
void close_grace_element(TuneReader& r, const Element& e);  // "not in grace" outside one
void open_slur_element(TuneReader& r, const Element& e);
void close_slur_element(TuneReader& r, const Element& e);
void old_slur_element(TuneReader& r, const Element& e);  // "s": opens or closes a slur
// A tuplet: the element's text is "(" and p, then optionally ":q" and ":r".
void tuplet_element(TuneReader& r, const Element& e);
