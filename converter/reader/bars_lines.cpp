#include "converter/reader/bars_lines.h"

#include "common/int16.h"
#include "converter/music/key.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/reader/beam.h"
#include "converter/reader/fields_marks.h"
#include "converter/reader/input.h"
#include "converter/reader/output.h"
#include "converter/reader/symbols.h"
#include "converter/reader/syntax.h"

BarState bar_state;

namespace {

bool numbers_bars(int bar_type) {
  return bar_type == SINGLE_BAR || bar_type == FIRST_ENDING;
}

// Measures the bar that the bar line of `bar_type` closes, warns about its
// length and moves its captured text into the opening bars.
void account_bar(int bar_type) {
  BarState& b = bar_state;
  const frac total_frac = b.fbar_total;
  // A denominator that the 16-bit arithmetic has run to 0 measures nothing.
  if (total_frac.d == 0) abc_error("non-integer bar length");
  if (b.bar_no != 0 && total_frac.n % total_frac.d != 0)
    abc_error("non-integer bar length");
  int total = total_frac.n / total_frac.d;
  int bar_length = meter_state.bar_length;
  if (b.bar_no == 0 && total == bar_length) {
    if (b.bar_start != nullptr) b.bar_start->bar_no = 1;
    b.bar_no = 1;
  }
  if (b.bar_no != 0 && total < bar_length && numbers_bars(bar_type)) {
    abc_warning("bar number %d is too short", b.bar_no);
  }
  if (total > bar_length) abc_warning("bar number %d is too long", b.bar_no);
  if (output.nbars != 0 && b.bar_no < 3) syntax.bar[b.bar_no] = syntax.current_bar;
  syntax.current_bar.clear();
  if (numbers_bars(bar_type)) {
    b.bar_no = wrap16(b.bar_no + 1);
  } else {
    if (b.bar_no != 0) output.nbars = 0;
    b.bar_no = 0;
  }
}

}  // namespace

void reset_bars() {
  bar_state = BarState{};
}

void process_bar(int bar_type) {
  end_beam();
  new_symbol(BAR);
  check_syntax(TOK_BAR);
  output_transpose();
  save_two_bars();
  BarState& b = bar_state;
  if (b.fbar_total.n >= 0 && key_state.bass + key_state.treble == 1)
    account_bar(bar_type);
  b.fbar_total = frac{0, 1};
  if (b.bar_no > 2) output.nbars = 0;
  Barline& bar = symbols.current->u.bar;
  bar.type = static_cast<int16_t>(bar_type);
  b.bar_start = &bar;
  bar.bar_no = b.bar_no;
  field_state.stave = 0;
  beam_state.beam_length = 0;
}

void process_repeat(int no) {
  check_syntax(TOK_REPEAT);
  output_transpose();
  save_two_bars();
  Symbol* s = symbols.current;
  while (s->type != BAR && s->prev != nullptr) s = s->prev;
  Barline& bar = s->u.bar;
  if (no == 1 && bar.type == SINGLE_BAR) {
    bar.type = FIRST_ENDING;
  } else if (no == 2 && bar.type == END_REPEAT) {
    bar.type = SECOND_ENDING;
  } else {
    abc_error("repeat inappropriate for bar type");
  }
}

void process_space() {
  end_beam();
  check_syntax(TOK_SPACE);
  output_transpose();
  save_two_bars();
}

void process_tie() {
  check_syntax(TOK_TIE);
  output_transpose();
  save_two_bars();
  syntax.env[IN_TIE] = 1;
  // The syntax table lets a tie follow only a note, so a note is open here.
  if (symbols.note != nullptr) symbols.note->start += TIE_MARK;
  end_beam();
}

void process_continuation() {
  end_beam();
  check_syntax(TOK_CONTINUATION);
  output_transpose();
  bar_state.continuation = 1;
}

void process_newline() {
  end_beam();
  check_syntax(TOK_NEWLINE);
  output_transpose();
  if (!bar_state.continuation) {
    symbols.current->newline = END_OF_LINE;
    if (settings.justification) symbols.current->justify = 1;
  }
}
