// Diagnostics about the ABC input: errors that end the run and warnings
// that do not, both naming the input line they are about.
//
// Code that finds an input error calls `abc_error`, which throws
// `InputError` with the bare message; the owner of the input, which knows
// the file and the line, turns it into the finished text with
// `input_error_text`. So the layers below the input need no position.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/error.h"

// Where the input is: the name the diagnostics show and the number of the
// line last read, counted without wrapping however long the file.
struct InputPosition {
  std::string file;
  long line = 0;
};

// An error in the ABC input, before its position is known.
class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

// Throws InputError with the formatted message. Never returns.
[[noreturn]] void abc_error(const char* fmt, ...) PRINTF_LIKE(1, 2);

// The finished text of an input error at `at`:
// "error in input file FILE: line no. N - MESSAGE\n".
std::string input_error_text(const InputPosition& at, const std::string& message);

// The fatal error that ends the run for `error` met at `at`.
FatalError positioned(const InputError& error, const InputPosition& at);

// Prints "WARNING: line no. N - MESSAGE" about the line at `at` on the
// standard output; the run goes on.
void abc_warning(const InputPosition& at, const char* fmt, ...) PRINTF_LIKE(2, 3);
