// Reading a tempo field ("Q:") into its values.
#pragma once

#include <cstdint>
#include <string_view>

#include "converter/tune/symbol.h"
#include "converter/tune/tempo.h"

// The strict reading of the text after "Q:" with the default length `unit`
// (in 32nds) in force.
StrictTempo read_strict_tempo(std::string_view text, int16_t unit);

// The lenient reading of the text after "Q:": a mark (beats '=' number)
// anywhere among its words, quoted or not, the words before and after it
// being its texts; or a lone number outside quotes (the old form: units of
// `unit` per minute); or else a text alone.
TempoMark read_tempo_mark(std::string_view text, int16_t unit);

// Reads the tempo field `field` ("Q:" and its text, with the default length
// in force in `info1`) into its `value`'s tempo, in both readings.
void read_tempo_field(Field& field);
