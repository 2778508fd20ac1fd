#include "common/text_sink.h"

#include <cstdio>

void TextSink::withdraw() {
  if (mark_ == std::string::npos) return;
  text_.resize(mark_);
  mark_ = std::string::npos;
}

void TextSink::keep() {
  mark_ = std::string::npos;
  hand_over_if_large();
}

void TextSink::hand_over_if_large() {
  if (text_.size() < kBlock || mark_ != std::string::npos || !file_.is_open()) return;
  if (std::fwrite(text_.data(), 1, text_.size(), file_.get()) != text_.size()) {
    write_failed_ = true;
  }
  text_.clear();
}

bool TextSink::close() {
  if (!file_.is_open()) return true;
  bool ok = !write_failed_;
  if (!text_.empty() &&
      std::fwrite(text_.data(), 1, text_.size(), file_.get()) != text_.size()) {
    ok = false;
  }
  text_.clear();
  mark_ = std::string::npos;
  return file_.close() && ok;
}
