#include "converter/driver/run.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <utility>

#include "common/error.h"
#include "common/index_format.h"
#include "converter/driver/index_output.h"
#include "converter/driver/text.h"
#include "converter/tune/abc_text.h"

namespace {

// Whether the selection `text` ends the selections: "q" or "quit", or no
// file named.
bool is_end_of_selections(const std::string& text) {
  return text == "q" || text == "quit" || text.empty() || text[0] == ':';
}

// The file that the selection `text` names: what comes before its ranges.
std::string selection_file_name(const std::string& text) {
  return text.substr(0, text.find(':'));
}

}  // namespace

// The TeX output's or the index's name.
std::string Run::main_output_name() const {
  if (!options_.output_name.empty()) return options_.output_name;
  return index_kind() ? "index" : "music.tex";
}

namespace {

// Adds the file `name` to `outputs` when it is a regular file.
void add_identity(std::vector<std::pair<std::string, FileIdentity>>& outputs,
                  const std::string& name) {
  if (std::optional<FileIdentity> id = identity_of(name)) outputs.emplace_back(name, *id);
}

// Refuses the input `input` when it is one of `outputs`: opening the
// output empties the input before it is read.
void refuse_if_among(const std::vector<std::pair<std::string, FileIdentity>>& outputs,
                     const std::optional<FileIdentity>& input) {
  if (!input) return;
  for (const auto& [name, output] : outputs) {
    if (output == *input) g_error("output file %s is also an input", name.c_str());
  }
}

}  // namespace

// Refuses the run, before any output is opened, when an output would be
// the same file as a selection of the command line.
void Run::refuse_inputs_among_outputs() const {
  std::vector<std::pair<std::string, FileIdentity>> outputs;
  add_identity(outputs, "morvalen.log");
  add_identity(outputs, main_output_name());
  if (copies_transposed()) add_identity(outputs, "transpose.abc");
  if (!options_.manifest_name.empty()) add_identity(outputs, options_.manifest_name);
  for (const std::string& text : command_selections_) {
    if (is_end_of_selections(text)) break;
    if (text.starts_with("\\")) continue;
    const std::string name = selection_file_name(text);
    refuse_if_among(outputs, AbcInput::identity_to_open(name));
    if (name == "stdin") break;
  }
}

// Refuses the input `input` when it is one of the run's outputs.
void Run::refuse_if_output(const std::optional<FileIdentity>& input) const {
  refuse_if_among(output_files_, input);
}

void Run::add_output(const std::string& name) { add_identity(output_files_, name); }

void Run::open_log() {
  log_.open();
  add_output("morvalen.log");
}

void Run::open_transposed() {
  transposed_.open();
  add_output("transpose.abc");
}

void Run::open_output() {
  const std::string name = main_output_name();
  if (!index_kind()) {
    main_ = std::make_unique<TexOutput>(options_.package, settings_, diagnostics_, name,
                                        !options_.manifest_name.empty());
  } else {
    std::string format;
    get_index(format, "index.fmt");
    nbars_ = bars_wanted(format);
    main_ = std::make_unique<IndexOutput>(format, settings_, selection_, carried_.meter,
                                          diagnostics_, name, !options_.manifest_name.empty());
  }
  add_output(name);
}

std::vector<TuneOutput*> Run::outputs() {
  std::vector<TuneOutput*> all;
  if (main_) all.push_back(main_.get());
  all.insert(all.end(), {&transposed_, &log_, &manifest_});
  return all;
}

TuneSource Run::source() {
  return TuneSource{HeaderSetup{input_, settings_, options_.kind, main_->header_watcher(),
                                copies_transposed() ? &transposed_.copy() : nullptr,
                                transposition_,
                                options_.transpose_mode == TransposeMode::kAskPerTune,
                                log_.counts(), file_, selection_.x, console_is_terminal_,
                                diagnostics_},
                    carried_, nbars_};
}

