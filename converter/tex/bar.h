// Bar lines in the TeX output: repeat, double-bar and ending signs, the bar
// with its count, line breaks and the stop of a piece, and the key and meter
// changes given right after a bar line.
#pragma once

#include "converter/tex/writer.h"
#include "converter/tune/symbol.h"

// Writes the bar-line symbol `s`: closes the open notes group, writes its
// sign and the bar (or the line break or stop of the piece it carries),
// with the fields after it; then resets the per-bar state of the writer
// (stem memory of all staves, stave, pending key and meter changes).
void bar2tex(TexWriter& w, const Symbol* s);

// Writes the old-style ending number `repeat` ("\rpt{n}", no line end).
void draw_old_repeat(TexWriter& w, int repeat);
