#include "converter/music/transpose.h"

#include <cstdlib>

#include "common/error.h"
#include "common/int16.h"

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
  if (trans_state.transpose < -14 || trans_state.transpose > 14 || trans_state.offset < -14 ||
      trans_state.offset > 14) {
    g_error("transpose interval not recognised");
  }
}

void output_transline(const std::string& s) {
  if (std::FILE* out = trans_state.Trans.get()) std::fputs(s.c_str(), out);
  trans_state.nblanks = 0;
}

void open_transposed_output() {
  if (!trans_state.Trans.open("transpose.abc")) g_error("cannot open file %s", "transpose.abc");
}
