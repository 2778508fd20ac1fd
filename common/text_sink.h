// An output text collected in memory and handed to its file in large
// blocks, with a part that can be withdrawn.
//
// What is appended waits in a buffer and goes to the file once the buffer
// is large, unless a part is marked: a marked part (a tune, say) stays in
// memory until it is kept or withdrawn, so that a tune given up leaves
// nothing in the file. Without a file, everything collects in `text()`.
// Appending is a copy into the buffer: a writer of many small pieces pays
// no more per piece than the copy. A block that cannot be written ends the
// run with "cannot write file %s", and nothing more goes to the file.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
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
  bool open(const std::string& name);
  bool is_open() const { return file_.is_open(); }

  void append(std::string_view text) {
    if (capacity_ - size_ < text.size()) grow(text.size());
    char* to = data_.get() + size_;
    if (text.size() <= 16) {
      // Most pieces are a few characters: copied here, without a call.
      for (char c : text) *to++ = c;
    } else {
      std::memcpy(to, text.data(), text.size());
    }
    size_ += text.size();
    if (size_ >= BLOCK) hand_over_if_large();
  }
  void append(char c) {
    if (capacity_ == size_) grow(1);
    data_[size_++] = c;
    if (size_ >= BLOCK) hand_over_if_large();
  }

  // Starts a part that may be withdrawn; a mark already set moves here.
  void mark() { mark_ = size_; }
  // Drops everything appended since the mark, and the mark.
  void withdraw();
  // Keeps everything appended since the mark; the mark is gone.
  void keep();

  // Hands everything, a marked part too, to the file and closes it. Returns
  // false when the file could not be written whole; after a failed write
  // nothing more is written. Without a file, does nothing and returns true.
  bool close();
  // Closes as `close`, and ends the run with "cannot write file %s" when
  // the file could not be written whole.
  void finish();

  // What has not gone to a file yet; everything, when there is none.
  std::string_view text() const { return std::string_view(data_.get(), size_); }

  // Counts the lines appended from now on (before anything is appended):
  // a sink counts them only for a reader of `lines`, since counting costs
  // a pass over all it writes.
  void count_lines() { counting_ = true; }
  // The lines appended so far by a sink that counts them: the line ends in
  // everything kept, whether handed to the file or waiting, and in the
  // marked part. A withdrawn part takes its line ends with it. 0 for a sink
  // that does not count.
  size_t lines() const;

 private:
  static constexpr size_t BLOCK = 1 << 18;  // the buffer goes to the file from here on
  static constexpr size_t NO_MARK = static_cast<size_t>(-1);

  // Makes room for `more` bytes after the text.
  void grow(size_t more);
  // Hands the buffer to the file when it is large and no part is marked.
  void hand_over_if_large();
  // Writes the whole buffer to the file and empties it. Returns false when
  // the write failed, now or before: after a failure nothing more is
  // written.
  bool write_out();

  OutputFile file_;
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t mark_ = NO_MARK;  // where the marked part begins
  // The line ends counted: those handed to the file and those in the
  // buffer before `counted_`, which `lines` moves up to the text's end.
  mutable size_t lines_ = 0;
  mutable size_t counted_ = 0;
  bool write_failed_ = false;  // a write failed: nothing more is written
  bool counting_ = false;      // the lines are counted (`count_lines`)
};
