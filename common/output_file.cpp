#include "common/output_file.h"

bool OutputFile::open(const std::string& name) {
  close();
  stream_ = std::fopen(name.c_str(), "w");
  return stream_ != nullptr;
}

bool OutputFile::close() {
  if (stream_ == nullptr) return true;
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  ok = std::fclose(stream_) == 0 && ok;
  stream_ = nullptr;
  return ok;
}