void Run::copy_line() {
  if (copies_transposed()) transposed_.copy().copy_line(xline_);
}

// Treats a line outside tunes that sets a file-level value or is a line of
// TeX text. Returns false when the line is none of these.
bool Run::file_level_line() {
  const std::string& line = xline_;
  std::string* value = nullptr;
  if (line.starts_with("M:")) {
    value = &file_.meter;
  } else if (line.starts_with("O:")) {
    value = &file_.origin;
  } else if (line.starts_with("R:")) {
    value = &file_.rhythm;
  } else if (line.starts_with("F:")) {
    copy_line();
    file_.basename = strip_path(std::string_view(line).substr(2));
    return true;
  } else if (line.starts_with("\\")) {
    copy_line();
    std::string tail;
    strip(xline_, tail);
    main_->tex_line(xline_);
    return true;
  } else {
    return false;
  }
  copy_line();
  *value = stripcpy(std::string_view(line).substr(2));
  return true;
}

// Treats one line of the file by the first rule that fits.
// Returns false when the file is abandoned.
bool Run::file_line() {
  const std::string& line = xline_;
  if (!in_tune_ && file_level_line()) return true;
  if (is_comment(line)) {
    if (!in_tune_) copy_line();
    return true;
  }
  if (line[0] == '\n') {
    if (copies_transposed() && transposed_.copy().nblanks == 0) {
      copy_line();
      transposed_.copy().nblanks = 1;
    }
    in_tune_ = false;
    return true;
  }
  if (!line.starts_with("X:")) return true;

  in_tune_ = true;
  SelectionState::Verdict verdict = selection_.test(line.c_str() + 2);
  if (verdict == SelectionState::SKIPPED && settings_.lenient && selection_.takes_unnumbered()) {
    // Leniently, a tune without a reference number is converted with its
    // file when the file is selected whole.
    diagnostics_.warning("tune X:%s has no reference number: converted with the whole file",
                stripcpy(std::string_view(line).substr(2)).c_str());
    verdict = SelectionState::SELECTED;
  }
  switch (verdict) {
    case SelectionState::MALFORMED:
      diagnostics_.progress("error in input format\n");
      diagnostics_.progress("abandoning file \"%s\"\n", file_name_.c_str());
      ++failed_selections_;
      input_.close();
      return false;
    case SelectionState::SKIPPED:
      return true;
    case SelectionState::SELECTED:
      ++selected_tunes_;
      if (options_.keep_going) {
        process_tune_or_leave_out();
      } else {
        convert_tune();
      }
      return true;
  }
  return true;
}

// Gets the next selection into `selection_text_`; false ends the run.
bool Run::next_selection() {
  if (options_.command_line) {
    if (stdin_selected_ && options_.transpose_mode == TransposeMode::kAskPerTune) {
      g_error("cannot transpose without parameters");
    }
    if (next_command_selection_ >= command_selections_.size()) return false;
    selection_text_ = command_selections_[next_command_selection_++];
    return true;
  }
  diagnostics_.progress("\nselect tunes: ");
  diagnostics_.flush_progress();
  if (!read_console_line(selection_text_)) return false;
  diagnostics_.progress("\n");
  return true;
}

// Reads the opened file of the current selection line by line.
void Run::read_file() {
  diagnostics_.progress("\nselection: %s\n", file_name_.c_str());
  file_ = FileDefaults{strip_path(file_name_), "C", "", ""};
  transposed_.copy().nblanks = 0;
  in_tune_ = false;
  for (;;) {
    if (treat_again_) {
      treat_again_ = false;
      xline_ = input_.last_line();
    } else if (!input_.next_line(xline_)) {
      break;
    }
    if (!file_line()) break;
  }
}

void Run::execute(int argc, char** argv) {
  // An input error is finished here, where the input's position is known.
  try {
    execute_selections(argc, argv);
  } catch (const InputError& e) {
    throw diagnostics_.positioned(e);
  }
}

