// An output file owned for the whole run.
//
// Opened once, written through stdio's buffered stream, and flushed and
// closed by `close` or, on the way out of a fatal error, by the destructor,
// so that what was written before the error stays in the file.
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
  // Writes to an already open stream (the standard output) without owning it.
  void use(std::FILE* stream);
  // Flushes and, when owned, closes the stream. Returns false when a write
  // or the close failed.
  bool close();

  bool is_open() const { return stream_ != nullptr; }
  std::FILE* get() const { return stream_; }

 private:
  std::FILE* stream_ = nullptr;
  bool owned_ = false;
};
