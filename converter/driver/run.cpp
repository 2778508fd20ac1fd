#include "converter/driver/run.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/error.h"
#include "common/index_format.h"
#include "common/int16.h"
#include "common/program_info.h"
#include "converter/driver/index_output.h"
#include "converter/driver/text.h"
#include "converter/reader/scanner.h"
#include "converter/tex/tune.h"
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

// Whether the melody holds a note or a rest.
bool has_music(const Tune& tune) {
  const Symbol* head = tune.melody().symbols.first();
  for (const Symbol* s = head != nullptr ? head->next : nullptr; s != nullptr; s = s->next) {
    if (s->type == NOTE && s->u.note.pitch != NO_PITCH) return true;
  }
  return false;
}

// Writes the tune just read to `tex`. Leniently, its notes are placed for
// their clefs first, and a tune without music is reported and left out,
// rather than printed as a heading over nothing. Returns whether the tune
// was printed.
bool write_tex(TexWriter& tex, Tune& tune, const Settings& settings) {
  if (settings.lenient) {
    if (!has_music(tune)) {
      tex.diagnostics().tune_warning("no music: nothing of it is printed");
      return false;
    }
    place_notes_for_clefs(tune);
    for (size_t v = 1; v < tune.voices.size(); ++v) place_voice_for_clefs(tune, tune.voices[v]);
  }
  tune2tex(tex, tune);
  return true;
}

// Passes over a number of an optional sign and one or two digits at `p`
// (so that no number wraps when it is read); false when there is none.
bool small_number(std::string_view& p) {
  size_t n = (!p.empty() && (p[0] == '-' || p[0] == '+')) ? 1 : 0;
  const size_t first_digit = n;
  while (n < p.size() && is_digit(p[n])) ++n;
  const size_t digits = n - first_digit;
  p.remove_prefix(n);
  return digits == 1 || digits == 2;
}

// Whether `form`, the text after "-t", has the shape of a form of -t:
// nothing, ":^n" or ":_n" with n 2, 4, 5 or 8, ":a:b", or ":a" (the key
// alone moves); the range of a and b is checked once they are read.
bool is_t_form(std::string_view form) {
  if (form.empty()) return true;
  if (form[0] != ':') return false;
  form.remove_prefix(1);
  if (!form.empty() && (form[0] == '^' || form[0] == '_')) {
    form.remove_prefix(1);
    return form == "2" || form == "4" || form == "5" || form == "8";
  }
  if (!small_number(form)) return false;
  if (form.empty()) return true;
  if (form[0] != ':') return false;
  form.remove_prefix(1);
  return small_number(form) && form.empty();
}

}  // namespace

// The -t forms: plain -t asks for each tune; -t:^n, -t:_n and -t:a:b fix the
// transposition for the run. Any other text after "-t" is refused whole.
void Run::option_t(const char* arg) {
  if (index_kind()) g_error("option -t incompatible with -i");
  if (!is_t_form(arg + 2)) g_error("transpose interval not recognised");
  if (arg[2] != ':') {
    options_.transpose_mode = TransposeMode::kAskPerTune;
  } else {
    const char* p = arg + 3;
    if (*p == '^' || *p == '_') {
      transposition_ = interval(p);
    } else if (scan_int16(p, transposition_.transpose) && *p == ':') {
      ++p;
      scan_int16(p, transposition_.offset);
    }
    check_transposition_range(transposition_);
    options_.transpose_mode = TransposeMode::kFixed;
  }
}

// Parses the options; the arguments after them are the selections.
void Run::parse_options(int argc, char** argv) {
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-' || arg[1] == '\0') break;
    switch (arg[1]) {
      case 'k':
        options_.keep_going = true;
        break;
      case 'l':
        options_.lenient = true;
        break;
      case 'u':
        options_.utf8 = true;
        break;
      case 'i':
        if (copies_transposed()) {
          g_error("option -i incompatible with -t");
        }
        options_.kind = OutputKind::kIndex;
        break;
      case 'm':
        if (i + 1 >= argc || argv[i + 1][0] == '-') g_error("no manifest file");
        options_.manifest_name = argv[++i];
        break;
      case 'o':
        if (i + 1 >= argc || argv[i + 1][0] == '-') g_error("no output file");
        options_.output_name = argv[++i];
        break;
      case 't':
        option_t(arg);
        break;
      case 'x':
        options_.package = TexPackage::kMusiXTeX;
        break;
      case 'y':
        options_.package = TexPackage::kOpusTeX;
        break;
      default:
        g_error("unrecognised option %s", arg);
    }
  }
  options_.command_line = i < argc;
  if (options_.command_line && std::strcmp(argv[argc - 1], "-") == 0) {
    stdin_selected_ = true;
    command_selections_ = {"stdin"};
  } else {
    command_selections_.assign(argv + i, argv + argc);
  }
}

