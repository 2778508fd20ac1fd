#include "converter/driver/run.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/error.h"
#include "common/index_format.h"
#include "common/int16.h"
#include "common/program_info.h"
#include "converter/driver/index_output.h"
#include "converter/driver/text.h"
#include "converter/reader/scanner.h"
#include "converter/tex/tune.h"
#include "converter/tune/abc_text.h"

// The -t forms: plain -t asks for each tune; -t:^n, -t:_n and -t:a:b fix the
// transposition for the run.
void Run::option_t(const char* arg) {
  if (index_kind()) g_error("option -t incompatible with -i");
  if (arg[2] != ':') {
    options.transpose_mode = TransposeMode::kAskPerTune;
  } else {
    const char* p = arg + 3;
    if (*p == '^' || *p == '_') {
      transposition = interval(p);
    } else if (scan_int16(p, transposition.transpose) && *p == ':') {
      ++p;
      scan_int16(p, transposition.offset);
    }
    check_transposition_range(transposition);
    options.transpose_mode = TransposeMode::kFixed;
  }
  if (!transposed.open("transpose.abc")) g_error("cannot open file %s", "transpose.abc");
}

// Parses the options; returns the index of the first selection argument.
int Run::parse_options(int argc, char** argv) {
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-' || arg[1] == '\0') break;
    switch (arg[1]) {
      case 'k':
        options.keep_going = true;
        break;
      case 'l':
        options.lenient = true;
        break;
      case 'i':
        if (copies_transposed()) {
          g_error("option -i incompatible with -t");
        }
        options.kind = OutputKind::kIndex;
        break;
      case 'o':
        if (i + 1 >= argc || argv[i + 1][0] == '-') g_error("no output file");
        options.output_name = argv[++i];
        break;
      case 't':
        option_t(arg);
        break;
      case 'x':
        options.package = TexPackage::kMusiXTeX;
        break;
      case 'y':
        options.package = TexPackage::kOpusTeX;
        break;
      default:
        g_error("unrecognised option %s", arg);
    }
  }
  options.command_line = i < argc;
  return i;
}

void Run::open_output() {
  if (!index_kind()) {
    tex = std::make_unique<TexWriter>(options.package, settings);
    tex->open(options.output_name);
    return;
  }
  get_index(format, "index.fmt");
  index_writer.emplace(format);
  nbars = bars_wanted(format);
  std::string name = options.output_name.empty() ? "index" : options.output_name;
  if (!index.open(name)) g_error("cannot open file %s", name.c_str());
}

void Run::copy_line() {
  if (copies_transposed()) transposed.copy_line(xline);
}

// Treats one line of the file by the first rule that fits.
// Returns false when the file is abandoned.
bool Run::file_line() {
  std::string& line = xline;
  if (!in_tune) {
    if (line.starts_with("M:")) {
      copy_line();
      dflt_meter = stripcpy(std::string_view(line).substr(2));
      return true;
    }
    if (line.starts_with("F:")) {
      copy_line();
      basename = strip_path(std::string_view(line).substr(2));
      return true;
    }
    if (line.starts_with("O:")) {
      copy_line();
      dflt_origin = stripcpy(std::string_view(line).substr(2));
      return true;
    }
    if (line.starts_with("R:")) {
      copy_line();
      dflt_rhythm = stripcpy(std::string_view(line).substr(2));
      return true;
    }
    if (line.starts_with("\\")) {
      copy_line();
      std::string tail;
      strip(line, tail);
      if (tex) draw_text(*tex, nullptr, line);
      return true;
    }
  }
  if (is_comment(line)) {
    if (!in_tune) copy_line();
    return true;
  }
  if (line[0] == '\n') {
    if (copies_transposed() && transposed.nblanks == 0) {
      copy_line();
      transposed.nblanks = 1;
    }
    in_tune = false;
    return true;
  }
  if (!line.starts_with("X:")) return true;

  in_tune = true;
  switch (selection.test(line.c_str() + 2)) {
    case SelectionState::MALFORMED:
      std::printf("error in input format\n");
      std::printf("abandoning file \"%s\"\n", file_name.c_str());
      ++failed_selections;
      input.close();
      return false;
    case SelectionState::SKIPPED:
      return true;
    case SelectionState::SELECTED:
      ++selected_tunes;
      if (options.keep_going) {
        process_tune_or_leave_out();
      } else {
        convert_tune();
      }
      return true;
  }
  return true;
}

