// Several voices merged bar by bar into one score that the TeX writer
// walks, as their staves lay them out.
#pragma once

#include <unordered_map>

#include "converter/tex/voices.h"
#include "converter/tex/writer.h"
#include "converter/tune/tune.h"

// Merges the voices of `layout` into `score`, emptied first, and records in
// `copies` the copy of each symbol copied. The first voice gives the bar
// lines, the line ends and the fields; the others their notes. Bars are the
// voices' bars with notes in them, counted from the tune's start or, for a
// voice that enters after the first voice's music began and fits after that
// point, from where it entered; a voice with no bar where another has one
// gets a rest of the bar's length there (with a warning where its music
// ended early). A grace note takes a note space of its own, on every
// staff. The note spaces that keep the voices together are recorded in the
// writer's state.
// Two voices on one staff are written one after the other, the second
// going back to the bar's start; the first has its stems up, the others
// down.
void merge_voices(TexWriter& w, const VoiceLayout& layout, SymbolList& score,
                  std::unordered_map<const Symbol*, const Symbol*>& copies);

