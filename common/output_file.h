// An output file owned for the whole run.
//
// Opened once as a stdio stream, and flushed and closed by `close` or, on
// the way out of a fatal error, by the destructor, so that what was written
// before the error stays in the file. The index (a record at a time) and
// the log (a line at a time) are written through the stream's buffer; a
// `TextSink` (the TeX and the transposed copy) switches that buffer off and
// hands the stream whole blocks, one write each.
#pragma once

#include <cstdio>
#include <string>

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { close(); }

  // Opens `name` for writing, replacing an existing file. Returns false when
  // the file cannot be created.
  bool open(const std::string& name);
  // Flushes and closes the file. Returns false when a write or the close
  // failed.
  bool close();

  bool is_open() const { return stream_ != nullptr; }
  std::FILE* get() const { return stream_; }

 private:
  std::FILE* stream_ = nullptr;  // the open file, or null
};
