/*
 * Reads an index format file whole, checks it, and turns it into layout steps, field lists and
 * records with room reserved. check_format and layout_of walk the text the same way. A field
 * letter or '|' (its flags passed by skip_bar_flags) is followed by a marker, then digits read by
 * read_width. A backslash takes the next character, and anything else is one literal. layout_of
 * and size_record do not check the text again, so they expect a format that has passed get_index.
 */
#include "common/index_format.h"

#include <cstdio>
#include <new>

#include "common/error.h"
#include "common/int16.h"
#include "common/line_input.h"

namespace {

// Past the end this gives '\0', which is no marker, digit or newline, so a specifier cut short by
// the end of the text fails the checks below.
char at(const std::string& s, size_t i) {
  return i < s.size() ? s[i] : '\0';
}

// Checks the format text from left to right; every fault is fatal.
void check_format(const std::string& format) {
  size_t f = 0;
  while (f < format.size()) {
    char c = format[f];
    if (is_field_letter(c) || c == '|') {
      // Afterwards f is on the last flag, so the same ++f reaches the marker: for "|01<5", f goes
      // 0 to 1 to 2, then 3 is '<'.
      if (c == '|') skip_bar_flags(format, f);
      ++f;
      char marker = at(format, f);
      if (marker != ':' && marker != '<' && marker != '>') {
        g_error("fmt file - %c not followed by [><:]", c);
      }
      ++f;
      if (!is_digit(at(format, f))) g_error("fmt file - %c not followed by length", c);
      // A width that wraps to a negative value cannot lay out any column.
      if (read_width(format, f) < 0) g_error("fmt file - %c length out of range", c);
      // A ':' field is read back to the end of its line, so nothing may follow it there: "T:30\n"
      // passes, while "T:30 X<4\n" is fatal.
      if (marker == ':' && at(format, f) != '\n')
        g_error("fmt file - %c: not at end of line", c);
    } else if (c == '\\') {
      // The escaped character is passed without a check, so "\T" is never taken as a field.
      f += 2;
    } else {
      ++f;
    }
  }
  // The writer drops text after the last newline, so a format must end with one.
  if (format.empty() || format.back() != '\n') {
    g_error("fmt file - not terminated by newline character");
  }
}

}  // namespace

void skip_bar_flags(const std::string& format, size_t& f) {
  // For "|2<6" there is no '0', so f stays at 0; then '2' moves it to 1.
  if (at(format, f + 1) == '0') ++f;
  char flag = at(format, f + 1);
  if (flag == '1' || flag == '2') ++f;
}

int16_t read_width(const std::string& format, size_t& f) {
  const char* p = format.c_str() + f;
  // c_str ends in '\0', so the digits stop at the end of the text; the new offset is the pointer
  // difference.
  const int16_t value = scan_digits(p);
  f = static_cast<size_t>(p - format.c_str());
  return value;
}

void get_index(std::string& format, const char* name) {
  std::FILE* in = std::fopen(name, "r");
  if (in == nullptr) g_error("file %s does not exist", name);
  format.clear();
  std::string line;
  while (read_line(in, line, WHOLE_LINE)) format += line;
  std::fclose(in);
  check_format(format);
}

void size_record(const std::string& format, std::vector<int16_t>& size,
                 std::string& field) {
  size.clear();
  field.clear();
  for (const LayoutStep& step : layout_of(format)) {
    if (step.kind != LayoutStep::Kind::FIELD) continue;
    field.push_back(step.letter);
    size.push_back(static_cast<int16_t>(step.width));
  }
}

char read_specifier(const std::string& format, size_t& f, size_t& width) {
  // f is at the letter or the last flag; +2 passes it and the marker. For "T<25" at 0, the marker
  // is '<', the width is 25, and f ends at 4.
  f += 2;
  char marker = at(format, f - 1);
  int16_t n = read_width(format, f);
  width = n < 0 ? 0 : static_cast<size_t>(n);
  return marker;
}

std::vector<LayoutStep> layout_of(const std::string& format) {
  std::vector<LayoutStep> layout;
  size_t f = 0;
  while (f < format.size()) {
    char c = format[f];
    if (is_field_letter(c) || c == '|') {
      if (c == '|') skip_bar_flags(format, f);
      size_t width;
      char marker = read_specifier(format, f, width);
      layout.push_back({LayoutStep::Kind::FIELD, c, marker, width});
    } else if (c == '\n' || (c == '\\' && at(format, f + 1) == '\n')) {
      layout.push_back({LayoutStep::Kind::LINE_END, '\n', 0, 0});
      f += c == '\n' ? 1 : 2;
    } else if (c == '\\') {
      // A backslash that ends the format escapes nothing.
      if (f + 1 < format.size())
        layout.push_back({LayoutStep::Kind::LITERAL, format[f + 1], 0, 0});
      f += 2;
    } else {
      layout.push_back({LayoutStep::Kind::LITERAL, c, 0, 0});
      ++f;
    }
  }
  return layout;
}

std::unique_ptr<Record> alloc_record(const std::string& field,
                                     const std::vector<int16_t>& size) {
  std::unique_ptr<Record> entry;
  try {
    entry = std::make_unique<Record>();
  } catch (const std::bad_alloc&) {
    g_error("alloc failure in Record_array");
  }
  for (size_t k = 0; k < field.size(); ++k) {
    char c = field[k];
    std::string* text = nullptr;
    if (is_field_letter(c)) {
      text = &entry->field(c);
    } else if (c == '|') {
      text = &entry->bars;
    } else {
      g_error("in size format");
    }
    // A letter with no width at its position reserves one byte.
    int16_t width = k < size.size() ? size[k] : 0;
    try {
      text->reserve(static_cast<size_t>(width < 0 ? 0 : width) + 1);
    } catch (const std::bad_alloc&) {
      g_error("alloc failure in char_array");
    }
  }
  return entry;
}
