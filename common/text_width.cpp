#include "common/text_width.h"

#include <unicode/utf8.h>

namespace {

// The length in bytes of the character that starts `text` (not empty): the
// whole sequence when it is well-formed UTF-8, else the one byte.
size_t character_length(std::string_view text) {
  // A sequence has at most 4 bytes; ICU's reader takes an int32_t length.
  const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), 4));
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t i = 0;
  UChar32 c;
  U8_NEXT(bytes, i, length, c);
  return c < 0 ? 1 : static_cast<size_t>(i);
}

}  // namespace

size_t utf8_prefix(std::string_view text, size_t n, size_t& characters) {
  size_t at = 0;
  characters = 0;
  while (characters < n && at < text.size()) {
    // ASCII, the most of an index, is one byte a character.
    at += static_cast<unsigned char>(text[at]) < 0x80 ? 1
                                                      : character_length(text.substr(at));
    ++characters;
  }
  return at;
}
