#include "converter/tune/diagnostics.h"

#include <cstdarg>
#include <cstdio>

void abc_error(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string message = vformat(fmt, args);
  va_end(args);
  throw InputError(message);
}

std::string input_error_text(const InputPosition& at, const std::string& message) {
  return format("error in input file %s: line no. %ld - ", at.file.c_str(), at.line) +
         message + "\n";
}

FatalError positioned(const InputError& error, const InputPosition& at) {
  return FatalError(input_error_text(at, error.message()));
}

void abc_warning(const InputPosition& at, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string message = vformat(fmt, args);
  va_end(args);
  std::printf("WARNING: line no. %ld - %s\n", at.line, message.c_str());
}