// Gets the next selection into `selection_text`; false ends the run.
bool Run::next_selection(int argc, char** argv, int& next_arg, bool& stdin_taken) {
  if (options.command_line) {
    if (std::strcmp(argv[argc - 1], "-") == 0) {
      if (options.transpose_mode == TransposeMode::kAskPerTune) {
        g_error("cannot transpose without parameters");
      }
      if (stdin_taken) return false;
      stdin_taken = true;
      selection_text = "stdin";
      return true;
    }
    if (next_arg >= argc) return false;
    selection_text = argv[next_arg++];
    return true;
  }
  std::printf("\nselect tunes: ");
  std::fflush(stdout);
  if (!read_console_line(selection_text)) return false;
  std::printf("\n");
  return true;
}

// Reads the opened file of the current selection line by line.
void Run::read_file() {
  std::printf("\nselection: %s\n", file_name.c_str());
  basename = strip_path(file_name);
  transposed.nblanks = 0;
  dflt_meter = "C";
  dflt_origin.clear();
  dflt_rhythm.clear();
  in_tune = false;
  for (;;) {
    if (treat_again_) {
      treat_again_ = false;
      xline = input.last_line();
    } else if (!input.next_line(xline)) {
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
    throw positioned(e, input.position());
  }
}

void Run::execute_selections(int argc, char** argv) {
  console_is_terminal = isatty(fileno(stdout)) != 0;
  settings = read_settings("settings");
  if (!log.open("morvalen.log")) g_error("cannot open file %s", "morvalen.log");
  int next_arg = parse_options(argc, argv);
  if (options.lenient) settings.lenient = true;
  open_output();

  bool stdin_taken = false;
  for (;;) {
    fold_counters(counts);
    if (!next_selection(argc, argv, next_arg, stdin_taken)) break;
    const std::string& text = selection_text;
    if (text == "q" || text == "quit") break;
    if (text.starts_with("\\")) {
      // A line of TeX text; an index run has no TeX output to take it.
      if (tex) draw_text(*tex, nullptr, text);
      continue;
    }
    size_t colon = text.find(':');
    file_name = text.substr(0, colon);
    if (file_name.empty()) break;
    selection.start_file(colon == std::string::npos ? "-" : text.substr(colon + 1));
    if (!input.open(file_name)) {
      ++failed_selections;
      continue;
    }

    read_file();
    if (input.read_failed()) {
      std::printf("file \"%s\" cannot be read\n", file_name.c_str());
      ++failed_selections;
    }
    if (file_name == "stdin") {
      fold_counters(counts);
      break;
    }
    input.close();
    std::printf("end of file \"%s\"\n", file_name.c_str());
    write_file_log_line(log, basename, counts);
  }

  std::printf("\n");
  if (options.keep_going) {
    int converted = selected_tunes - failed_tunes;
    std::printf("converted %d of %d %s; %d with errors\n", converted, selected_tunes,
                selected_tunes == 1 ? "tune" : "tunes", failed_tunes);
  }
  if (tex) tex->close();
  write_total_log_line(log, counts);
}

// Under -k: processes the selected tune so that, when it ends with an
// error, nothing of it remains in any output or in what carries to the
// next tune, and the run goes on as if it had not been selected.
void Run::process_tune_or_leave_out() {
  const TexState tex_before = tex ? static_cast<const TexState&>(*tex) : TexState();
  const CarriedMusic carried_before = carried;
  const LogCounts counts_before = counts;
  const int16_t nblanks_before = transposed.nblanks;
  const size_t lines_before = input.lines_read();
  if (tex) tex->sink().mark();
  transposed.sink().mark();
  std::string message;
  try {
    convert_tune();
  } catch (const InputError& e) {
    message = input_error_text(input.position(), e.message());
  } catch (const FatalError& e) {
    message = e.text();
  }
  if (message.empty()) {
    if (tex) tex->sink().keep();
    transposed.sink().keep();
    return;
  }
  if (tex) {
    tex->sink().withdraw();
    static_cast<TexState&>(*tex) = tex_before;
  }
  transposed.sink().withdraw();
  carried = carried_before;
  counts = counts_before;
  transposed.nblanks = nblanks_before;
  // The lines after the X: line belong to a tune not selected; the one the
  // tune ended on is the file's next line to treat.
  in_tune = true;
  treat_again_ = input.lines_read() != lines_before;
  leave_out(message);
}

// Reports the error of a tune left out, as a fatal error would be.
void Run::leave_out(const std::string& message) {
  ++failed_tunes;
  std::fflush(stdout);
  std::fputs(message.c_str(), stderr);
}

// Counts the selected tune whose X: line is in `xline` and converts it; its
// tune ends with it.
void Run::convert_tune() {
  count_tune(counts);
  process_tune();
  in_tune = false;
}

// Reads the header and body of a selected tune whose X: line is in `xline`
// and hands the tune to its output.
void Run::process_tune() {
  read_header(*this);
  TransposedText* copy = copies_transposed() ? &transposed : nullptr;
  TuneReader reader(ReaderSetup{tune, input, settings, carried, transposition, copy,
                                options.kind, nbars});
  read_tune(reader, &entry, header.key_comment);
  if (tex) {
    tune2tex(*tex, header.title, header.titles, entry, tune);
  } else if (nbars != 0) {
    entry.bars = opening_bars(reader);
  }
  if (index_kind()) write_index_records(*this);
}

namespace {

constexpr char kUsage[] =
    "usage: morvalen [-i] [-k] [-l] [-o name] [-t | -t:^n | -t:_n | -t:a:b] [-x | -y]\n"
    "                [selection ...] [-]\n"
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
    "  -o name     the output file (default music.tex, or index with -i)\n"
    "  -t          ask for a transposition for each tune\n"
    "  -t:^n -t:_n transpose up or down an interval n (2, 4, 5 or 8)\n"
    "  -t:a:b      move the key a fifths and the notes b steps\n"
    "  -x, -y      write for MusiXTeX, for OpusTeX\n"
    "  -h, --help  show this help;  --version  show the version\n"
    "\n"
    "The file settings switches options on; every run writes morvalen.log.\n"
    "See morvalen(1).\n";

// The converter as --help and --version show it: options before the
// selections, -o followed by its file name.
constexpr ProgramInfo kProgram{"morvalen", PROJECT_VERSION, kUsage,
                               OptionLayout::kLeading, "-o"};

}  // namespace

RunOutcome run_converter(int argc, char** argv) {
  RunOutcome outcome;
  if (answered_request(argc, argv, kProgram)) return outcome;
  Run run;
  try {
    run.execute(argc, argv);
  } catch (const FatalError& e) {
    outcome = RunOutcome{1, e.text()};
  }
  if (!run.close_outputs() && outcome.status == 0) {
    outcome = RunOutcome{1, "ERROR: cannot write an output file\n"};
  }
  outcome.failures = run.failed_tunes + run.failed_selections;
  if (outcome.failures > 0) outcome.status = 1;
  return outcome;
}

bool Run::close_outputs() {
  bool ok = true;
  if (tex) ok = tex->close_quietly() && ok;
  ok = index.close() && ok;
  ok = log.close() && ok;
  ok = transposed.close() && ok;
  std::fflush(stdout);
  return ok;
}
