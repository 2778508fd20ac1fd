// Beaming: the beam ends marked while a body is read, and the beam groups
// counted over the finished symbol list.
//
// Notes shorter than a quarter note written together share a beam. Every
// element that breaks a beam calls `end_beam`, which marks the open note;
// `process_beams` then writes into the first note of each group the number
// of symbols that the group covers.
#pragma once

#include <cstdint>

#include "converter/tune/symbol.h"

class TuneReader;

// The current beam.
struct BeamState {
  int16_t n_notes = 0;         // notes read into the current beam; 0 after end_beam
  Note* beam_start = nullptr;  // the note that started the current beam
  int16_t beam_length =
      0;  // lengths of ordinary notes outside tuplets; 0 after end_beam and bar lines
};

// Ends the current beam at the open note: counts it as a note of an open
// tuplet (outside grace groups; "empty tuplet" when it would be the first),
// appends the beam-end mark to its `end` and sets `n_notes` to 0. Without an
// open note while notes were counted, ends the run with "no note".
// `beam_length` becomes 0.
void end_beam(TuneReader& r);

// Counts the beam groups over the first `n` symbols of the list that begins
// at `s`: sets `n_notes` on the first symbol of each group (and on the first
// of a trailing run of grace notes). A chord's later notes always join the
// group of the note before them, and a chord continues a group only when
// neither its first nor its last note ends a beam.
void process_beams(int n, Symbol* s);
