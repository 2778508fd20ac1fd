/*
 * Formats and routes the run's diagnostics. abc_error throws a bare InputError, and Diagnostics
 * builds the text of each message from the watched InputPosition, the current tune and the column.
 * It prints that text to standard output unless silenced. begin_tune and end_tune bracket a tune;
 * only a lenient reading inside one names the tune and the column.
 */
#include "converter/tune/diagnostics.h"

#include <cstdarg>

namespace {

// The text between blanks at both ends of `text`.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // An empty or all-blank text has no first non-blank character, so the result is empty rather
  // than a substr taken from npos.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

void abc_error(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string message = vformat(fmt, args);
  va_end(args);
  throw InputError(message);
}

void Diagnostics::begin_tune(std::string_view number) {
  in_tune_ = true;
  number_ = trimmed(number);
  title_.clear();
}

void Diagnostics::name_tune(std::string_view title) { title_ = trimmed(title); }

void Diagnostics::end_tune() {
  in_tune_ = false;
  number_.clear();
  title_.clear();
  // Resetting column_ keeps a column set during one tune from being reported in the next.
  column_ = 0;
}

long Diagnostics::column() const {
  // A column set with set_column wins; otherwise the column comes from the watched element
  // pointer, so an element at start + 4 gives column 5.
  if (column_ > 0 || line_.element == nullptr) return column_;
  const char* at = *line_.element;
  // A pointer outside the watched line yields 0, which where() leaves out of the text.
  if (at == nullptr || at < line_.start || at > line_.end) return 0;
  return at - line_.start + 1;
}

std::string Diagnostics::tune_name() const {
  std::string text = "tune X:" + number_;
  if (!title_.empty()) text += " \"" + title_ + "\"";
  return text;
}

std::string Diagnostics::where() const {
  const long line = at_ != nullptr ? at_->line : 0;
  // The strict form, and lenient text outside a tune, give only the line number, which is 0 when
  // no position is watched.
  if (!lenient_ || !in_tune_) return format("line no. %ld", line);
  std::string text = tune_name() + format(", line no. %ld", line);
  const long column = this->column();
  if (column > 0) text += format(", column %ld", column);
  return text;
}

void Diagnostics::put(const std::string& line) {
  if (silent_) return;
  std::fputs(line.c_str(), stdout);
}

void Diagnostics::warning(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string message = vformat(fmt, args);
  va_end(args);
  put("WARNING: " + where() + " - " + message + "\n");
}

void Diagnostics::tune_warning(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string message = vformat(fmt, args);
  va_end(args);
  if (lenient_ && in_tune_) {
    put("WARNING: " + tune_name() + " - " + message + "\n");
  } else {
    put("WARNING: " + message + "\n");
  }
}

void Diagnostics::message(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string message = vformat(fmt, args);
  va_end(args);
  if (lenient_ && in_tune_) {
    put("WARNING: " + where() + " - " + message + "\n");
  } else {
    put(message + "\n");
  }
}

void Diagnostics::progress(const char* fmt, ...) {
  if (silent_) return;
  // Printed straight, as a line a tune has: no text is made for it.
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stdout, fmt, args);
  va_end(args);
}

void Diagnostics::flush_progress() {
  if (!silent_) std::fflush(stdout);
}

void Diagnostics::report_error(const std::string& text) {
  // Flushing standard output first puts this standard-error text after everything already printed.
  std::fflush(stdout);
  std::fputs(text.c_str(), stderr);
}

std::string Diagnostics::error_text(const std::string& message) const {
  const std::string file = at_ != nullptr ? at_->file : std::string();
  return "error in input file " + file + ": " + where() + " - " + message + "\n";
}

FatalError Diagnostics::positioned(const InputError& error) const {
  return FatalError(error_text(error.message()));
}
