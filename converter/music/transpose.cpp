#include "converter/music/transpose.h"

#include <cstdlib>
#include <cstring>

#include "common/error.h"
#include "common/int16.h"
#include "converter/reader/input.h"
#include "converter/reader/output.h"
#include "converter/reader/symbols.h"
#include "converter/reader/syntax.h"

TransposeState trans_state;

void interval(const std::string& s) {
  const char* number = s.empty() ? "" : s.c_str() + 1;
  int offset = read_int16(number, 0) - 1;
  int transpose = 0;
  bool found = false;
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
  trans_state.offset = static_cast<int16_t>(offset);
  trans_state.transpose = static_cast<int16_t>(transpose);
}

void check_transposition_range() {
  if (trans_state.transpose < -14 || trans_state.transpose > 14 ||
      trans_state.offset < -14 || trans_state.offset > 14) {
    g_error("transpose interval not recognised");
  }
}

void output_transline(const std::string& s) {
  if (std::FILE* out = trans_state.Trans.get()) std::fputs(s.c_str(), out);
  trans_state.nblanks = 0;
}

void open_transposed_output() {
  if (!trans_state.Trans.open("transpose.abc"))
    g_error("cannot open file %s", "transpose.abc");
}

namespace {

// "C,", the lowest position that `Notes` spells; "b'" is the highest.
constexpr int FIRST_NAMED_PITCH = 9;

// Texts of the accidental codes NO_ACCIDENTAL to DOUBLE_SHARP.
constexpr const char* kAccidentalText[6] = {"", "__", "_", "=", "^", "^^"};

void write_trans(const char* text, size_t length) {
  if (std::FILE* out = trans_state.Trans.get()) std::fwrite(text, 1, length, out);
}

void write_trans(const char* text) {
  write_trans(text, std::strlen(text));
}

}  // namespace

void transpose_accidental(int pitch) {
  Note* n = symbols.note;
  if (n == nullptr) return;
  int a = n->iaccidental - 3;
  int k = (72 - 2 * pitch) % 7;
  a = a + (k + trans_state.transpose + 14) / 7 - 2;
  if (a < -2) g_error("transpose - too many flats");
  if (a > 2) g_error("transpose - too many sharps");
  n->iaccidental = static_cast<int16_t>(a + 3);
}

void transpose_note() {
  const Note* n = symbols.note;
  const int written = n != nullptr ? n->pitch + trans_state.toctave : 0;
  trans_state.tnote = 0;
  trans_state.toctave = 0;
  if (n == nullptr) return;
  if (n->pitch != REST && (written < FIRST_NAMED_PITCH || written >= N_NOTES)) {
    abc_error("transposed note out of range");
  }
  if (n->iaccidental > NO_ACCIDENTAL && n->iaccidental <= DOUBLE_SHARP) {
    write_trans(kAccidentalText[n->iaccidental]);
  }
  write_trans(n->pitch == REST ? "z" : Notes[written]);
}

void output_transpose() {
  if (!output.transpose) return;
  if (symbols.note != nullptr && trans_state.tnote) transpose_note();
  if (syntax.token_ptr != nullptr && syntax.token_length > 0) {
    write_trans(syntax.token_ptr, static_cast<size_t>(syntax.token_length));
  }
}
