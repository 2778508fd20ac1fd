/*
 * Writes and reads index records column by column. put_field pads or cuts one text at a byte
 * offset of a line, and get_field takes it back out of a line view; both measure widths through
 * text_prefix. RecordWriter and RecordReader run these over the steps made by layout_of. The
 * writer builds each line in its buffer and appends it at a line end; the reader cuts lines from
 * the text with next_line as the steps need them. str_put and str_get do the same for one
 * specifier read straight from the format.
 */
#include "common/index_io.h"

#include <algorithm>
#include <cstring>

#include "common/index_format.h"

namespace {

// Takes the line that starts at `pos` of `text` into `line`, without its
// newline and a CR before it, and moves `pos` past it. Returns false at the
// end of the text.
bool next_line(std::string_view text, size_t& pos, std::string_view& line) {
  if (pos >= text.size()) return false;
  const char* start = text.data() + pos;
  size_t rest = text.size() - pos;
  const void* newline = std::memchr(start, '\n', rest);
  if (newline == nullptr) {
    line = std::string_view(start, rest);
    pos = text.size();
    return true;
  }
  size_t length = static_cast<size_t>(static_cast<const char*>(newline) - start);
  pos += length + 1;
  // Only a CR right before a newline is dropped; a last line without a newline keeps its bytes as
  // they are.
  if (length > 0 && start[length - 1] == '\r') --length;
  line = std::string_view(start, length);
  return true;
}

}  // namespace

void put_field(std::string_view string, char marker, size_t n, std::string& index,
               size_t& i, TextMode mode) {
  // Blanks fill the line out to byte i; in put_texts the line already ends there.
  index.resize(i, ' ');
  size_t l = string.size();
  // The bytes of the text's first n characters, and how many those are.
  size_t count;
  // "Reel" with '<' and width 6 in bytes gives a cut of 4 and a count of 4: two blanks follow and
  // i moves 6. With width 2 it writes "Re".
  const size_t cut = text_prefix(string, n, mode, count);
  switch (marker) {
    case '<':
      index.append(string, 0, cut);
      if (count < n) index.append(n - count, ' ');
      // i moves by bytes written, which under UTF-8 can be more than the width in columns.
      i += cut + (n - count);
      break;
    case '>':
      if (count < n) index.append(n - count, ' ');
      index.append(string, 0, cut);
      i += cut + (n - count);
      break;
    case ':':
      // The width is ignored; the text goes in whole.
      index.append(string);
      i += l;
      break;
    default:
      break;
  }
}

std::string_view get_field(char marker, size_t n, std::string_view index, size_t& i,
                           TextMode mode) {
  size_t end = index.size();
  if (end > 0 && index[end - 1] == '\n') --end;
  // i may lie past the line's end; clamping reads those columns as empty text.
  size_t from = std::min(i, end);
  size_t count;
  size_t take = text_prefix(index.substr(from, end - from), n, mode, count);
  switch (marker) {
    case '<':
      // i moves the full width even on a short line, so later fields keep their columns: reading
      // '<' 5 at 0 from "ab" takes 2 and sets i to 5.
      i += take + (n - count);
      while (take > 0 && index[from + take - 1] == ' ') --take;
      return index.substr(from, take);
    case '>':
      i += take + (n - count);
      while (take > 0 && index[from] == ' ') {
        ++from;
        --take;
      }
      return index.substr(from, take);
    case ':':
      // Written whole, so read to the end of the line whatever the width.
      i += end - from;
      return index.substr(from, end - from);
    default:
      return {};
  }
}

void str_put(std::string_view string, const std::string& fmt, size_t& f,
             std::string& index, size_t& i) {
  size_t n;
  char marker = read_specifier(fmt, f, n);
  put_field(string, marker, n, index, i);
}

std::string_view str_get(const std::string& fmt, size_t& f, std::string_view index,
                         size_t& i) {
  size_t n;
  char marker = read_specifier(fmt, f, n);
  return get_field(marker, n, index, i);
}

void RecordWriter::put(std::string& out, const Record& entry) {
  put_texts(out, [&entry](char letter) -> std::string_view {
    return letter == '|' ? entry.bars : entry.field(letter);
  });
}

bool RecordReader::get(std::string_view text, size_t& pos, RecordView& entry) const {
  std::string_view line;
  bool new_line = true;
  size_t i = 0;
  for (const LayoutStep& step : layout_) {
    if (new_line) {
      // The next line is fetched only when a step needs it, so a format ending in a newline uses
      // exactly its own lines. Running out here returns false with earlier fields already set.
      if (!next_line(text, pos, line)) return false;
      new_line = false;
      i = 0;
    }
    switch (step.kind) {
      case LayoutStep::Kind::FIELD:
        if (step.letter == '|') {
          entry.bars = get_field(step.marker, step.width, line, i, mode_);
        } else {
          entry.field(step.letter) = get_field(step.marker, step.width, line, i, mode_);
        }
        break;
      case LayoutStep::Kind::LITERAL:
        // A literal is one byte wide in both directions.
        ++i;
        break;
      case LayoutStep::Kind::LINE_END:
        new_line = true;
        break;
    }
  }
  return true;
}
