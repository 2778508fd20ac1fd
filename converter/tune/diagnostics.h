// Diagnostics about the ABC input: errors that end the run (or, under -k,
// the tune) and warnings and messages that do not, all through one owner
// that knows where the input is and which tune is being read.
//
// Code that finds an input error calls `abc_error`, which throws
// `InputError` with the bare message; the owner of the input turns it into
// the finished text with `Diagnostics::error_text`. Warnings and messages
// go through the run's `Diagnostics`, which every layer that reports is
// handed; none prints one itself. A trial reading (the lenient retry of
// -k) is given a silent one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The owner of the run's messages. Messages go to the standard output (in
// order with the progress lines), or nowhere once silenced.
//
// The strict reading's messages are exactly its own: "WARNING: line no. N
// - MESSAGE", and messages such as "Key not recognised - using C" as they
// stand. Under the lenient reading a message made while a tune is read also
// names that tune and, where the reader knows it, the column:
// "WARNING: tune X:3 \"The Kesh\", line no. 12, column 5 - MESSAGE".
class Diagnostics {
 public:
  Diagnostics() = default;
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;

  // The position messages name, read when a message is made: the input's,
  // which must outlive its use here; null for none.
  void watch(const InputPosition* at) { at_ = at; }
  // The column (from 1) of the element being read on the line; 0 when the
  // reader is not within a line of music.
  void set_column(long column) { column_ = column; }
  // While a line of music is read: the column is that of `*element` (the
  // element being read) in the line from `start` to `end`, read when a
  // message is made; all null for none.
  struct WatchedLine {
    const char* start = nullptr;
    const char* end = nullptr;
    const char* const* element = nullptr;
  };
  void watch_line(const WatchedLine& line) { line_ = line; }
  const WatchedLine& watched_line() const { return line_; }
  // Whether messages name their tune and column (the lenient reading).
  void set_lenient(bool lenient) { lenient_ = lenient; }
  // The tune being read: its reference number as written and its first
  // title as plain text (empty until the title is read), until `end_tune`.
  void begin_tune(std::string_view number);
  void name_tune(std::string_view title);
  void end_tune();
  // Whether messages go nowhere (a trial's).
  void set_silent(bool silent) { silent_ = silent; }

  // A warning about the line read last: "WARNING: line no. N - MESSAGE".
  void warning(const char* fmt, ...) PRINTF_LIKE(2, 3);
  // A warning about the tune as a whole, written once it is read:
  // "WARNING: MESSAGE".
  void tune_warning(const char* fmt, ...) PRINTF_LIKE(2, 3);
  // A message about the line read last that the strict reading prints as
  // it stands ("Key not recognised - using C"); leniently a warning.
  void message(const char* fmt, ...) PRINTF_LIKE(2, 3);
  // A line of the run's progress ("selection: ...", " processing ..."),
  // printed as it stands; `flush` shows it at once.
  void progress(const char* fmt, ...) PRINTF_LIKE(2, 3);
  void flush_progress();
  // Reports the finished text of an error that does not end the run (a
  // tune left out under -k) on the standard error stream, after what the
  // standard output holds.
  void report_error(const std::string& text);

  // The finished text of the input error `message` at the line read last:
  // "error in input file FILE: line no. N - MESSAGE\n" (leniently with its
  // tune and column, as warnings have them).
  std::string error_text(const std::string& message) const;
  // The fatal error that ends the run for `error`.
  FatalError positioned(const InputError& error) const;

 private:
  // The tune a lenient message names: "tune X:N" and its title in quotes.
  std::string tune_name() const;
  // Where a message is: "line no. N", leniently after its tune and with
  // its column.
  std::string where() const;
  void put(const std::string& line);

  // The column of a message: `column_`, or that of the element watched.
  long column() const;

  const InputPosition* at_ = nullptr;
  long column_ = 0;
  WatchedLine line_;
  bool lenient_ = false;
  bool in_tune_ = false;
  std::string number_;  // the tune's reference number, stripped
  std::string title_;   // its first title as plain text
  bool silent_ = false;
};
