// The converter's driver: the command line, the run loop over selections and
// files, the tune header, the index records and the log.
#pragma once

#include <cstdint>
#include <string>

#include "common/output_file.h"
#include "common/record.h"
#include "converter/driver/selection.h"

// The run state of the driver. Members without a note are set at start-up
// and hold for the whole run.
struct DriverState {
  char f = 'm';                // output kind: 'm' TeX music, 'i' index (-i)
  int16_t output = 1;          // TEX_OUTPUT or INDEX_OUTPUT, for the reader
  int16_t trnsps = 0;          // 0 none, 1 asked per tune (-t), 2 fixed (-t:...)
  int16_t musix_out = 0;       // 0 MusicTeX, 1 MusiXTeX (-x), 2 OpusTeX (-y)
  int16_t command_line = 0;    // 1 when selections follow the options
  int16_t nbars = 0;           // opening bars wanted in index records, 0 to 4
  std::string filename;        // -o name; then the current input file's name
  std::string input;           // the current selection; per selection
  std::string basename;        // the file's name in messages and the log; per file
  std::string dflt_meter;      // M: outside tunes; "C" at each file's start
  std::string dflt_origin;     // O: outside tunes; empty at each file's start
  std::string dflt_rhythm;     // R: outside tunes; empty at each file's start
  int16_t in_tune = 0;         // 1 from an X: line to the end of its tune; per file
  std::string xline;           // the current input line
  std::string format;          // the index format text (index mode)
  Record entry;                // the one record, refilled for each selected tune
  int16_t logn = 0, log = 0;   // titles and tunes of the current file
  int16_t logn_total = 0, log_total = 0;  // titles and tunes of the run
  SelectionState selection;    // ranges and tune numbers; per file
  OutputFile Index;            // the index output (index mode)
  OutputFile Log;              // "morvalen.log"
};

extern DriverState driver;

// Runs the converter with the program's arguments. Fatal errors throw
// FatalError; the outputs stay open for `close_outputs`.
void run_morvalen(int argc, char** argv);

// Flushes and closes every output of the run. Returns false when one of
// them could not be written in full.
bool close_outputs();

// Reads the header and body of a selected tune whose X: line is in `xline`.
void process_tune();
