// Note attributes in the TeX output: guitar chords, slurs, ties and marks.
//
// The note-group writer calls `draw_attributes` for every note it writes,
// chord notes included, before the note's dots and head, with the direction
// letters of the note's group. Slurs and ties are typeset only under the
// MusiXTeX variants; they are numbered by `slur_level`, last opened first
// closed.
#pragma once

#include "converter/tex/writer.h"
#include "converter/tune/symbol.h"
#include "converter/tune/tune.h"

// Writes the note's guitar chord, the slurs and ties that end and begin at
// it, and its accent and macro marks, in that order. `ul` is 'u' for stems
// up and 'l' for stems down, `lu` the opposite, `ud` the side of slurs ('d'
// for stems up), `beam` the group's direction value (above 0 stems down).
// Fatal "end unrecognised" / "start unrecognised" for an unknown mark.
void draw_attributes(TexWriter& w, const Note& note, char ul, char lu, char ud, int beam);

// Writes the beginning (`change` +1) or end (-1) of a slur (`type` 's') or
// tie ('t') at `note`, and moves `slur_level` by `change`. An end while
// none is open (`slur_level` 0) writes nothing.
void draw_slur(TexWriter& w, const Note& note, Mark type, char ud, int change);

// Warns once of the decorations of `tune` that no mark draws yet, which
// are left out: how many, and which names how often, in the order first
// met ("3 decorations skipped: !p! (2), !wiggle!"). Nothing for a tune
// without them.
void report_undrawn_decorations(TexWriter& w, const Tune& tune);

// Letters for marks placed by pitch and direction (`beam` above 0: stems
// down): a guitar chord above, a bowing mark above, a guitar chord below.
char q_plus(int pitch, int beam);
char n_plus(int pitch, int beam);
char L_minus(int pitch, int beam);
