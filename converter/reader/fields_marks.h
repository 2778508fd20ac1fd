// Handlers of what a tune body carries besides notes and bar lines: guitar
// chords, accents and macro letters before a note, field lines and backslash
// lines between music lines, comments at a line's end, the justification
// sign "*" and the stave signs "&" and "&&".
#pragma once

#include <string>
#include <string_view>

struct TuneReader;

// A field line or a line beginning with a backslash, read whole. Strips its
// comment (left in `str` without it), appends a FIELD symbol and applies a
// K:, L:, M: or Q: field; T: and W: end the typeset piece at the symbol
// before. Other letters are "%c field not allowed in tune body".
void process_field(TuneReader& r, std::string& str);
// Leniently, a field written inside a music line, "[K:D]" and the like, with
// `str` the text between the brackets: applied as the same field on a line
// of its own at that point, but without ending the line.
void process_inline_field(TuneReader& r, std::string& str);
// A comment, or blanks that end a line.
void process_trailing(TuneReader& r);
// The text between a guitar chord's quotes; its root is transposed in place
// while a transposition is in force.
void process_gchord(TuneReader& r, std::string& str);
// Leniently, a guitar chord that blanks, a tuplet, a line end or another
// chord name follows: it waits for the next note (see new_symbol).
void defer_gchord(TuneReader& r, std::string& str);
// The accent or macro letter that a decoration "!name!" is read as, or NUL
// for a decoration the converter does not draw.
char decoration_mark(std::string_view name);
void process_macro(TuneReader& r, char c);   // 'H' to 'Z'
void process_accent(TuneReader& r, char c);  // '.', 'u', 'v' or '~'
void process_justify(TuneReader& r);
// `level` 1 for "&" (the next stave), 2 for "&&" (back to the first).
void process_ampersand(TuneReader& r, int level);
