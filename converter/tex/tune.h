// The layout of one tune in the TeX output.
//
// `tune2tex` writes a tune's header texts as macro definitions, opens the
// tune, sets key signature, staves, meter, note spacing and tempo, then walks
// the symbol list: bar lines go to the bar-line writer, note groups to the
// note-group writer, fields and stave changes are written here. The writers
// of keys, meters, spacing and tempo serve the header and fields met in the
// body alike.
#pragma once

#include <string>
#include <vector>

#include "converter/tex/writer.h"
#include "converter/tune/header.h"
#include "converter/tune/symbol.h"
#include "converter/tune/tune.h"

// Writes the whole tune: header-text definitions, key, staves, meter,
// spacing and tempo, then its symbols (the head, standing for the start of
// the tune, is not written), and closes the tune. The texts come from the
// tune's header.
void tune2tex(TexWriter& w, const Tune& tune);

// Writes the body of a tune: the symbols after the head `symbols` up to
// the `count`-th counting the head, each by its kind (note groups whole).
void body2tex(TexWriter& w, int count, const Symbol* symbols);

// Closes the tune: an open notes group, the piece, the tune's brace, a pipe
// key; then an empty line. Drops the stem memory.
void end_tune(TexWriter& w);

// Writes the key signature of a K: field and resets the stem memory of all
// staves; opens a pipe key at a piece's start, changes the signature at once
// between notes, or leaves the change to the bar line being written.
void key2tex(TexWriter& w, const Field* f);

// MusiXTeX's name of clef number `clef` ("\bass", "\alto", "\treble"),
// or the number for the others.
std::string clef_name(int16_t clef);

// Declares the staves of the tune.
void draw_staves(TexWriter& w);

// Writes the meter of an M: field; outside a notes group inside a piece the
// next bar line becomes a change of context.
void draw_meter_new(TexWriter& w, const Field* meter);

// Writes the note spacing given by `size` (the text of an E field), or the
// default spacing.
void draw_size(TexWriter& w, const std::string& size);

// Reads the tempo text after "Q:" of `tempo`, sets the beat note and the
// beats per minute, and writes the metronome mark. Fatal "in Q field" for a
// text that cannot be read.
void draw_tempo(TexWriter& w, const Field* tempo);

// Writes a field met in the tune body, by its letter; a field already
// written by `scan_fields` is skipped.
void fields2tex(TexWriter& w, const Field* f);

// Writes the M: fields that directly follow `s` and marks them written; K:
// fields are written too when `keys` is true, else only announced for the
// bar.
void scan_fields(TexWriter& w, const Symbol* s, bool keys);

void draw_part(TexWriter& w, const std::string& part);  // "\Pline{part}%"
void draw_tex(TexWriter& w, const std::string& line);   // a TeX line given in the body
// "\user<c>" for each character of `s` (macro letters, and the accents of a
// symbol without a note).
void draw_usercmd(TexWriter& w, const std::string& s);