// Reads the options. A run refused for its options still leaves the log
// that every run writes, and the transposed copy that a -t before the
// fault asked for.
void Run::read_options(int argc, char** argv) {
  try {
    parse_options(argc, argv);
  } catch (const FatalError&) {
    open_log();
    if (copies_transposed()) open_transposed();
    throw;
  }
}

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
  refuse_if_among(outputs_, input);
}

void Run::add_output(const std::string& name) { add_identity(outputs_, name); }

void Run::open_log() {
  if (!log_.open("morvalen.log")) g_error("cannot open file %s", "morvalen.log");
  add_output("morvalen.log");
}

void Run::open_transposed() {
  if (!transposed_.open("transpose.abc")) g_error("cannot open file %s", "transpose.abc");
  add_output("transpose.abc");
}

void Run::open_output() {
  const std::string name = main_output_name();
  if (!index_kind()) {
    tex_ = std::make_unique<TexWriter>(options_.package, settings_);
    tex_->set_diagnostics(diagnostics_);
    tex_->open(name);
  } else {
    std::string format;
    get_index(format, "index.fmt");
    index_writer_.emplace(format, settings_.utf8 ? TextMode::kUtf8 : TextMode::kBytes);
    nbars_ = bars_wanted(format);
    if (!index_.open(name)) g_error("cannot open file %s", name.c_str());
  }
  add_output(name);
}

