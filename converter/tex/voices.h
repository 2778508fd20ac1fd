// Several voices in the TeX output (lenient reading): each voice that
// prints has a staff of its own, the first on top, and the voices' bars are
// merged, bar by bar, into one symbol list of the form that the writer sets
// on several staves: each bar the staves' notes in turn, the lowest first,
// then the first voice's bar line. A note that another voice's notes divide
// is followed by a note space for each of theirs, so that notes that begin
// together stand together.
#pragma once

#include <unordered_map>
#include <vector>

#include "converter/music/key.h"
#include "converter/tex/writer.h"
#include "converter/tune/tune.h"

// The voices of `tune` that print, each on a staff of its own, top first:
// every voice with a note or rest, but the voice overlay.
std::vector<const Voice*> printed_voices(const Tune& tune);

// Merges `voices` (top first) into `score`, emptied first, and records in
// `copies` the copy of each symbol copied. The first voice gives the bar
// lines, the line ends and the fields; the others their notes. Bars are the
// voices' bars with notes in them, counted from the tune's start or, for a
// voice that enters after the first voice's music began and fits after that
// point, from where it entered; a voice with no bar where another has one
// gets a rest of the bar's length there (with a warning where its music
// ended early). Grace notes are left out (with a warning). The note spaces
// that keep the voices together are recorded in the writer's state.
void merge_voices(TexWriter& w, const std::vector<const Voice*>& voices, SymbolList& score,
                  std::unordered_map<const Symbol*, const Symbol*>& copies);

// Declares one staff for each of `voices` (top first), with `clefs` (the
// same order): their number, each one's clef and its voice's name.
void draw_voice_staves(TexWriter& w, const Tune& tune, const std::vector<const Voice*>& voices,
                       const std::vector<StaffClef>& clefs);

// The note spaces that follow `note` to keep the voices together.
int note_pads(const TexWriter& w, const Note& note);
