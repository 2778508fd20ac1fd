// Handlers of a tune's horizontal structure: bar lines with the bar-length
// check and the numbering of bars, the endings "[1" and "[2", blanks, ties,
// the continuation backslash and the end of a music line.
#pragma once

#include <cstdint>

#include "converter/tune/symbol.h"

struct TuneReader;

// Bar accounting of the current input line; the scanner restarts
// `fbar_total` and `bar_no` on every line.
struct BarState {
  frac fbar_total = {0, 1};  // shares of the notes since the last bar line or line start
  int16_t bar_no = 0;        // number of the current bar within the input line
  Barline* bar_start = nullptr;  // the bar line that opened the current bar
  bool continuation = false;     // the music line has met a continuation backslash
};

// `bar_type` is a Barline type: SINGLE_BAR ... SECOND_ENDING.
void process_bar(TuneReader& r, int bar_type);
// `no` is the number after "[": 1 turns the bar line before into a first
// ending, 2 an end repeat into a second ending.
void process_repeat(TuneReader& r, int no);
void process_space(TuneReader& r);
void process_tie(TuneReader& r);
void process_continuation(TuneReader& r);
void process_newline(TuneReader& r);