void Run::copy_line() {
  if (copies_transposed()) transposed_.copy_line(xline_);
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
    if (tex_) draw_text(*tex_, nullptr, xline_);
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
    if (copies_transposed() && transposed_.nblanks == 0) {
      copy_line();
      transposed_.nblanks = 1;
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
  transposed_.nblanks = 0;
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

  for (;;) {
    fold_counters(counts_);
    if (!next_selection()) break;
    const std::string& text = selection_text_;
    if (is_end_of_selections(text)) break;
    if (text.starts_with("\\")) {
      // A line of TeX text; an index run has no TeX output to take it.
      if (tex_) draw_text(*tex_, nullptr, text);
      continue;
    }
    if (!select_file(text)) continue;
    if (file_name_ == "stdin") {
      fold_counters(counts_);
      break;
    }
    input_.close();
    diagnostics_.progress("end of file \"%s\"\n", file_name_.c_str());
    write_file_log_line(log_, file_.basename, counts_);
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
  if (tex_) tex_->close();
  index_.finish();
  transposed_.sink().finish();
  write_total_log_line(log_, counts_);
  log_.finish();
  manifest_.finish();
}

// Under -k: processes the selected tune so that, when it ends with an
// error, nothing of it remains in any output or in what carries to the
// next tune, and the run goes on as if it had not been selected.
void Run::process_tune_or_leave_out() {
  const CarriedMusic carried_before = carried_;
  const LogCounts counts_before = counts_;
  const int16_t nblanks_before = transposed_.nblanks;
  const size_t lines_before = input_.lines_read();
  // Without the lenient reading, the tune's lines are kept to try it with
  // that reading should it fail.
  std::string tune_text;
  if (!settings_.lenient) {
    tune_text = xline_;
    input_.record(&tune_text);
  }
  if (tex_) tex_->mark();
  transposed_.sink().mark();
  index_.mark();
  std::string message;
  try {
    convert_tune();
  } catch (const InputError& e) {
    message = diagnostics_.error_text(e.message());
  } catch (const FatalError& e) {
    message = e.text();
  }
  diagnostics_.end_tune();
  input_.record(nullptr);
  if (message.empty()) {
    if (tex_) tex_->keep();
    transposed_.sink().keep();
    index_.keep();
    return;
  }
  if (tex_) tex_->withdraw();
  transposed_.sink().withdraw();
  index_.withdraw();
  manifest_.write({TuneOutcome::kError, file_name_, tune_.header, options_.kind,
                   settings_.lenient, 0, 0, message});
  carried_ = carried_before;
  counts_ = counts_before;
  transposed_.nblanks = nblanks_before;
  // The lines after the X: line belong to a tune not selected; the one the
  // tune ended on is the file's next line to treat.
  in_tune_ = true;
  treat_again_ = input_.lines_read() != lines_before;
  leave_out(message);
  if (!settings_.lenient) try_leniently(tune_text, carried_before);
}

// Under -k without the lenient reading: reads the rest of the tune left out
// (the lines the run would pass over as a tune not selected, up to an empty
// line or an X: line, which is left to treat) and counts it when it
// converts with the lenient reading.
void Run::try_leniently(std::string& tune_text, const CarriedMusic& carried_before) {
  const auto ends_tune = [](const std::string& line) {
    return line.empty() || line[0] == '\n' || line.starts_with("X:");
  };
  if (!treat_again_ || !ends_tune(input_.last_line())) {
    const size_t lines_before = input_.lines_read();
    input_.record(&tune_text);
    std::string line;
    try {
      while (input_.next_line(line) && !ends_tune(line)) {
      }
    } catch (const InputError&) {
      // The line that cannot be read ends the run, as it would have.
      input_.record(nullptr);
      throw;
    }
    input_.record(nullptr);
    if (input_.lines_read() != lines_before) treat_again_ = true;
  }
  // The line that ends the tune is no line of it.
  if (treat_again_ && ends_tune(input_.last_line())) {
    tune_text.resize(tune_text.size() - input_.last_line().size());
  }
  if (converts_leniently(tune_text, carried_before)) ++lenient_tunes_;
}

// Whether the tune `text` (its X: line and the lines after it) converts
// with the lenient reading: read quietly, into outputs of its own that go
// nowhere, from the key and time base the tune found.
bool Run::converts_leniently(const std::string& text, const CarriedMusic& carried_before) {
  Settings settings = settings_;
  settings.lenient = true;
  AbcInput input;
  input.open_text(text, file_name_);
  // The trial's messages are not the run's: they go nowhere.
  Diagnostics quiet;
  quiet.set_silent(true);
  quiet.set_lenient(true);
  quiet.watch(&input.position());
  std::string xline;
  if (!input.next_line(xline)) return false;
  TexWriter tex(options_.package, settings);
  tex.set_diagnostics(quiet);
  TransposedText copy;  // collects in memory: no file is opened
  TransposedText* const transposed = copies_transposed() ? &copy : nullptr;
  Transposition transposition = transposition_;
  CarriedMusic carried = carried_before;
  LogCounts counts;
  Tune tune;
  const HeaderSetup header_setup{input, settings, options_.kind, index_kind() ? nullptr : &tex,
                                 transposed, transposition, false, counts, file_, selection_.x,
                                 false, quiet};
  try {
    read_header(xline, header_setup, tune.header);
    TuneReader reader(ReaderSetup{tune, input, settings, carried, transposition, transposed,
                                  options_.kind, nbars_, quiet});
    read_tune(reader);
    // What the run does after reading a tune, but for the index.
    take_later_fields(header_setup, tune.header);
    if (!index_kind()) write_tex(tex, tune, settings);
  } catch (const InputError&) {
    return false;
  } catch (const FatalError&) {
    return false;
  }
  return true;
}

// Reports the error of a tune left out, as a fatal error would be.
void Run::leave_out(const std::string& message) {
  ++failed_tunes_;
  diagnostics_.report_error(message);
}

// Counts the selected tune whose X: line is in `xline_` and converts it; its
// tune ends with it.
void Run::convert_tune() {
  count_tune(counts_);
  process_tune();
  diagnostics_.end_tune();
  in_tune_ = false;
}

// Reads the header and body of a selected tune whose X: line is in `xline_`
// and hands the tune to its output.
void Run::process_tune() {
  TransposedText* copy = copies_transposed() ? &transposed_ : nullptr;
  const HeaderSetup header_setup{input_,
                                 settings_,
                                 options_.kind,
                                 tex_.get(),
                                 copy,
                                 transposition_,
                                 options_.transpose_mode == TransposeMode::kAskPerTune,
                                 counts_,
                                 file_,
                                 selection_.x,
                                 console_is_terminal_,
                                 diagnostics_};
  const size_t lines_before = output_lines();
  read_header(xline_, header_setup, tune_.header);
  TuneReader reader(ReaderSetup{tune_, input_, settings_, carried_, transposition_, copy,
                                options_.kind, nbars_, diagnostics_});
  read_tune(reader);
  // A tune that ran into the next tune's X: line leaves that line to treat.
  if (reader.ended_at_next_tune || tune_.header.next_tune_follows) treat_again_ = true;
  if (settings_.lenient) take_later_fields(header_setup, tune_.header);
  const bool printed = !tex_ || write_tex(*tex_, tune_, settings_);
  if (index_kind()) write_index(tune_.header);
  manifest_.write({printed ? TuneOutcome::kConverted : TuneOutcome::kNoMusic, file_name_,
                   tune_.header, options_.kind, settings_.lenient, lines_before, output_lines(),
                   ""});
}


// Writes the index records of the tune just read.
void Run::write_index(const TuneHeader& header) {
  fill_index_record(record_, header, tune_.body_length, tune_.body_meter, tune_.opening_bars);
  const int16_t joint = header.titles.size() > 1 ? selection_.next_joint() : 0;
  write_index_records(header, record_, joint, settings_, carried_.meter, *index_writer_,
                      index_, diagnostics_);
}

namespace {

constexpr char USAGE[] =
    "usage: morvalen [-i] [-k] [-l] [-m name] [-o name] [-t | -t:^n | -t:_n | -t:a:b]\n"
    "                [-u] [-x | -y] [selection ...] [-]\n"
    "Converts tunes in ABC notation to TeX (MusicTeX; -x MusiXTeX, -y OpusTeX),\n"
    "or to an index (-i, laid out by index.fmt), or transposes them (-t).\n"
    "\n"
    "  selection   file or file:ranges, e.g. reels.abc:1,4-6,9 or jigs:3-;\n"
    "              without selections the program asks for them\n"
    "  -           read the tunes from the standard input\n"
    "  -i          write an index in the layout of index.fmt\n"
    "  -k          keep going: leave out a tune with an error, convert the rest\n"
    "  -l          lenient: read the habits of other ABC tools (decorations,\n"
    "              inline fields, voices, ...), as the settings keyword lenient\n"
    "  -m name     write a manifest: a line per selected tune, converted or left\n"
    "              out, with its lines in the output (see morvalen(1))\n"
    "  -o name     the output file (default music.tex, or index with -i)\n"
    "  -t          ask for a transposition for each tune\n"
    "  -t:^n -t:_n transpose up or down an interval n (2, 4, 5 or 8)\n"
    "  -t:a:b      move the key a fifths and the notes b steps\n"
    "  -u          UTF-8: index widths count characters, titles lose their outer\n"
    "              blanks, as the settings keyword utf8\n"
    "  -x, -y      write for MusiXTeX, for OpusTeX\n"
    "  -h, --help  show this help;  --version  show the version\n"
    "\n"
    "The file settings switches options on; every run writes morvalen.log.\n"
    "See morvalen(1).\n";

// The converter as --help and --version show it: options before the
// selections, -o and -m followed by their file names.
constexpr ProgramInfo PROGRAM{"morvalen", PROJECT_VERSION, USAGE,
                               OptionLayout::kLeading, "-o -m"};

}  // namespace

RunOutcome run_converter(int argc, char** argv) {
  RunOutcome outcome;
  if (answered_request(argc, argv, PROGRAM)) return outcome;
  Run run;
  try {
    run.execute(argc, argv);
  } catch (const FatalError& e) {
    outcome = RunOutcome{1, e.text()};
  }
  if (!run.close_outputs() && outcome.status == 0) {
    outcome = RunOutcome{1, "ERROR: cannot write an output file\n"};
  }
  outcome.failures = run.failures();
  if (outcome.failures > 0) outcome.status = 1;
  return outcome;
}

bool Run::close_outputs() {
  bool ok = true;
  if (tex_) ok = tex_->close_quietly() && ok;
  ok = index_.close() && ok;
  ok = log_.close() && ok;
  ok = transposed_.close() && ok;
  ok = manifest_.close() && ok;
  std::fflush(stdout);
  return ok;
}
