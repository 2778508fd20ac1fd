/*
 * Formats printf-style text into strings of any length, turns a run's outcome into its exit
 * status, and raises fatal errors. g_error throws a FatalError with the finished text instead of
 * exiting, so callers unwind to main, which prints it.
 */
#include "common/error.h"

#include <cstdio>
#include <vector>

#include "common/standard_streams.h"

std::string vformat(const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // Measuring with a null buffer uses up a va_list, so a copy is measured and the original is kept
  // for the real write.
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // A negative result (an encoding error) and an empty result both give an empty string.
  if (n <= 0) return std::string();
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = vformat(fmt, args);
  va_end(args);
  return s;
}

int report(const RunOutcome& outcome) {
  RunOutcome ended = outcome;
  // What the standard output was given must have reached it: a run whose
  // output was lost does not end in success.
  if (!close_standard_output() && ended.error.empty()) {
    ended = RunOutcome{1, "ERROR: cannot write to standard output\n", outcome.failures};
  }
  if (!ended.error.empty()) std::fputs(ended.error.c_str(), stderr);
  return ended.status;
}

void g_error(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string message = vformat(fmt, args);
  va_end(args);
  throw FatalError("ERROR: " + message + "\n");
}
