// ABC input, the reader's diagnostics, the settings file and text helpers.
//
// One ABC input is open at a time; lines are read from it with a line
// counter that the diagnostics name. Warnings go to the standard output and
// the run goes on; input errors end the run through `FatalError`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/error.h"

constexpr size_t MAX_LINE = 999;  // an input line is read in pieces of 998

// The switches of the settings file, all off unless the file sets them.
struct Setting {
  int16_t gchords_above = 0;  // "gchords above": guitar chords over the stave
  int16_t autobeam = 0;       // "autobeam": beams end at the meter's limit
  int16_t old_slurs = 0;      // "oldslurs": the obsolete slur sign 's'
  int16_t old_chords = 0;     // "oldchords": the obsolete chord sign '+'
  int16_t old_repeats = 0;    // "oldrepeats": older repeat macros
  int16_t justification = 0;  // "justify": every score line is justified
  int16_t mine = 0;           // "mine": the personal header and layout variant
};

extern Setting settings;

// State of the open ABC input; reset by `openIn`.
struct InputState {
  std::FILE* In = nullptr;    // the open input, standard input for "stdin"
  std::string abc_file;       // its name, as the diagnostics show it
  int16_t input_line = 0;     // number of the line last read
  int16_t just_comment = 0;   // 1 when the line last read begins with '%'
};

extern InputState input_state;

// Reads "settings" from the current folder into `settings`. A missing file
// leaves every switch off; a line that begins with no keyword is fatal.
void read_settings();

// Opens an ABC input: "stdin" is the standard input; otherwise `filename`,
// or `filename` with ".abc" appended, which is then left in `filename`.
// When neither opens, prints "file \"%s\" does not exist\n" and returns null.
std::FILE* openIn(std::string& filename);

// Reads the next line (at most 998 characters, the newline included) into
// `s`. Returns false at the end of the input.
bool getsIn(std::string& s);

// Closes the open input (the standard input stays open).
void closeIn();

// Warning about the current input line; printed only while
// `output.warnings` is set.
void abc_warning(const char* fmt, ...) PRINTF_LIKE(1, 2);

// Error in the ABC input: names the file and line, then ends the run.
[[noreturn]] void abc_error(const char* fmt, ...) PRINTF_LIKE(1, 2);

// 1 when the line is an information field: a capital letter, then ':'.
int is_field(std::string_view line);

// 1 when the first '%' of the text is preceded only by blanks and tabs.
int is_comment(std::string_view str);

// Cuts `str` at its comment ('%') or, without one, at its newline, together
// with the blanks and tabs before that point; the cut-off tail goes to
// `comment`.
void strip(std::string& str, std::string& comment);

// `in` without the tail that `strip` would cut off.
std::string stripcpy(std::string_view in);
