// Transposition state and the transposed ABC output "transpose.abc".
//
// `offset` moves every note letter by diatonic steps; `transpose` moves the
// key signature along the circle of fifths. Both are 0 unless option -t or
// the per-tune prompts set them.
#pragma once

#include <cstdint>
#include <string>

#include "common/output_file.h"

struct TransposeState {
  int16_t offset = 0;     // diatonic steps added to every note letter; per run or tune
  int16_t transpose = 0;  // fifths added to the key signature; per run or tune
  int16_t nblanks = 0;    // empty lines written since the last copied line; per file
  OutputFile Trans;       // "transpose.abc", opened by option -t
  int16_t tnote = 0;    // 1 while a note's transposed text waits to be written; per tune
  int16_t toctave = 0;  // steps the pending note is written above its stored pitch:
                        // 7 on a bass stave, else 0; cleared with `tnote`
};

extern TransposeState trans_state;

// Sets `offset` and `transpose` from "^n" (up) or "_n" (down), n being 2, 4,
// 5 or 8; any other number is fatal "transpose interval not recognised".
void interval(const std::string& s);

// Refuses transposition amounts beyond two octaves of fifths or steps, where
// the accidental arithmetic stops counting sevens: fatal
// "transpose interval not recognised".
void check_transposition_range();

// Writes a whole line unchanged to the transposed output; `nblanks` = 0.
void output_transline(const std::string& s);

// Opens "transpose.abc" for the run.
void open_transposed_output();

// Corrects the explicit accidental of the open note (`symbols.note`) for the
// key change; `pitch` is the note's pitch with the offset added. Ends the
// run with "transpose - too many flats" or "transpose - too many sharps"
// when the result would need more than two.
void transpose_accidental(int pitch);

// Writes the open note to the transposed output: its accidental, then its
// spelling ("z" for a rest), `toctave` steps above its stored pitch so that a
// note of a bass stave keeps the octave it was written in. A pitch without a
// spelling (below "C," or above "b'") ends the run with "transposed note out
// of range". Clears `tnote` and `toctave`.
void transpose_note();

// While the tune is transposed (`output.transpose`): writes a pending
// transposed note, then the current element's text unchanged.
void output_transpose();
