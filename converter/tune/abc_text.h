// Text helpers of the notation: field lines, comment lines and the
// stripping of a line's comment.
#pragma once

#include <string>
#include <string_view>

// Whether `c` is a blank or a tab, the characters that space out a line.
inline bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Whether the line is an information field: a capital letter, then ':'.
bool is_field(std::string_view line);

// Whether the first '%' of the text is preceded only by blanks and tabs.
bool is_comment(std::string_view str);

// Cuts `str` at its comment ('%') or, without one, at its newline, together
// with the blanks and tabs before that point; the cut-off tail goes to
// `comment`.
void strip(std::string& str, std::string& comment);

// `in` without the tail that `strip` would cut off.
std::string stripcpy(std::string_view in);

// The value of the setting `name` ("clef", "nm") in a field's text of
// settings `name=value` (a "V:" or "K:" line after its letter): the text
// between quotes when the value is quoted, else up to the next blank; empty
// when the text has no such setting. Names match whole and as written.
std::string setting_value(std::string_view text, std::string_view name);
