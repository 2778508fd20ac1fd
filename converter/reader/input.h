// The ABC input: one file, the standard input, or (for tests) a text, read
// line by line with the position that the diagnostics name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "common/file_identity.h"
#include "common/line_input.h"
#include "converter/tune/diagnostics.h"

class AbcInput {
 public:
  AbcInput() = default;
  AbcInput(const AbcInput&) = delete;
  AbcInput& operator=(const AbcInput&) = delete;
  ~AbcInput() { close(); }

  // Opens an ABC input: "stdin" is the standard input; otherwise `filename`,
  // or `filename` with ".abc" appended, which is then left in `filename`; a
  // folder is no input. When neither opens, says why to `diagnostics` and
// returns false:
  // "file \"%s\" does not exist\n", or for a name that exists,
  // "file \"%s\" is a directory\n" or "file \"%s\" cannot be read\n". The
  // position names `filename` from line 0.
  bool open(std::string& filename, Diagnostics& diagnostics);

  // The file that `open(filename)` would read, whether it can be read or
  // not: the standard input for "stdin", else `filename` or `filename` with
  // ".abc" appended; none when that is no regular file.
  static std::optional<FileIdentity> identity_to_open(const std::string& filename);
  // The file the open input reads; none for a text or a stream that is no
  // regular file.
  std::optional<FileIdentity> identity() const;

  // Reads from `text` instead, under the name `name`; the position, the line
  // count and the last line start afresh as with `open`.
  void open_text(std::string text, const std::string& name);

  // Reads the next line whole, whatever its length (the newline included),
  // into `s`, a UTF-8 byte-order mark at the input's start left out.
  // Returns false at the end of the input. A line holding a NUL byte is the
  // input error "NUL character in input", at that line.
  bool next_line(std::string& s);

  // Closes the input (the standard input stays open).
  void close();

  // Whether reading the open input failed (rather than reaching its end).
  bool read_failed() const;

  // The line read last, and how many lines were read since the input was
  // opened (a count that does not wrap).
  const std::string& last_line() const { return last_line_; }
  size_t lines_read() const { return lines_read_; }

  // Keeps a copy of every line read from now on in `lines` (appended), or
  // none for null.
  void record(std::string* lines) { recording_ = lines; }

  const InputPosition& position() const { return position_; }
  // Whether the line last read begins with '%'.
  bool just_comment() const { return just_comment_; }

 private:
  // Starts the input `in` (null for none or for a text) under the name
  // `name`: at line 0, with no line read yet.
  void start(std::FILE* in, const std::string& name);

  std::FILE* in_ = nullptr;   // the open stream, or null
  BufferedLines file_lines_;  // the lines of a file (not the standard input,
                              // which the console's answers share)
  std::string text_;          // the text read instead of a stream
  size_t text_pos_ = 0;       // where the next line of `text_` begins
  bool from_text_ = false;    // `text_` is the input
  InputPosition position_;
  bool just_comment_ = false;
  std::string last_line_;
  size_t lines_read_ = 0;
  std::string* recording_ = nullptr;  // where the lines read are copied, or null
};
