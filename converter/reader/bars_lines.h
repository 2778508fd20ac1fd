// Handlers of a tune's horizontal structure: bar lines with the bar-length
// check and the numbering of bars, the endings "[1" and "[2", ties, the
// continuation backslash and the end of a music line.
#pragma once

#include <cstdint>

#include "converter/reader/element.h"
#include "converter/tune/symbol.h"

class TuneReader;

// Bar accounting of the current input line; the scanner restarts
// `fbar_total` and `bar_no` on every line.
struct BarState {
  frac fbar_total = {0, 1};  // shares of the notes since the last bar line or line start
  int16_t bar_no = 0;        // number of the current bar within the input line
  Barline* bar_start = nullptr;  // the bar line that opened the current bar
  bool continuation = false;     // the music line has met a continuation backslash
};

// A bar line: `e.value` is its Barline type, SINGLE_BAR ... SECOND_ENDING.
// The bar it closes is measured (in a tune of one stave) and numbered.
void bar_element(TuneReader& r, const Element& e);
// "[1" or "[2": `e.value` 1 turns the bar line before into a first ending,
// 2 an end repeat into a second ending; anything else is
// "repeat inappropriate for bar type".
void ending_element(TuneReader& r, const Element& e);
// A tie: the open note starts one, the next note ends it.
// Leniently read: a voice overlay "&" in a tune of one staff, reported
// once a tune and left out of the music; the transposed copy keeps it, its
// notes moved, read into a voice of the tune that nothing prints.
void overlay_element(TuneReader& r, const Element& e);
void tie_element(TuneReader& r, const Element& e);
void continuation_element(TuneReader& r, const Element& e);
// The newline ends the score line at the last symbol, unless a
// continuation came before it.
void newline_element(TuneReader& r, const Element& e);
