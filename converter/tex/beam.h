// Note groups in the TeX output: beams, notes, chords, rests and ties.
//
// `beam2tex` writes one group of note symbols as the tune reader marked it:
// a beam group, a single note, a chord or a rest. It chooses the stem
// direction, fits the beam's slope to the notes, writes the beam macros with
// their levels, the heads with accidentals, dots, chord notes and tuplet
// figure, splits grace notes inside a beam into a grace group of their own,
// adds MusicTeX's extra spaces and ties, and ends the score line or the
// piece when the group's last symbol says so.
#pragma once

#include "converter/tex/writer.h"
#include "converter/tune/symbol.h"

// Writes the group of `n` symbols from `first` on. `beam` is 0 for an
// ordinary group, -1 for a grace group of its own (stems up), and +1 or -1
// for grace notes split off a beam (against the beam's direction). Fatal
// errors: "note too long" for a note or rest longer than a dotted whole
// note, "beam length is 0", "beam lengths are different", "grace notes at
// end of beam", and consistency checks of the group's count. A pitch beyond
// the package's letters is drawn at the nearest letter.
void beam2tex(TexWriter& w, int n, const Symbol* first, int beam);

// The macro name of a note head at length level `level` (see `abclog2`)
// with stems `ul` ('u' up, 'l' down): "wh", "hu", "qu", "cu", "ccu", ...
std::string note_head(int level, char ul);

// Writes the rest of `level` (0 to 5); nothing for any other level.
void draw_rest(TexWriter& w, int level);

// Writes the dot prefix of a dotted note, nothing for an undotted one.
void draw_pt(TexWriter& w, const Note& note);

// Writes the further notes of the chord whose first note is `root` as heads
// without spacing.
void draw_chord(TexWriter& w, const Symbol* root);

// MusicTeX only: writes the tie from `note`, on the side that the stave's
// last stem direction leaves free; `str` is "in" when a note follows.
void draw_tie(TexWriter& w, const Note& note, const char* str);
