// How the widths of an index's fields are counted: in bytes, or in the
// characters of UTF-8 text (the `utf8` setting of morvalen, option -u of
// both programs).
//
// In UTF-8 a character is the bytes of one code point. A byte that begins
// no well-formed sequence (a stray continuation byte, a lead byte cut
// short, an overlong or surrogate form) is a character of its own, so any
// text can be measured and is cut only between characters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class TextMode : uint8_t {
  kBytes,  // a width counts bytes, whatever they encode
  kUtf8,   // a width counts the characters of UTF-8 text
};

// The bytes at the start of `text` that hold its first `n` characters in
// UTF-8 (the whole text when it has fewer); `characters` gets how many
// characters they are.
size_t utf8_prefix(std::string_view text, size_t n, size_t& characters);

// The bytes at the start of `text` that hold its first `n` characters as
// `mode` counts them (the whole text when it has fewer); `characters` gets
// how many characters they are.
inline size_t text_prefix(std::string_view text, size_t n, TextMode mode,
                          size_t& characters) {
  if (mode == TextMode::kUtf8) return utf8_prefix(text, n, characters);
  characters = std::min(n, text.size());
  return characters;
}