// Opens the file that the selection `text` names and converts what it
// selects; a file that cannot be opened or read is counted as failed.
// Returns false when the file could not be opened.
bool Run::select_file(const std::string& text) {
  size_t colon = text.find(':');
  file_name_ = selection_file_name(text);
  selection_.start_file(colon == std::string::npos ? "-" : text.substr(colon + 1));
  if (!input_.open(file_name_, diagnostics_)) {
    ++failed_selections_;
    return false;
  }
  refuse_if_output(input_.identity());
  read_file();
  if (input_.read_failed()) {
    diagnostics_.progress("file \"%s\" cannot be read\n", file_name_.c_str());
    ++failed_selections_;
  }
  return true;
}

void Run::execute_selections(int argc, char** argv) {
  console_is_terminal_ = isatty(fileno(stdout)) != 0;
  diagnostics_.watch(&input_.position());
  settings_ = read_settings("settings");
  read_options(argc, argv);
  refuse_inputs_among_outputs();
  open_log();
  if (options_.lenient) settings_.lenient = true;
  diagnostics_.set_lenient(settings_.lenient);
  if (options_.utf8) settings_.utf8 = true;
  if (copies_transposed()) open_transposed();
  open_output();
  if (!options_.manifest_name.empty()) {
    manifest_.open(options_.manifest_name);
    add_output(options_.manifest_name);
  }
  LogCounts& counts = log_.counts();

  for (;;) {
    fold_counters(counts);
    if (!next_selection()) break;
    const std::string& text = selection_text_;
    if (is_end_of_selections(text)) break;
    if (text.starts_with("\\")) {
      // A line of TeX text; an index run has no TeX output to take it.
      main_->tex_line(text);
      continue;
    }
    if (!select_file(text)) continue;
    if (file_name_ == "stdin") {
      fold_counters(counts);
      break;
    }
    input_.close();
    diagnostics_.progress("end of file \"%s\"\n", file_name_.c_str());
    log_.end_file(file_.basename);
  }
  report_end();
}

// The run's end: the summary of -k, the TeX ending and the log's total;
// every output is closed, and one that could not be written whole ends the
// run with its error.
void Run::report_end() {
  diagnostics_.progress("\n");
  if (options_.keep_going) {
    int converted = selected_tunes_ - failed_tunes_;
    diagnostics_.progress("converted %d of %d %s; %d with errors", converted, selected_tunes_,
                          selected_tunes_ == 1 ? "tune" : "tunes", failed_tunes_);
    // What the lenient reading would take of the tunes left out.
    if (!settings_.lenient && failed_tunes_ > 0) {
      diagnostics_.progress("; %d of them convert with -l", lenient_tunes_);
    }
    diagnostics_.progress("\n");
  }
  for (TuneOutput* output : outputs()) output->finish();
}

// Counts the selected tune whose X: line is in `xline_` and converts it; its
// tune ends with it.
void Run::convert_tune() {
  count_tune(log_.counts());
  process_tune();
  diagnostics_.end_tune();
  in_tune_ = false;
}

// Reads the selected tune whose X: line is in `xline_` and hands it to the
// main output, then tells the manifest what became of it.
void Run::process_tune() {
  const size_t lines_before = main_->lines();
  // A tune that ran into the next tune's X: line leaves that line to treat.
  if (read_selected_tune(xline_, source(), tune_)) treat_again_ = true;
  const bool printed = main_->write_tune(tune_);
  manifest_.write({printed ? TuneOutcome::kConverted : TuneOutcome::kNoMusic, file_name_,
                   tune_.header, options_.kind, settings_.lenient, lines_before, main_->lines(),
                   ""});
}

bool Run::close_outputs() {
  bool ok = true;
  for (TuneOutput* output : outputs()) ok = output->close() && ok;
  std::fflush(stdout);
  return ok;
}
