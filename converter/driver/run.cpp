// The command line and the run loop of the converter.
#include <cstdio>
#include <cstring>

#include "common/error.h"
#include "common/int16.h"
#include "common/index_format.h"
#include "converter/driver/driver.h"
#include "converter/driver/header.h"
#include "converter/driver/index_output.h"
#include "converter/driver/log.h"
#include "converter/driver/text.h"
#include "converter/music/transpose.h"
#include "converter/reader/input.h"
#include "converter/reader/output.h"
#include "converter/reader/scanner.h"
#include "converter/tex/output.h"

DriverState driver;

namespace {

// The -t forms: plain -t asks for each tune; -t:^n, -t:_n and -t:a:b fix the
// transposition for the run.
void option_t(const char* arg) {
  if (driver.f == 'i') g_error("option -t incompatible with -i");
  if (arg[2] != ':') {
    driver.trnsps = 1;
  } else {
    const char* p = arg + 3;
    if (*p == '^' || *p == '_') {
      interval(p);
    } else if (scan_int16(p, trans_state.transpose) && *p == ':') {
      ++p;
      scan_int16(p, trans_state.offset);
    }
    check_transposition_range();
    driver.trnsps = 2;
  }
  open_transposed_output();
}

// Parses the options; returns the index of the first selection argument.
int parse_options(int argc, char** argv) {
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-' || arg[1] == '\0') break;
    switch (arg[1]) {
      case 'i':
        if (driver.trnsps != 0) g_error("option -i incompatible with -t");
        driver.f = 'i';
        break;
      case 'o':
        if (i + 1 >= argc || argv[i + 1][0] == '-') g_error("no output file");
        driver.filename = argv[++i];
        break;
      case 't':
        option_t(arg);
        break;
      case 'x':
        driver.musix_out = 1;
        break;
      case 'y':
        driver.musix_out = 2;
        break;
      default:
        g_error("unrecognised option %s", arg);
    }
  }
  if (i < argc) driver.command_line = 1;
  return i;
}

void open_output() {
  if (driver.f == 'm') {
    open_TeX(driver.filename, driver.musix_out);
    return;
  }
  driver.output = INDEX_OUTPUT;
  get_index(driver.format, "index.fmt");
  driver.nbars = bars_wanted(driver.format);
  if (driver.filename.empty()) driver.filename = "index";
  if (!driver.Index.open(driver.filename)) g_error("cannot open file %s", driver.filename.c_str());
}

void copy_line() {
  if (driver.trnsps != 0) output_transline(driver.xline);
}

// Treats one line of the file by the first rule that fits.
// Returns false when the file is abandoned.
bool file_line() {
  std::string& line = driver.xline;
  if (!driver.in_tune) {
    if (line.starts_with("M:")) {
      copy_line();
      driver.dflt_meter = stripcpy(std::string_view(line).substr(2));
      return true;
    }
    if (line.starts_with("F:")) {
      copy_line();
      driver.basename = strip_path(std::string_view(line).substr(2));
      return true;
    }
    if (line.starts_with("O:")) {
      copy_line();
      driver.dflt_origin = stripcpy(std::string_view(line).substr(2));
      return true;
    }
    if (line.starts_with("R:")) {
      copy_line();
      driver.dflt_rhythm = stripcpy(std::string_view(line).substr(2));
      return true;
    }
    if (line.starts_with("\\")) {
      copy_line();
      std::string tail;
      strip(line, tail);
      if (driver.f == 'm') draw_text(nullptr, line);
      return true;
    }
  }
  if (is_comment(line)) {
    if (!driver.in_tune) copy_line();
    return true;
  }
  if (line[0] == '\n') {
    if (driver.trnsps != 0 && trans_state.nblanks == 0) {
      copy_line();
      trans_state.nblanks = 1;
    }
    driver.in_tune = 0;
    return true;
  }
  if (!line.starts_with("X:")) return true;

  driver.in_tune = 1;
  switch (driver.selection.test(line.c_str() + 2)) {
    case SelectionState::MALFORMED:
      std::printf("error in input format\n");
      std::printf("abandoning file \"%s\"\n", driver.filename.c_str());
      closeIn();
      return false;
    case SelectionState::SKIPPED:
      return true;
    case SelectionState::SELECTED:
      count_tune();
      process_tune();
      driver.in_tune = 0;
      return true;
  }
  return true;
}

// Gets the next selection into `driver.input`; false ends the run.
bool next_selection(int argc, char** argv, int& next_arg, bool& stdin_taken) {
  if (driver.command_line) {
    if (std::strcmp(argv[argc - 1], "-") == 0) {
      if (driver.trnsps == 1) g_error("cannot transpose without parameters");
      if (stdin_taken) return false;
      stdin_taken = true;
      driver.input = "stdin";
      return true;
    }
    if (next_arg >= argc) return false;
    driver.input = argv[next_arg++];
    return true;
  }
  std::printf("\nselect tunes: ");
  std::fflush(stdout);
  if (!read_console_line(driver.input)) return false;
  std::printf("\n");
  return true;
}

}  // namespace

void run_morvalen(int argc, char** argv) {
  read_settings();
  trans_state.offset = 0;
  if (!driver.Log.open("morvalen.log")) g_error("cannot open file %s", "morvalen.log");
  int next_arg = parse_options(argc, argv);
  open_output();

  bool stdin_taken = false;
  for (;;) {
    fold_counters();
    if (!next_selection(argc, argv, next_arg, stdin_taken)) break;
    const std::string& input = driver.input;
    if (input == "q" || input == "quit") break;
    if (input.starts_with("\\")) {
      // A line of TeX text; an index run has no TeX output to take it.
      if (driver.f == 'm') draw_text(nullptr, input);
      continue;
    }
    size_t colon = input.find(':');
    driver.filename = input.substr(0, colon);
    if (driver.filename.empty()) break;
    driver.selection.start_file(colon == std::string::npos ? "-" : input.substr(colon + 1));
    if (openIn(driver.filename) == nullptr) continue;

    std::printf("\nselection: %s\n", driver.filename.c_str());
    driver.basename = strip_path(driver.filename);
    trans_state.nblanks = 0;
    driver.dflt_meter = "C";
    driver.dflt_origin.clear();
    driver.dflt_rhythm.clear();
    driver.in_tune = 0;
    while (getsIn(driver.xline)) {
      if (!file_line()) break;
    }
    if (driver.filename == "stdin") {
      fold_counters();
      break;
    }
    closeIn();
    std::printf("end of file \"%s\"\n", driver.filename.c_str());
    write_file_log_line();
  }

  std::printf("\n");
  if (driver.f == 'm') close_TeX();
  write_total_log_line();
}

void process_tune() {
  read_header();
  process_abc(header.title, header.titles, &driver.entry, header.key_comment,
              driver.entry.bars, driver.output, driver.nbars);
  if (driver.f == 'i') write_index_records();
}

bool close_outputs() {
  bool ok = true;
  ok = tex.Out.close() && ok;
  ok = driver.Index.close() && ok;
  ok = driver.Log.close() && ok;
  ok = trans_state.Trans.close() && ok;
  std::fflush(stdout);
  return ok;
}
