// Index records as text, in the layout of an index format.
//
// A `RecordWriter` writes a record as the lines its format describes and a
// `RecordReader` reads one back, field by field, in place: the texts it
// gives are views into the index text. Both programs use these, so a file
// written with a format reads back with the same format. Per width
// marker, with width n:
//   '<'  written cut to n columns and filled with blanks; read back without
//        trailing blanks;
//   '>'  written right-aligned in n columns (cut to its first n characters
//        when longer); read back without leading blanks;
//   ':'  written whole; read back as the rest of the line, whole, without
//        the newline, so that a text longer than n reads back unchanged.
// Literal characters (a backslash-escaped character counts as one) are
// written as they stand and skipped, one column each, when reading. An
// escaped newline ends a line in both directions. A width counts bytes, or
// under TextMode::kUtf8 characters (common/text_width.h): a field is then
// cut between characters and filled with a blank for each character it
// lacks.
//
// The format is read once, into a list of steps, when a writer or reader is
// made. Lines are built and read whole, whatever their length; the writer
// builds them in a buffer it keeps from record to record and the reader
// reads them where they stand, so no memory is allocated per record.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/index_format.h"
#include "common/record.h"
#include "common/text_width.h"

// Writes records in the layout of a format.
class RecordWriter {
 public:
  // Widths count as `mode` says.
  explicit RecordWriter(const std::string& format, TextMode mode = TextMode::kBytes)
      : layout_(layout_of(format)), mode_(mode) {}

  // Appends the lines of `entry` to `out`; text after the format's last
  // newline is not written.
  void put(std::string& out, const Record& entry);

  // Appends the lines of a record whose texts `text_of(letter)` gives ('|'
  // for the bars) to `out`, so that a record kept elsewhere is written
  // without being copied into a Record first, and many records can go to
  // their file in one block.
  template <typename TextOf>
  void put_texts(std::string& out, TextOf text_of);

 private:
  std::vector<LayoutStep> layout_;  // the format, step by step
  TextMode mode_;                   // what a width counts
  std::string line_;                // the line being built
};

// The texts of one record as a `RecordReader` reads them: views into the
// text it was read from, valid as long as that text. A letter the format
// does not name stays as it was.
struct RecordView {
  // One text per field letter, indexed by letter - 'A'.
  std::array<std::string_view, 26> fields;
  // The opening bars of the tune.
  std::string_view bars;

  std::string_view& field(char letter) {
    return fields[static_cast<size_t>(letter - 'A')];
  }
  std::string_view field(char letter) const {
    return fields[static_cast<size_t>(letter - 'A')];
  }
  // The text of `letter`, '|' for the bars.
  std::string_view text(char letter) const {
    return letter == '|' ? bars : field(letter);
  }
};

// Reads records in the layout of a format.
class RecordReader {
 public:
  // Widths count as `mode` says.
  explicit RecordReader(const std::string& format, TextMode mode = TextMode::kBytes)
      : layout_(layout_of(format)), mode_(mode) {}

  // Reads the record that starts at `pos` of `text` into the texts of
  // `entry` named by the format, and moves `pos` past it. Returns true when
  // every line of the record was read, false when the text ended at the
  // start of one of its lines (fields of the lines read before keep their
  // new texts). A line is everything up to a newline or the end of the
  // text; a carriage return before a newline is dropped, so CR LF files
  // read as LF files.
  bool get(std::string_view text, size_t& pos, RecordView& entry) const;

 private:
  std::vector<LayoutStep> layout_;  // the format, step by step
  TextMode mode_;                   // what a width counts
};

// Writes `string` as a field with `marker` and `width` (counted as `mode`
// says) into the line `index` at byte `i`, filling the bytes before it with
// blanks; `i` moves past the text.
void put_field(std::string_view string, char marker, size_t width, std::string& index,
               size_t& i, TextMode mode = TextMode::kBytes);

// The reading counterpart of `put_field`: the field at byte `i` of the line
// `index` (a view into it); `i` moves past the text read. Columns beyond
// the end of the line read as nothing, and move `i` on a byte each, as the
// blanks they stand for would; the line's newline is never part of a field.
std::string_view get_field(char marker, size_t width, std::string_view index, size_t& i,
                           TextMode mode = TextMode::kBytes);

// `put_field` for the specifier that starts at `f` of `fmt` (at its letter,
// or at the bars' last flag); `f` moves just past the width digits.
void str_put(std::string_view string, const std::string& fmt, size_t& f,
             std::string& index, size_t& i);

// `get_field` for the specifier that starts at `f` of `fmt`, as `str_put`.
std::string_view str_get(const std::string& fmt, size_t& f, std::string_view index,
                         size_t& i);

template <typename TextOf>
void RecordWriter::put_texts(std::string& out, TextOf text_of) {
  std::string& line = line_;
  line.clear();
  size_t i = 0;
  for (const LayoutStep& step : layout_) {
    switch (step.kind) {
      case LayoutStep::Kind::FIELD:
        put_field(text_of(step.letter), step.marker, step.width, line, i, mode_);
        break;
      case LayoutStep::Kind::LITERAL:
        line.push_back(step.letter);  // the line always ends at byte i
        ++i;
        break;
      case LayoutStep::Kind::LINE_END:
        line.push_back('\n');
        out += line;
        line.clear();
        i = 0;
        break;
    }
  }
}
