// Tune selection by reference-number ranges.
//
// A selection names the tunes wanted from a file as ranges such as
// "1,4-6,9" or "3.2-7.1" (number, optionally "." and an occurrence written
// "1" to "9" or "a" to "z"). The file is read once, so ranges are taken in
// the order given and tunes are expected in ascending order.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t NO_LIMIT = 4999;      // the occurrence limit; the bounds once used up
constexpr int16_t LAST_NUMBER = 32767;  // the end of an open range: every number

// Reads the next range at `input`, advancing it past what was read.
// Returns 1 on a range (or when the text is used up: all bounds become
// NO_LIMIT), 0 when the text there is malformed. An open end ("3-", and "-"
// for the whole file) reaches LAST_NUMBER, the largest reference number.
int range(int16_t* first, int16_t* last, int16_t* yfirst, int16_t* ylast,
          const char** input);

// Selection state of the current file; reset by `start_file`.
struct SelectionState {
  int16_t first = -999, yfirst = 0;  // start of the current range
  int16_t last = -999, ylast = 0;    // end of the current range
  std::string ranges;                // the ranges text of the selection
  size_t pinput = 0;                 // where the next range begins in `ranges`
  bool ranges_used_up = false;       // no further range is read for this file
  bool have_prev = false;            // a tune of this file has been seen
  int16_t x = 0;                     // number of the current tune
  int16_t prev_x = 0;                // number of the tune before it
  int16_t y = 0;                     // occurrence of the current tune
  int16_t njoint = 0;                // multi-title tunes in a group of equal numbers

  // Starts a file whose selection has the ranges text `text`.
  void start_file(const std::string& text);

  // Counts one more tune of several titles among the tunes of the current
  // number and returns its place among them (1 for the first).
  int16_t next_joint();

  // Whether the file is selected whole: a selection without ranges ("-").
  bool whole_file() const { return ranges == "-"; }
  // Lenient: whether the current tune, whose X: line holds no reference
  // number above 0 ("X:EJ-64", "X:0"), is taken with the whole file.
  bool takes_unnumbered() const { return x < 1 && whole_file(); }

  enum Verdict { SKIPPED, SELECTED, MALFORMED };
  // The selection test for a tune whose X: line has `number` after "X:".
  Verdict test(const char* number);
};
