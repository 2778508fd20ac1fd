// The converter's run: the loop over selections and files, and the
// hand-over of each selected tune, read whole into the tune model, to the
// run's outputs (outputs.h).
//
// A Run owns everything that lives for the whole run: the settings, the
// outputs, the transposition, the key and time base that carry from tune
// to tune, and the driver's and the header's state. One tune at a time is
// read (pipeline.h). Its options are read in options.cpp; -k and its
// lenient trial in keep_going.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/file_identity.h"
#include "common/index_io.h"
#include "common/record.h"
#include "common/text_sink.h"
#include "converter/driver/header.h"
#include "converter/tune/header.h"
#include "converter/driver/log.h"
#include "converter/driver/manifest.h"
#include "converter/driver/outputs.h"
#include "converter/driver/pipeline.h"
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
  std::string manifest_name;                            // -m name; empty for no manifest
  bool keep_going = false;    // -k: a tune with an error is left out, the run goes on
  bool lenient = false;       // -l: as the settings keyword "lenient", for this run
  bool utf8 = false;          // -u: as the settings keyword "utf8", for this run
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

  // The failures reported as they came: selections whose file could not be
  // read or whose ranges were abandoned, and tunes left out under -k.
  int failures() const { return failed_tunes_ + failed_selections_; }

 private:
  bool index_kind() const { return options_.kind == OutputKind::kIndex; }
  // Whether the run writes the transposed copy (any form of -t).
  bool copies_transposed() const {
    return options_.transpose_mode != TransposeMode::kNone;
  }
  // The outputs in the order they are finished and closed: the TeX or the
  // index, the transposed copy, the log, the manifest.
  std::vector<TuneOutput*> outputs();
  // What reading the current tune takes from the run.
  TuneSource source();

  void execute_selections(int argc, char** argv);
  void read_options(int argc, char** argv);
  void parse_options(int argc, char** argv);
  void option_t(const char* arg);
  std::string main_output_name() const;
  void refuse_inputs_among_outputs() const;
  void refuse_if_output(const std::optional<FileIdentity>& input) const;
  void open_log();
  void open_transposed();
  void open_output();
  void add_output(const std::string& name);
  bool next_selection();
  bool select_file(const std::string& text);
  void read_file();
  bool file_line();
  bool file_level_line();
  void copy_line();
  void convert_tune();
  void process_tune();
  void process_tune_or_leave_out();
  void try_leniently(std::string& tune_text, const CarriedMusic& carried_before);
  bool converts_leniently(const std::string& text, const CarriedMusic& carried_before);
  void leave_out(const std::string& message);
  void report_end();

  Settings settings_;
  Options options_;
  Diagnostics diagnostics_;  // the run's messages, about the input being read
  // The selections of the command line, in the order they are taken: the
  // arguments after the options, or "stdin" alone when the last is "-".
  std::vector<std::string> command_selections_;
  size_t next_command_selection_ = 0;
  bool stdin_selected_ = false;  // the last argument is "-"
  // The files the run writes, by name, for refusing an input that is one.
  std::vector<std::pair<std::string, FileIdentity>> output_files_;
  bool console_is_terminal_ = false;  // the standard output is a terminal
  Transposition transposition_;       // in force for the current tune
  CarriedMusic carried_;              // the key and time base one tune leaves the next
  AbcInput input_;                    // the current selection's file

  // The outputs.
  std::unique_ptr<MainOutput> main_;  // the TeX, or the index (-i); null until opened
  TransposedOutput transposed_;       // "transpose.abc" (-t)
  LogOutput log_;                     // "morvalen.log"
  ManifestOutput manifest_;           // -m: a line per selected tune
  int16_t nbars_ = 0;                 // the opening bars the index format asks for (0 to 4)

  // What the run reports at its end.
  int selected_tunes_ = 0;     // tunes selected for converting
  int failed_tunes_ = 0;       // of them, tunes left out for an error (-k)
  int lenient_tunes_ = 0;      // of those, tunes the lenient reading converts
  int failed_selections_ = 0;  // selections whose file could not be read or
                               // whose ranges were abandoned

  // Per selection and file.
  std::string selection_text_;  // the current selection as given
  std::string file_name_;       // the current input file's name, as opened
  FileDefaults file_;           // the file's name in messages and its defaults
  bool in_tune_ = false;        // from an X: line to the end of its tune
  std::string xline_;           // the current input line
  SelectionState selection_;    // ranges and tune numbers

  // Per tune: the tune read, its storage kept from tune to tune.
  Tune tune_;

  // The line to treat again after a tune left out: the line it ended on
  // belongs to the file's lines, as if the tune had not been selected.
  bool treat_again_ = false;
};
