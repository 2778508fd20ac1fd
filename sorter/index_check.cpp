#include "sorter/index_check.h"

#include <algorithm>

#include "common/error.h"

namespace {

// The line `text` from `pos` on, up to its newline (left out) or the end of
// the text, without the blanks that end it and a carriage return before the
// newline; `pos` moves past the newline.
std::string_view line_content(std::string_view text, size_t& pos) {
  size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(pos, end - pos);
  pos = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

// Whether the record text `read`, as it stands in the index, is `written`,
// as the writer puts it back, line for line.
bool same_record(std::string_view read, std::string_view written) {
  // An index as the writer left it is the same byte for byte.
  if (read == written) return true;
  size_t r = 0, w = 0;
  while (r < read.size() || w < written.size()) {
    if (r >= read.size() || w >= written.size()) return false;
    if (line_content(read, r) != line_content(written, w)) return false;
  }
  return true;
}

}  // namespace

IndexCheck::IndexCheck(std::string_view index, const std::string& format,
                       std::string index_name, std::string format_name, TextMode mode)
    : index_(index),
      writer_(format, mode),
      index_name_(std::move(index_name)),
      format_name_(std::move(format_name)),
      holds_nul_(index.find('\0') != std::string_view::npos) {}

void IndexCheck::record(size_t start, size_t end, bool whole, const RecordView& entry) {
  const std::string_view read = index_.substr(start, end - start);
  if (!whole || read.empty() || read.back() != '\n') {
    g_error("record at line %ld of %s is cut short", line_, index_name_.c_str());
  }
  written_.clear();
  writer_.put_texts(written_, [&entry](char letter) { return entry.text(letter); });
  if (!same_record(read, written_) || (holds_nul_ && read.find('\0') != std::string_view::npos)) {
    g_error("record at line %ld of %s does not fit format %s", line_, index_name_.c_str(),
            format_name_.c_str());
  }
  line_ += std::count(read.begin(), read.end(), '\n');
}
