#include "sorter/index_text.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include "common/error.h"

namespace {

// Reads from a stream of unknown size start with this much room, doubled
// as it fills.
constexpr size_t FIRST_BLOCK = 1 << 20;

// Huge pages are worth asking for only for memory at least this large.
constexpr size_t HUGE_PAGE = 2 << 20;

// The size of `in` when it is a regular file, else 0.
size_t file_size(std::FILE* in) {
  struct stat st {};
  if (fstat(fileno(in), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return 0;
  return static_cast<size_t>(st.st_size);
}

}  // namespace

void advise_huge_pages(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
  if (size < HUGE_PAGE) return;
  uintptr_t start = reinterpret_cast<uintptr_t>(data);
  uintptr_t first = (start + HUGE_PAGE - 1) & ~(uintptr_t{HUGE_PAGE} - 1);
  uintptr_t end = (start + size) & ~(uintptr_t{HUGE_PAGE} - 1);
  if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

IndexText::~IndexText() {
  std::free(data_);
}

void IndexText::reserve_more(size_t more) {
  if (capacity_ - size_ >= more) return;
  size_t capacity = capacity_ == 0 ? more : capacity_;
  while (capacity - size_ < more) {
    if (capacity > SIZE_MAX / 2) g_error("alloc failure in char_array");
    capacity *= 2;
  }
  void* data = std::realloc(data_, capacity);
  if (data == nullptr) g_error("alloc failure in char_array");
  data_ = static_cast<char*>(data);
  capacity_ = capacity;
  advise_huge_pages(data_, capacity_);
}

bool IndexText::read(std::FILE* in) {
  // A file is read in one piece (plus one byte to meet its end).
  size_t expected = file_size(in);
  reserve_more(expected > 0 ? expected + 1 : FIRST_BLOCK);
  for (;;) {
    if (size_ == capacity_) reserve_more(capacity_);
    size_t n = std::fread(data_ + size_, 1, capacity_ - size_, in);
    size_ += n;
    if (n == 0) return !std::ferror(in);
  }
}
