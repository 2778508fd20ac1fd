// An output file owned for the whole run.
//
// Opened once as a stdio stream, and flushed and closed by `close` or, on
// the way out of a fatal error, by the destructor, so that what was written
// before the error stays in the file. The index (a record at a time) and
// the log (a line at a time) are written through the stream's buffer; a
// `TextSink` (the TeX and the transposed copy) switches that buffer off and
// hands the stream whole blocks, one write each.
//
// The first write that fails ends the run ("cannot write file %s"): once
// the disk is full, nothing more goes to the file, so a file cut short is
// never mended by later blocks into one that looks whole.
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

  // Ends the run with the fatal error "cannot write file %s" when a write to
  // the file has failed.
  void check_written() const;
  // Ends the run with that error.
  [[noreturn]] void fail_write() const;

  bool is_open() const { return stream_ != nullptr; }
  std::FILE* get() const { return stream_; }

 private:
  std::FILE* stream_ = nullptr;  // the open file, or null
  std::string name_;             // its name, for the message
};
