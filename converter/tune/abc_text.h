// Text helpers of the notation: field lines, comment lines and the
// stripping of a line's comment.
#pragma once

#include <string>
#include <string_view>

#include "converter/tune/score_layout.h"

// Whether `c` is a blank or a tab, the characters that space out a line.
inline bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Whether the line is an information field: a capital letter, then ':'.
bool is_field(std::string_view line);

// Whether the line holds only blanks and tabs before its newline (or
// nothing): the empty line that ends a tune.
bool is_blank_line(std::string_view line);

// Whether the first '%' of the text is preceded only by blanks and tabs.
bool is_comment(std::string_view str);

// Cuts `str` at its comment ('%') or, without one, at its newline, together
// with the blanks and tabs before that point; the cut-off tail goes to
// `comment`.
void strip(std::string& str, std::string& comment);

// `in` without the tail that `strip` would cut off.
std::string stripcpy(std::string_view in);

// `in` without the blanks and tabs it begins with.
std::string left_trimmed(std::string_view in);

// `in` without blanks and tabs at either end.
std::string_view trimmed(std::string_view in);

// `s` without its leading blanks and tabs.
inline const char* skip_blanks(const char* s) {
  while (is_blank(*s)) ++s;
  return s;
}

// The value of the setting `name` ("clef", "nm") in a field's text of
// settings `name=value` (a "V:" or "K:" line after its letter): the text
// between quotes when the value is quoted, else up to the next blank; empty
// when the text has no such setting. Names match whole and as written.
std::string setting_value(std::string_view text, std::string_view name);

// Whether `line` is a "%%score" or "%%staves" directive (the word, then a
// blank); if so, `layout` is set to what the text after the word says.
bool score_line(std::string_view line, ScoreLayout& layout);

// The letters a text of the notation names, in UTF-8: its escapes
// replaced by the letters they stand for. A backslash, a mark and a letter
// ("\`a" grave, "\'e" acute, "\^o" circumflex, "\"u" umlaut, "\~n" tilde,
// "\cc" cedilla, "\aa" ring, "\oo" slash, "\ua" breve, "\vs" caron, "\Ho"
// double acute, "\;a" ogonek, "\=o" macron, "\.z" dot); the ligatures
// "\ss", "\ae", "\AE", "\oe", "\OE"; named entities ("&aring;", "&amp;"),
// numbered ones ("&#229;", "&#xE5;"); "\u00e5" and "\U0001F3B5". A
// backslash before one of \ & # % $ _ { } ~ is that character. TeX's
// spellings of the same letters, which older files use, are read too:
// "\c c", "\'{e}", "{\'e}", "\'\i", "\o", "\ss{}". Anything else, an
// escape of no letter included, is kept as written.
std::string text_letters(std::string_view text);

// Appends the UTF-8 bytes of code point `c` to `out`.
void append_utf8(std::string& out, char32_t c);

// The code point of the UTF-8 sequence at `text[*at]`, `*at` moved past
// it; or, for a byte that starts no whole sequence (a Latin-1 letter, a
// byte of ASCII), the byte itself with `*at` moved by one.
char32_t next_letter(std::string_view text, size_t* at);
