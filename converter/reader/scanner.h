// The tune-body scanner: reads the body of one tune into its symbol list,
// or captures its opening bars for the index.
//
// The body is read line by line up to the first blank line or the end of the
// input: a field line becomes a FIELD symbol, a music line is cut into
// elements character by character and each element goes to its handler.
#pragma once

#include <string>

#include "converter/reader/tune_reader.h"

// Reads the body of the tune from the reader's input, up to and including
// the blank line that ends it (or the end of the input), into `r.tune()`,
// and counts the beam groups. The key, meter, length and tempo start from
// the reader's header; body L: and M: fields met while the opening bars are
// captured are kept for the index record. Input errors throw InputError.
void read_tune(TuneReader& r);

// The opening bars of the tune just read, assembled for the reader's
// opening-bars mode from the captured bars 0, 1 and 2.
std::string opening_bars(const TuneReader& r);

// Reads the elements of one music line (`line`, its newline included when
// it has one).
void scan_music_line(TuneReader& r, const std::string& line);
