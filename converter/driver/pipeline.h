// Reading one selected tune into the tune model: its header, its body and,
// leniently, the information fields its body held. The run and the trial
// of -k read through it alike, each with outputs of its own.
#pragma once

#include <cstdint>
#include <string>

#include "converter/driver/header.h"
#include "converter/reader/tune_reader.h"
#include "converter/tune/tune.h"

// What the run (or a trial) lends to the reading of one tune: what the
// header's reading takes, the key and time base that carry from tune to
// tune, and the opening-bars mode the index asks for.
struct TuneSource {
  HeaderSetup header;
  CarriedMusic& carried;
  int16_t nbars = 0;
};

// Reads the selected tune whose X: line is in `xline` into `tune`. Returns
// whether the tune ran into the next tune's X: line, which is then the
// input's last line, left to treat. Input errors throw InputError.
bool read_selected_tune(std::string& xline, const TuneSource& source, Tune& tune);
