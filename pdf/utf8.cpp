// Whether the tune files are UTF-8 (see utf8.h).
#include "pdf/utf8.h"

#include "pdf/paths.h"
#include "pdf/text_files.h"

// The lead byte gives how many continuation bytes follow. 0xC0 and 0xC1 are left out because they
// only start overlong two-byte forms, 0xF5 and above would pass U+10FFFF, and a lone continuation
// byte (0x80–0xBF) gives -1.
bool valid_utf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int more = c < 0x80                 ? 0
               : c >= 0xC2 && c <= 0xDF ? 1
               : c >= 0xE0 && c <= 0xEF ? 2
               : c >= 0xF0 && c <= 0xF4 ? 3
                                        : -1;
    // This also rejects a sequence cut short by the end of the text. For example, with 2 bytes and
    // a three-byte lead at 0, 0 + 2 >= 2 fails.
    if (more < 0 || i + static_cast<size_t>(more) >= text.size()) return false;
    for (int k = 1; k <= more; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      // The second byte's range where the first allows less.
      if (k == 1 && ((c == 0xE0 && next < 0xA0) || (c == 0xED && next > 0x9F) ||
                     (c == 0xF0 && next < 0x90) || (c == 0xF4 && next > 0x8F))) {
        return false;
      }
    }
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

bool files_in_utf8(const std::vector<Selection>& selections) {
  bool beyond_ascii = false;
  for (const Selection& selection : selections) {
    // The standard input cannot be read a second time here, so it counts as not UTF-8.
    if (selection.file == "-") return false;
    std::string path = absolute(selection.file);
    // A name that is not a file is read with ".abc" added.
    if (!is_file(path)) path += ".abc";
    std::string text = read_file(path);
    if (!valid_utf8(text)) return false;
    for (char c : text)
      beyond_ascii = beyond_ascii || static_cast<unsigned char>(c) >= 0x80;
  }
  // Files that are valid but all ASCII also give false.
  return beyond_ascii;
}
