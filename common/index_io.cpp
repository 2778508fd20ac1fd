#include "common/index_io.h"

#include <stdio.h>  // getdelim

#include <algorithm>
#include <cstdlib>

#include "common/index_format.h"

namespace {

char at(const std::string& s, size_t i) {
  return i < s.size() ? s[i] : '\0';
}

// Reads the marker and width of the specifier at `f` (see `str_put`).
// Returns the marker; `n` gets the width, a negative one counting as 0.
char marker_and_width(const std::string& fmt, size_t& f, size_t& n) {
  f += 2;
  char marker = at(fmt, f - 1);
  int16_t width = read_width(fmt, f);
  n = width < 0 ? 0 : static_cast<size_t>(width);
  return marker;
}

}  // namespace

void str_put(std::string_view string, const std::string& fmt, size_t& f,
             std::string& index, size_t& i) {
  size_t n;
  char marker = marker_and_width(fmt, f, n);
  index.resize(i, ' ');
  size_t l = string.size();
  switch (marker) {
    case '<':
      index.append(string, 0, std::min(l, n));
      if (l < n) index.append(n - l, ' ');
      i += n;
      break;
    case '>':
      if (l < n) {
        index.append(n - l, ' ');
        index.append(string);
      } else {
        index.append(string, 0, n);
      }
      i += n;
      break;
    case ':':
      index.append(string);
      i += l;
      break;
    default:
      break;
  }
}

void str_get(std::string& string, const std::string& fmt, size_t& f,
             const std::string& index, size_t& i) {
  size_t n;
  char marker = marker_and_width(fmt, f, n);
  size_t end = index.size();
  if (end > 0 && index[end - 1] == '\n') --end;
  size_t from = std::min(i, end);
  size_t take = std::min(n, end - from);
  switch (marker) {
    case '<':
      while (take > 0 && index[from + take - 1] == ' ') --take;
      string.assign(index, from, take);
      i += n;
      break;
    case '>':
      while (take > 0 && index[from] == ' ') {
        ++from;
        --take;
      }
      string.assign(index, from, take);
      i += n;
      break;
    case ':':
      // Written whole, so read to the end of the line whatever the width.
      string.assign(index, from, end - from);
      i += end - from;
      break;
    default:
      break;
  }
}

RecordReader::~RecordReader() {
  std::free(raw_);
}

bool RecordReader::read_line(std::FILE* in) {
  ssize_t n = getdelim(&raw_, &raw_capacity_, '\n', in);
  if (n <= 0) {
    line_.clear();
    return false;
  }
  size_t length = static_cast<size_t>(n);
  if (raw_[length - 1] == '\n') {
    --length;
    if (length > 0 && raw_[length - 1] == '\r') --length;
  }
  line_.assign(raw_, length);
  return true;
}

bool RecordWriter::put(std::FILE* out, const Record& entry) {
  return put_texts(out, [&entry](char letter) -> std::string_view {
    return letter == '|' ? entry.bars : entry.field(letter);
  });
}

bool RecordReader::get(std::FILE* in, Record& entry) {
  const std::string& format = format_;
  std::string& line = line_;
  bool new_line = true;
  size_t f = 0, i = 0;
  while (f < format.size()) {
    if (new_line) {
      if (!read_line(in)) return false;
      new_line = false;
    }
    char c = format[f];
    if (is_field_letter(c)) {
      str_get(entry.field(c), format, f, line, i);
    } else if (c == '\n' || (c == '\\' && at(format, f + 1) == '\n')) {
      // An escaped newline ends the line just as `RecordWriter::put` ends it.
      f += c == '\n' ? 1 : 2;
      i = 0;
      new_line = true;
    } else if (c == '\\') {
      f += 2;
      ++i;
    } else if (c == '|') {
      skip_bar_flags(format, f);
      str_get(entry.bars, format, f, line, i);
    } else {
      ++f;
      ++i;
    }
  }
  return true;
}
