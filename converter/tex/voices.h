// Several voices in the TeX output (lenient reading): each voice that
// prints has a staff of its own, the first on top, and the voices' bars are
// merged, bar by bar, into one symbol list of the form that the writer sets
// on several staves: each bar the staves' notes in turn, the lowest first,
// then the first voice's bar line. A note that another voice's notes divide
// is followed by a note space for each of theirs, so that notes that begin
// together stand together.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "converter/music/key.h"
#include "converter/tex/writer.h"
#include "converter/tune/tune.h"

// How the voices that print stand on the staves.
struct VoiceLayout {
  // A bracket or a brace over staves `first` to `last` (counted from the
  // top, 0 the first).
  struct Group {
    char kind;  // '[' a bracket, '{' a brace
    int first;
    int last;
  };
  std::vector<std::vector<const Voice*>> staves;  // each staff's voices, top staff first
  std::vector<Group> groups;

  // The voices in the order they stand, top staff first.
  std::vector<const Voice*> voices() const;
};

// Whether `s` is a note or rest that takes time in its bar.
bool is_timed(const Symbol* s);

// The voices of `tune` that print, each on a staff of its own, top first:
// every voice with a note or rest, but the voice overlay.
std::vector<const Voice*> printed_voices(const Tune& tune);

// The staves of `tune`: as its "%%score" or "%%staves" text says (voices
// named by their ids; "(A B)" two voices on one staff, "[...]" staves under
// a bracket, "{...}" under a brace, "|" passed over; a voice it does not
// name is not printed), or each printed voice on a staff of its own.
VoiceLayout voice_layout(const Tune& tune);

// The staves a score layout describes, with the voices of `voices` that it
// names (see `voice_layout`); no staff when it names none of them.
VoiceLayout read_score(const ScoreLayout& score, const std::vector<const Voice*>& voices);

// The instrument of each staff of `layout` (top first), 1 the lowest: a
// brace's staves are one instrument (but for MusicTeX), every other staff
// one of its own.
std::vector<int> staff_instruments(const TexWriter& w, const VoiceLayout& layout);

// Declares the staves of `layout`, with `clefs` (one a staff, top first):
// their instruments, each staff's clef, each instrument's name (its
// voices' names), brackets and braces.
void draw_voice_staves(TexWriter& w, const Tune& tune, const VoiceLayout& layout,
                       const std::vector<StaffClef>& clefs);

// The note spaces that follow `note` to keep the voices together.
int note_pads(const TexWriter& w, const Note& note);

// Before a note of a tune of several voices: "\abcslice{n}", the slice of
// the bar it begins (the notes that begin together, counted through the
// tune), which the macro file moves on every staff alike where a text
// needs room.
void draw_slice(TexWriter& w, const Note& note);

// After a note: its note spaces, "\abcslice{n}\sk" each.
void draw_pads(TexWriter& w, const Note& note);
