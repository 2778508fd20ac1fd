// Fatal errors of both programs.
//
// Every fatal condition ends the run with a message on the standard error
// stream and exit status 1. The reports throw `FatalError` carrying the
// finished text; each program's `main` writes that text and returns 1, so
// every open output is flushed and closed on the way out, and tests can run
// error paths in-process.
#pragma once

#include <cstdarg>
#include <stdexcept>
#include <string>

#define PRINTF_LIKE(fmt_index, first_arg) \
  __attribute__((format(printf, fmt_index, first_arg)))

// The finished text of a fatal error, exactly as it goes to standard error.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& text) : std::runtime_error(text) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_ = what();
};

// How a program's run ended: its exit status and, when it failed, the
// message for the standard error stream.
struct RunOutcome {
  int status = 0;
  std::string error;  // the message that ended the run, or empty
  int failures = 0;   // failures reported as they came, each making the status 1
};

// Flushes and closes the standard output, then writes the outcome's message.
// Returns the exit status: 1 with "ERROR: cannot write to standard output"
// when the standard output could not be written and the run had no error
// of its own.
int report(const RunOutcome& outcome);

// Formats like vsnprintf into a string of any length.
std::string vformat(const char* fmt, va_list args) PRINTF_LIKE(1, 0);
std::string format(const char* fmt, ...) PRINTF_LIKE(1, 2);

// The general error report: "ERROR: ", the formatted message and a newline.
// Never returns.
[[noreturn]] void g_error(const char* fmt, ...) PRINTF_LIKE(1, 2);

// Case folding of one character: 'A' to 'Z' become 'a' to 'z'; every other
// byte is returned unchanged.
inline char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
