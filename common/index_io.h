// Index records as text, in the layout of an index format.
//
// A `RecordWriter` writes a record as the lines its format describes and a
// `RecordReader` reads one back, field by field; both programs use these, so a
// file written with a format reads back with the same format. Per width
// marker, with width n:
//   '<'  written cut to n columns and filled with blanks; read back without
//        trailing blanks;
//   '>'  written right-aligned in n columns (cut to its first n characters
//        when longer); read back without leading blanks;
//   ':'  written whole; read back as the rest of the line, whole, without
//        the newline, so that a text longer than n reads back unchanged.
// Literal characters (a backslash-escaped character counts as one) are
// written as they stand and skipped, one column each, when reading. An
// escaped newline ends a line in both directions.
//
// Lines are built and read whole, whatever their length, in buffers that the
// writer and the reader keep from record to record, so no memory is
// allocated per record once the buffers have grown.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "common/index_format.h"
#include "common/record.h"

// Writes records in the layout of a format.
class RecordWriter {
 public:
  // `format` (as `get_index` returns it) must outlive the writer.
  explicit RecordWriter(const std::string& format) : format_(format) {}

  // Writes `entry` to `out`. Each line goes to the stream once its newline
  // is placed; text after the format's last newline is not written. Returns
  // false when the stream reported a write error.
  bool put(std::FILE* out, const Record& entry);

  // The same for a record whose texts `text_of(letter)` gives ('|' for the
  // bars), so that a record kept elsewhere is written without being copied
  // into a Record first.
  template <typename TextOf>
  bool put_texts(std::FILE* out, TextOf text_of);

 private:
  const std::string& format_;
  std::string line_;  // the line being built; emptied at each line start
};

// Reads records in the layout of a format.
class RecordReader {
 public:
  // `format` (as `get_index` returns it) must outlive the reader.
  explicit RecordReader(const std::string& format) : format_(format) {}
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  ~RecordReader();

  // Reads the next record from `in` into the texts of `entry` named by the
  // format. Returns true when every line of the record was read, false when
  // the input ended at the start of one of its lines (fields of the lines
  // read before keep their new texts). A carriage return before a newline
  // is dropped, so CR LF files read as LF files.
  bool get(std::FILE* in, Record& entry);

 private:
  // Reads one whole line into `line_`, without its newline and a CR before
  // it. Returns false at the end of the input when nothing was read.
  bool read_line(std::FILE* in);

  const std::string& format_;
  std::string line_;         // the line read last, newline and CR removed
  char* raw_ = nullptr;      // the line as read, allocated and grown by getdelim
  size_t raw_capacity_ = 0;  // the size of `raw_` in bytes
};

// Writes `string` as the field whose specifier starts at `f` of `fmt` (at
// its letter, or at the bars' last flag) into the line `index` at column `i`.
// Afterwards `f` is just past the width digits and `i` just past the text.
void str_put(std::string_view string, const std::string& fmt, size_t& f,
             std::string& index, size_t& i);

// The reading counterpart of `str_put`: takes the field at column `i` of the
// line `index` into `string` and advances `f` past the width digits and `i`
// past the text read. Columns beyond the end of the line read as nothing;
// the line's newline is never part of a field.
void str_get(std::string& string, const std::string& fmt, size_t& f,
             const std::string& index, size_t& i);

template <typename TextOf>
bool RecordWriter::put_texts(std::FILE* out, TextOf text_of) {
  const std::string& format = format_;
  std::string& line = line_;
  bool ok = true;
  size_t f = 0, i = 0;
  while (f < format.size()) {
    if (i == 0) line.clear();
    char c = format[f];
    if (is_field_letter(c)) {
      str_put(text_of(c), format, f, line, i);
      continue;
    }
    if (c == '|') {
      skip_bar_flags(format, f);
      str_put(text_of('|'), format, f, line, i);
      continue;
    }
    if (c == '\\') {
      if (++f == format.size()) break;  // nothing left to escape
      c = format[f];
    }
    line.push_back(c);  // the line always ends at column i
    ++i;
    if (c == '\n') {
      if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) ok = false;
      i = 0;
    }
    ++f;
  }
  return ok;
}
