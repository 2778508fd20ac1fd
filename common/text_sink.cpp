/*
 * Buffers text in one growing array, handed to the unbuffered stream in whole writes; a mark holds
 * back a tail that `withdraw` cuts off, and line counting catches up lazily from `counted_` to the
 * text's end.
 */
#include "common/text_sink.h"

#include <algorithm>
#include <cstdio>

bool TextSink::open(const std::string& name) {
  if (!file_.open(name)) return false;
  // Only whole blocks are written: the stream needs no buffer of its own,
  // and each block goes to the file in one write.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  return true;
}

void TextSink::grow(size_t more) {
  // Doubles from at least two blocks until `more` fits: with size 0 and more 10, capacity stays 2
  // * 2^18.
  size_t capacity = capacity_ == 0 ? 2 * BLOCK : capacity_;
  while (capacity - size_ < more) capacity *= 2;
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

size_t TextSink::lines() const {
  if (!counting_ || counted_ == size_) return lines_;
  lines_ += static_cast<size_t>(std::count(data_.get() + counted_, data_.get() + size_, '\n'));
  counted_ = size_;
  return lines_;
}

void TextSink::withdraw() {
  if (mark_ == NO_MARK) return;
  // Line ends already counted past the mark leave with the withdrawn part; uncounted ones never
  // entered `lines_`.
  if (counting_ && counted_ > mark_) {
    lines_ -= static_cast<size_t>(std::count(data_.get() + mark_, data_.get() + counted_, '\n'));
    counted_ = mark_;
  }
  size_ = mark_;
  mark_ = NO_MARK;
}

void TextSink::keep() {
  mark_ = NO_MARK;
  hand_over_if_large();
}

bool TextSink::write_out() {
  // Counts the buffer before it empties, since `counted_` restarts at zero for the next buffer.
  if (counting_) lines();  // the line ends of what leaves the buffer stay counted
  counted_ = 0;
  const size_t size = size_;
  size_ = 0;
  if (write_failed_) return false;
  if (size > 0 && std::fwrite(data_.get(), 1, size, file_.get()) != size) write_failed_ = true;
  return !write_failed_;
}

void TextSink::hand_over_if_large() {
  if (size_ < BLOCK || mark_ != NO_MARK || !file_.is_open()) return;
  if (!write_out()) file_.fail_write();
}

void TextSink::finish() {
  if (!close()) file_.fail_write();
}

bool TextSink::close() {
  if (!file_.is_open()) return true;
  mark_ = NO_MARK;
  const bool ok = write_out();
  return file_.close() && ok;
}
