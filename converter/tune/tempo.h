// A tempo field ("Q:") read once into values, in the strict reading's form
// and in the forms of the 2.1 standard that the lenient reading takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The strict reading's tempo: a beat ("C", "Cn" units of the default
// length, or "1/d") and '=', or no beat (the default length); then beats
// per minute, or "C"/"Cn": the tempo before, kept for the new beat.
struct StrictTempo {
  bool operator==(const StrictTempo&) const = default;

  bool valid = false;     // false: the field cannot be read ("in Q field")
  int16_t length = 0;     // the beat, in 32nds
  bool relative = false;  // the tempo before, converted to `new_beat`
  int16_t new_beat = 0;   // relative: the beat the tempo before is counted in
  int16_t bpm = 0;        // beats per minute, unless relative
};

// The lenient reading's tempo: texts in quotes before or after the beats
// ("Allegro" 1/4=120), one beat or several (1/4 3/8 1/4=40), beats of any
// length (3/8=120), the old forms (120, C=120, C2=C), or a text alone,
// quoted or not. What cannot be read as a tempo is a text.
struct TempoMark {
  bool operator==(const TempoMark&) const = default;
  // Whether it prints nothing.
  bool empty() const { return before.empty() && after.empty() && beats.empty(); }

  std::string before;          // the text before the beats
  std::string after;           // the text after them
  std::vector<int16_t> beats;  // the beat notes, in 32nds
  bool relative = false;       // "=C": the tempo before, kept for the new beat
  int16_t bpm = 0;             // beats per minute, unless relative
  int16_t new_beat = 0;        // "=Cn": the new beat, in 32nds
};

// Both readings of one Q: field's text.
struct Tempo {
  bool operator==(const Tempo&) const = default;
  StrictTempo strict;
  TempoMark mark;
};
