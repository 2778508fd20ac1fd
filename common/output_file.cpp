/*
 * Keeps one output stream with its file name, so that failed writes and closes can be reported by
 * name. open closes any stream before it.
 */
#include "common/output_file.h"

#include "common/error.h"

bool OutputFile::open(const std::string& name) {
  close();
  stream_ = std::fopen(name.c_str(), "w");
  name_ = name;
  return stream_ != nullptr;
}

bool OutputFile::close() {
  if (stream_ == nullptr) return true;
  // ferror counts write errors from earlier calls, and fclose runs even when the flush failed.
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  ok = std::fclose(stream_) == 0 && ok;
  stream_ = nullptr;
  return ok;
}

void OutputFile::check_written() const {
  if (stream_ != nullptr && std::ferror(stream_)) fail_write();
}

void OutputFile::fail_write() const { g_error("cannot write file %s", name_.c_str()); }
