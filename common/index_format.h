// Index format files and the records laid out by them.
//
// A format text describes one index record as one or more lines: field
// specifiers (a field letter, or '|' for the opening bars with two optional
// flags, then a width marker '<', '>' or ':' and a width), backslash escapes,
// and literal text. Both programs read the format with `get_index` and lay
// records out by its steps (`layout_of`); the sorter also turns it into its
// list of fields with `size_record`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/record.h"

// The letters a format can name as fields; '|' names the bars.
inline constexpr std::string_view FIELD_LETTERS = "FXJORCTMLK";

// Whether `c` is one of FIELD_LETTERS.
inline bool is_field_letter(char c) {
  switch (c) {
    case 'F':
    case 'X':
    case 'J':
    case 'O':
    case 'R':
    case 'C':
    case 'T':
    case 'M':
    case 'L':
    case 'K':
      return true;
    default:
      return false;
  }
}

// Reads the index format file `name` whole into `format` and checks it.
// Returns only when the format is valid; a missing file or an invalid format
// is fatal (g_error) with the message that names the fault.
void get_index(std::string& format, const char* name);

// Fills `field` with the letters of the format's specifiers in order ('|' for
// the bars) and `size` with their widths, one per letter, as `layout_of`
// reads them. `format` must have passed `get_index`.
void size_record(const std::string& format, std::vector<int16_t>& size,
                 std::string& field);

// Makes an empty record with room reserved in the text of each letter of
// `field` ('|' for the bars) for the width at the same position of `size`.
// Fatal "in size format" for any other character, and the allocation
// messages when memory runs out.
std::unique_ptr<Record> alloc_record(const std::string& field,
                                     const std::vector<int16_t>& size);

// Steps `f` from the '|' at `f` over its flags: a '0', then a '1' or '2'.
// Afterwards `f` is at the last flag, or still at the '|' when there is none.
void skip_bar_flags(const std::string& format, size_t& f);

// The width whose digits start at `f`, as a 16-bit value (digits beyond its
// range wrap); `f` moves past the digits. 0 when no digit is at `f`.
int16_t read_width(const std::string& format, size_t& f);

// Reads the marker and width of the field specifier whose letter (or the
// bars' last flag) is at `f`; `f` moves past the width digits. Returns the
// marker; `width` gets the width, a negative one counting as 0.
char read_specifier(const std::string& format, size_t& f, size_t& width);

// One step of a format's layout, in the order the format gives them.
struct LayoutStep {
  enum class Kind : uint8_t {
    FIELD,     // the text of `letter` ('|' for the bars), by `marker` and `width`
    LITERAL,   // the character `letter`, one column
    LINE_END,  // the end of a line
  };
  Kind kind;
  char letter;   // the field's letter or the literal character
  char marker;   // '<', '>' or ':' for a field
  size_t width;  // the field's width; a negative one counts as 0
};

// The steps of `format` (as `get_index` returns it). A backslash makes the
// character after it literal; an escaped newline ends a line as a newline
// does.
std::vector<LayoutStep> layout_of(const std::string& format);
