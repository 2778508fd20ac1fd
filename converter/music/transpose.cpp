/*
 * Turns an interval text into diatonic and circle-of-fifths amounts, bounds those amounts, and
 * rewrites one note for the transposed copy. `transpose_accidental` adjusts a note's accidental
 * for the key change before `write_transposed_note` prints the accidental and the note's spelling.
 */
#include "converter/music/transpose.h"

#include "common/error.h"
#include "common/int16.h"
#include "converter/tune/diagnostics.h"

namespace {

// "C,", the lowest position that `Notes` spells; "b'" is the highest.
constexpr int FIRST_NAMED_PITCH = 9;

// Texts of the accidental codes NO_ACCIDENTAL to DOUBLE_SHARP.
constexpr std::string_view ACCIDENTAL_TEXT[6] = {"", "__", "_", "=", "^", "^^"};

}  // namespace

Transposition interval(const std::string& s) {
  const char* number = s.empty() ? "" : s.c_str() + 1;
  int offset = read_int16(number, 0) - 1;
  int transpose = 0;
  bool found = false;
  // The fifths are the t whose 4t diatonic steps land on the same letter: "^5" gives offset 4,
  // matched by t = 1 since (4 + 7) % 7 = 4, so the result is {4, 1}; "^2" gives offset 1, matched
  // by t = 2.
  for (int t = -1; t <= 2 && !found; ++t) {
    if (offset % 7 == (4 * t + 7) % 7) {
      transpose = t;
      found = true;
    }
  }
  if (!found || offset < 1 || offset > 7) g_error("transpose interval not recognised");
  if (s[0] == '_') {
    offset = -offset;
    transpose = -transpose;
  }
  return Transposition{static_cast<int16_t>(offset), static_cast<int16_t>(transpose)};
}

void check_transposition_range(const Transposition& t) {
  if (t.transpose < -14 || t.transpose > 14 || t.offset < -14 || t.offset > 14) {
    g_error("transpose interval not recognised");
  }
}

void transpose_accidental(Note& n, int pitch, int transpose) {
  int a = n.iaccidental - 3;
  int k = (72 - 2 * pitch) % 7;
  // The +14 keeps the dividend non-negative within the checked range, so the division rounds down.
  // Pitch 30 gives k = 5, and transpose 2 then gives (5 + 2 + 14) / 7 - 2 = 1: one step sharper.
  a = a + (k + transpose + 14) / 7 - 2;
  if (a < -2) g_error("transpose - too many flats");
  if (a > 2) g_error("transpose - too many sharps");
  n.iaccidental = static_cast<int16_t>(a + 3);
}

void write_transposed_note(const Note& n, int toctave, TransposedText& out) {
  const int written = n.pitch + toctave;
  if (n.pitch != REST && (written < FIRST_NAMED_PITCH || written >= N_NOTES)) {
    abc_error("transposed note out of range");
  }
  if (n.iaccidental > NO_ACCIDENTAL && n.iaccidental <= DOUBLE_SHARP) {
    out.write(ACCIDENTAL_TEXT[n.iaccidental]);
  }
  out.write(n.pitch == REST ? (n.invisible ? "x" : "z") : Notes[written]);
}
