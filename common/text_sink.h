// An output text collected in memory and handed to its file in large
// blocks, with a part that can be withdrawn.
//
// What is appended waits in a buffer and goes to the file once the buffer
// is large, unless a part is marked: a marked part (a tune, say) stays in
// memory until it is kept or withdrawn, so that a tune given up leaves
// nothing in the file. Without a file, everything collects in `text()`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/output_file.h"

class TextSink {
 public:
  TextSink() = default;
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  // Opens `name` for writing, replacing an existing file. Returns false when
  // the file cannot be created.
  bool open(const std::string& name) { return file_.open(name); }
  bool is_open() const { return file_.is_open(); }

  void append(std::string_view text) {
    text_.append(text);
    if (text_.size() >= kBlock) hand_over_if_large();
  }

  // Starts a part that may be withdrawn; a mark already set moves here.
  void mark() { mark_ = text_.size(); }
  // Drops everything appended since the mark, and the mark.
  void withdraw();
  // Keeps everything appended since the mark; the mark is gone.
  void keep();

  // Hands everything, a marked part too, to the file and closes it. Returns
  // false when the file could not be written whole. Without a file, does
  // nothing and returns true.
  bool close();

  // What has not gone to a file yet; everything, when there is none.
  const std::string& text() const { return text_; }

 private:
  static constexpr size_t kBlock = 1 << 16;  // the buffer goes to the file from here on

  // Hands the buffer to the file when it is large and no part is marked.
  void hand_over_if_large();

  OutputFile file_;
  std::string text_;
  size_t mark_ = std::string::npos;  // where the marked part begins, or npos
  bool write_failed_ = false;
};
