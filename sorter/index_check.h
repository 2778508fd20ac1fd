// The index is checked whole before anything is written back: every byte of
// it must belong to a whole record of the format, so that writing the
// records back in the format's layout loses nothing.
#pragma once

#include <string>
#include <string_view>

#include "common/index_io.h"
#include "common/text_width.h"

// Checks the records of an index as they are read, one after another from
// its start: each must end with its newline and be written back as it
// stands, apart from blanks at the ends of its lines and a carriage return
// before a newline. Fatal, naming the record's first line: "record at line
// %ld of %s is cut short" when the text ends inside a record, "record at
// line %ld of %s does not fit format %s" when writing the record back would
// change it (or it holds a NUL byte, as no text does).
class IndexCheck {
 public:
  // `index_name` and `format_name` name the two files in the messages;
  // records are written back with widths counted as `mode` says.
  IndexCheck(std::string_view index, const std::string& format, std::string index_name,
             std::string format_name, TextMode mode = TextMode::kBytes);

  // The record that `RecordReader::get` read into `entry` from `start` to
  // `end` of the index; `whole` is what `get` returned.
  void record(size_t start, size_t end, bool whole, const RecordView& entry);

 private:
  std::string_view index_;
  RecordWriter writer_;
  std::string index_name_;
  std::string format_name_;
  bool holds_nul_;       // the index holds a NUL byte somewhere
  long line_ = 1;        // the line where the next record begins
  std::string written_;  // the record as the writer puts it back
};
