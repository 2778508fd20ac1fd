#include "common/output_file.h"

bool OutputFile::open(const std::string& name) {
  close();
  stream_ = std::fopen(name.c_str(), "w");
  owned_ = stream_ != nullptr;
  return stream_ != nullptr;
}

void OutputFile::use(std::FILE* stream) {
  close();
  stream_ = stream;
  owned_ = false;
}

bool OutputFile::close() {
  if (stream_ == nullptr) return true;
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  if (owned_) ok = std::fclose(stream_) == 0 && ok;
  stream_ = nullptr;
  owned_ = false;
  return ok;
}
