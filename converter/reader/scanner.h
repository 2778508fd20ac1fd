// The tune-body scanner: reads the body of one tune into the symbol list and
// hands it to the TeX writer, or captures its opening bars for the index.
//
// The body is read line by line up to the first blank line or the end of the
// input: a field line becomes a FIELD symbol, a music line is cut into
// elements character by character and each element goes to its handler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/record.h"
#include "converter/reader/symbol.h"

// The key, meter and tempo of a tune, as its header gives them.
struct TuneFields {
  Field key_field;    // "K:" and the header's key
  Field meter_field;  // "M:" and the header's meter
  Field tempo_field;  // "Q:" and the header's tempo, or empty without one
};

// Reads the body of the current tune from the open input, up to and
// including the blank line that ends it (or the end of the input).
// `title` holds the tune's titles; `entry` its header fields (K, M, L and Q
// are read here, L and M may be rewritten); `key_comment` what was stripped
// off the K: line; `bars` receives the opening bars for the index;
// `output_type` is TEX_OUTPUT or INDEX_OUTPUT; `nbars` the opening-bars mode.
void process_abc(const std::vector<std::string>& title, int titles, Record* entry,
                 const std::string& key_comment, std::string& bars, int output_type,
                 int nbars);

// Everything of `process_abc` but the output and the release: sets up the
// tune from `entry` into `fields`, reads the body, counts the beam groups,
// and leaves the symbol list in place (`first_symbol()`, `symbols`).
// Returns the number of symbols.
int read_tune(Record* entry, const std::string& key_comment, int output_type, int nbars,
              TuneFields* fields);

// The opening bars of the tune just read, assembled for mode `nbars` from
// the captured bars 0, 1 and 2.
std::string opening_bars(int nbars);

// Empties every piece of reader state that a tune starts from and releases
// the symbol list.
void reset_reader();

// Reads the elements of one music line (`line`, its newline included when
// it has one). `nbars` is the caller's opening-bars mode.
void scan_music_line(const std::string& line, int nbars);
