// What the fuzzing targets share: a private working folder, the files a run
// reads and writes there, and the checks that every run must pass besides
// the sanitizers'.
//
// Each target runs the programs' own code in-process, as the binaries do,
// in a fresh temporary folder made once per process; the standard input
// reads as empty and the standard output goes nowhere. A check that fails
// aborts, which libFuzzer reports as a finding with its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/text_width.h"

namespace fuzz {

// Makes the working folder (under $TMPDIR, or /tmp) and points the standard
// streams away; every target calls it first, and only the first call acts.
void enter_work_folder();

// Removes every file of the working folder, so that each input starts from
// an empty folder.
void clear_work_folder();

void write_file(const std::string& name, std::string_view text);
// The file's bytes, or "" when it does not exist.
std::string read_file(const std::string& name);
bool file_exists(const std::string& name);

// Runs `run` (run_converter or run_sorter) with `args` after the program
// name, as the program would be run.
RunOutcome run_with(RunOutcome (*run)(int, char**), const std::string& program,
                    const std::vector<std::string>& args);

// Aborts with `what` unless `ok`.
void check(bool ok, const char* what);

// A run that ends with status 0 has printed no error and reported no
// failure; one that ends with status 1 has done one of them.
void check_outcome(const RunOutcome& outcome);

// Whether the unescaped braces of `text` balance line by line: no line
// closes one it has not opened, and every line closes what it opens, both
// whole and cut at its first '%' (where the notation's comment begins, but
// not inside a guitar chord), and no text ends in a backslash. A brace
// after an odd number of backslashes is TeX's literal brace.
bool lines_balance(std::string_view text);

// Whether the unescaped braces of `text` balance as a whole.
bool braces_balance(std::string_view text);

// The records of `index` read in the layout of `format`, with widths
// counted as `mode` says, each as the texts of the format's fields joined by
// NUL, in reading order.
std::vector<std::string> records_of(const std::string& format, const std::string& index,
                                    TextMode mode = TextMode::kBytes);

// Runs morvalen with the options `args` on the ABC text `abc`, given as the
// file "t.abc", and checks the outcome; when the run succeeds and every line
// of the input balances its braces, so must the TeX file `tex_name` (null
// when the run writes no TeX).
void check_converter_run(const std::vector<std::string>& args, std::string_view abc,
                         const char* tex_name);

// Whether `text` is well-formed UTF-8 throughout.
bool is_utf8(std::string_view text);

// The keywords of the settings file, in the order of `settings_text`'s bits.
std::string settings_text(uint8_t bits);

}  // namespace fuzz
