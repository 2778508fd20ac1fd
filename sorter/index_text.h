// The whole text of an index, read into memory at once.
//
// The sorter reads its records in place: each record's texts are views into
// this text, so no text is copied between reading and writing back. The
// memory is asked of the system in huge pages where it allows that, since
// an index of many megabytes would otherwise cost a page fault every 4 KB.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

class IndexText {
 public:
  IndexText() = default;
  IndexText(const IndexText&) = delete;
  IndexText& operator=(const IndexText&) = delete;
  ~IndexText();

  // Reads `in` from where it stands to its end, after anything read before.
  // Returns false when the stream reported a read error; what came before
  // the error is kept. Fatal "alloc failure in char_array" when memory runs
  // out.
  bool read(std::FILE* in);

  // The text read so far.
  std::string_view text() const { return std::string_view(data_, size_); }

 private:
  // Makes room for at least `more` bytes after the text.
  void reserve_more(size_t more);

  char* data_ = nullptr;  // the text, allocated with malloc
  size_t size_ = 0;       // the bytes of text in data_
  size_t capacity_ = 0;   // the bytes allocated at data_
};

// Asks the system to back the memory of `size` bytes at `data` with huge
// pages where the whole pages inside it allow that; only a hint.
void advise_huge_pages(void* data, size_t size);

// Asks for the memory of the record that starts at `record` (its first
// three cache lines) ahead of reading it, when records are read in an order
// unlike the text's.
inline void prefetch_record(const char* record) {
  for (int line = 0; line < 3; ++line) __builtin_prefetch(record + 64 * line);
}
