// The converter's run: the command line, the loop over selections and
// files, and the hand-over of each selected tune to the TeX writer, the
// index or the transposed copy.
//
// A Run owns everything that lives for the whole run: the settings, the
// outputs, the transposition, the key and time base that carry from tune
// to tune, and the driver's and the header's state. One tune at a time is
// read into a TuneReader made for it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/index_io.h"
#include "common/output_file.h"
#include "common/record.h"
#include "converter/driver/header.h"
#include "converter/driver/log.h"
#include "converter/driver/selection.h"
#include "converter/music/transpose.h"
#include "converter/reader/input.h"
#include "converter/reader/tune_reader.h"
#include "converter/tex/writer.h"
#include "converter/tune/settings.h"

// The options of the command line.
struct Options {
  OutputKind kind = OutputKind::kTex;                   // -i: an index instead of TeX
  TexPackage package = TexPackage::kMusicTeX;           // -x MusiXTeX, -y OpusTeX
  TransposeMode transpose_mode = TransposeMode::kNone;  // -t, -t:...
  std::string output_name;                              // -o name; empty for the default
  bool keep_going = false;    // -k: a tune with an error is left out, the run goes on
  bool lenient = false;       // -l: as the settings keyword "lenient", for this run
  bool command_line = false;  // selections follow the options
};

// Runs the converter with the program's arguments as the program does, and
// closes every output on every way out. A fatal error, or an output that
// could not be written whole ("ERROR: cannot write an output file"), gives
// status 1 with its message, which is returned, not printed. So do the
// failures reported as they came: selections whose file could not be read
// or whose ranges were abandoned, and under -k the tunes left out.
RunOutcome run_converter(int argc, char** argv);

class Run {
 public:
  Run() = default;
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Runs the converter with the program's arguments, reading the settings
  // file "settings" of the current folder. Fatal errors throw FatalError;
  // the outputs stay open for `close_outputs`.
  void execute(int argc, char** argv);

  // Flushes and closes every output of the run. Returns false when one of
  // them could not be written in full.
  bool close_outputs();

  bool index_kind() const { return options.kind == OutputKind::kIndex; }
  // Whether the run writes the transposed copy (any form of -t).
  bool copies_transposed() const {
    return options.transpose_mode != TransposeMode::kNone;
  }

  Settings settings;
  Options options;
  bool console_is_terminal = false;  // the standard output is a terminal
  Transposition transposition;       // in force for the current tune
  CarriedMusic carried;              // the key and time base one tune leaves the next
  AbcInput input;                    // the current selection's file
  std::unique_ptr<TexWriter> tex;    // the TeX output, unless -i
  OutputFile index;                  // the index output (-i)
  TransposedText transposed;         // "transpose.abc" (-t)
  OutputFile log;                    // "morvalen.log"
  LogCounts counts;

  // What the run reports at its end.
  int selected_tunes = 0;     // tunes selected for converting
  int failed_tunes = 0;       // of them, tunes left out for an error (-k)
  int failed_selections = 0;  // selections whose file could not be read or
                              // whose ranges were abandoned

  // The index format (-i), the writer of its records once it is read, and
  // the opening bars it asks for (0 to 4).
  std::string format;
  std::optional<RecordWriter> index_writer;
  int16_t nbars = 0;

  // Per selection and file.
  std::string selection_text;  // the current selection as given
  std::string file_name;       // the current input file's name, as opened
  std::string basename;        // the file's name in messages and the log
  std::string dflt_meter;      // M: outside tunes; "C" at each file's start
  std::string dflt_origin;     // O: outside tunes; empty at each file's start
  std::string dflt_rhythm;     // R: outside tunes; empty at each file's start
  bool in_tune = false;        // from an X: line to the end of its tune
  std::string xline;           // the current input line
  SelectionState selection;    // ranges and tune numbers

  // Per tune.
  Tune tune;           // the tune read, its storage kept from tune to tune
  Record entry;        // the record, refilled for each selected tune
  HeaderState header;  // the header's texts

 private:
  void execute_selections(int argc, char** argv);
  int parse_options(int argc, char** argv);
  void option_t(const char* arg);
  void open_output();
  bool next_selection(int argc, char** argv, int& next_arg, bool& stdin_taken);
  void read_file();
  bool file_line();
  void copy_line();
  void convert_tune();
  void process_tune();
  void process_tune_or_leave_out();
  void leave_out(const std::string& message);

  // The line to treat again after a tune left out: the line it ended on
  // belongs to the file's lines, as if the tune had not been selected.
  bool treat_again_ = false;
};
