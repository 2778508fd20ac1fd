// Handlers of what a tune body carries besides notes and bar lines: guitar
// chords, accents and macro letters before a note, field lines and backslash
// lines between music lines, comments at a line's end, the justification
// sign "*" and the stave signs "&" and "&&".
#pragma once

#include <string_view>

#include "converter/reader/element.h"

class TuneReader;

// A field line or a line beginning with a backslash (`e.inner`, read
// whole): strips its comment, appends a FIELD symbol and applies a K:, L:,
// M: or Q: field; T: and W: end the typeset piece at the symbol before.
// Other letters are "%c field not allowed in tune body".
void field_line_element(TuneReader& r, const Element& e);
// Leniently, a field written inside a music line, "[K:D]" and the like, with
// `e.inner` the text between the brackets: applied as the same field on a
// line of its own at that point, but without ending the line.
void inline_field_element(TuneReader& r, const Element& e);
// The text between a guitar chord's quotes (`e.inner`) on the new symbol;
// its root is transposed while a transposition is in force.
void gchord_element(TuneReader& r, const Element& e);
// Leniently, a guitar chord that blanks, a tuplet, a line end or another
// chord name follows: it waits for the next note (see new_symbol).
void waiting_gchord_element(TuneReader& r, const Element& e);
// The accent or macro letter that a decoration "!name!" is read as, or NUL
// for a decoration the converter does not draw.
char decoration_mark(std::string_view name);
// An accent ('.', 'u', 'v', '~') or macro letter ('H' to 'Z'), `e.value`,
// on the open note.
void mark_element(TuneReader& r, const Element& e);
// Leniently, a decoration the converter does not draw: a warning.
void skipped_decoration_element(TuneReader& r, const Element& e);
void justify_element(TuneReader& r, const Element& e);
// "&" (the next stave) or "&&" (back to the first).
void stave_element(TuneReader& r, const Element& e);
