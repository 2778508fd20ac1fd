// The tune-body scanner: reads the body of one tune into its symbol list,
// or captures its opening bars for the index.
//
// The body is read line by line up to the first blank line or the end of the
// input: a field line becomes a FIELD symbol, a music line is cut into
// elements character by character and each element goes to its handler.
#pragma once

#include <string>

#include "common/record.h"
#include "converter/reader/tune_reader.h"

// Reads the body of the tune from the reader's input, up to and including
// the blank line that ends it (or the end of the input), into `r.tune`,
// and counts the beam groups. `entry` holds the tune's header fields (K, M,
// L and Q are read here; while the opening bars are captured, body L: and
// M: fields rewrite L and M); `key_comment` is what was stripped off the K:
// line. Input errors throw InputError.
void read_tune(TuneReader& r, Record* entry, const std::string& key_comment);

// The opening bars of the tune just read, assembled for the reader's
// opening-bars mode from the captured bars 0, 1 and 2.
std::string opening_bars(const TuneReader& r);

// Reads the elements of one music line (`line`, its newline included when
// it has one).
void scan_music_line(TuneReader& r, const std::string& line);
