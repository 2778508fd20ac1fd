#include "sorter/fold.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>

#include "common/error.h"

namespace {

// A transliterator, not a collator: text order keeps its own rules (case,
// punctuation, blanks before digits before letters) and needs only the
// letters to be plain. Decomposing and dropping the marks makes Ä an A and
// é an e; Latin-ASCII then writes the Latin letters that have no
// decomposition (ø, ł, đ, ß, æ, þ, ligatures) with ASCII ones. Its filter
// keeps it to Latin script, so that it turns no punctuation or symbol
// (½, a no-break space) into ASCII that text order would count.
constexpr char FOLD_RULES[] =
    "NFD; [:Nonspacing Mark:] Remove; NFC; [:Latin:] Latin-ASCII";

// ICU measures text in int32_t: a longer text is read up to that length,
// which no title or key comes near.
std::string_view readable(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  return text.substr(0, std::min<size_t>(text.size(), INT32_MAX / 2));
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What of an ASCII text counts in text order: letters (lowered), digits,
// blanks and tabs, after the blanks that begin it.
void ascii_letters(std::string_view text, std::string& out) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '\t') {
      out.push_back(c);
    }
  }
}

bool counts_accented(UChar32 c) {
  return c == ' ' || c == '\t' || u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

}  // namespace

AccentFolding::AccentFolding() {
  UErrorCode status = U_ZERO_ERROR;
  fold_.reset(icu::Transliterator::createInstance(
      icu::UnicodeString(FOLD_RULES, -1, US_INV), UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !fold_) {
    g_error("cannot load the folding of accents (%s)", u_errorName(status));
  }
}

AccentFolding::~AccentFolding() = default;

std::string_view AccentFolding::base_letters(std::string_view text) {
  text = readable(text);
  if (is_ascii(text)) return text;
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  fold_->transliterate(unicode);
  folded_.clear();
  unicode.toUTF8String(folded_);
  return folded_;
}

std::string_view AccentFolding::accented(std::string_view text) {
  text = readable(text);
  accented_.clear();
  if (is_ascii(text)) {
    ascii_letters(text, accented_);
    return accented_;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (U_SUCCESS(status)) {
    icu::UnicodeString composed = nfc->normalize(unicode, status);
    if (U_SUCCESS(status)) unicode = std::move(composed);
  }
  unicode.foldCase(U_FOLD_CASE_DEFAULT);
  int32_t i = 0;
  while (i < unicode.length() && unicode.charAt(i) == u' ') ++i;
  for (; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
    const UChar32 c = unicode.char32At(i);
    if (!counts_accented(c)) continue;
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(bytes, length, U8_MAX_LENGTH, c, error);
    if (!error) accented_.append(bytes, static_cast<size_t>(length));
  }
  return accented_;
}
