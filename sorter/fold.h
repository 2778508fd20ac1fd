// The letters of UTF-8 text as the sorter's text order reads them under -u.
//
// Text order (sorter/order.h) compares ASCII letters, digits, blanks and
// tabs and passes over every other byte. Under -u a text is first folded
// to the base letters of Latin script, so that "Äppelbo" is read as
// "Appelbo", "Øresund" as "Oresund" and "Straße" as "Strasse"; letters of
// other scripts stay outside ASCII and are passed over as before. Texts
// that fold alike are told apart afterwards by their accents.
#pragma once

#include <unicode/uversion.h>

#include <memory>
#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class Transliterator;
U_NAMESPACE_END

class AccentFolding {
 public:
  // Fatal "cannot load the folding of accents (%s)" when ICU cannot make
  // the transliterator, naming ICU's error.
  AccentFolding();
  AccentFolding(const AccentFolding&) = delete;
  AccentFolding& operator=(const AccentFolding&) = delete;
  ~AccentFolding();

  // `text` up to its first NUL byte, folded to base letters: Latin letters
  // with accents or strokes become their ASCII letters, ligatures and
  // letters such as ß, æ, þ the ASCII letters they are written with.
  // Text that is all ASCII is returned as it is; a byte that is not UTF-8
  // is read as U+FFFD, which stays outside ASCII. The view is valid until
  // the next call.
  std::string_view base_letters(std::string_view text);

  // What tells apart texts whose base letters are alike: `text` up to its
  // first NUL byte, composed (NFC) and case-folded, without blanks at its
  // start and with only its letters, marks, digits, blanks and tabs, in
  // UTF-8. For ASCII text that is what text order compares (lower case).
  // The view is valid until the next call.
  std::string_view accented(std::string_view text);

 private:
  std::unique_ptr<icu::Transliterator> fold_;  // to base letters
  std::string folded_;                         // the last text folded
  std::string accented_;                       // the last accented form
};
