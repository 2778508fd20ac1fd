#include "converter/reader/bars_lines.h"

#include "common/int16.h"
#include "converter/reader/symbols.h"
#include "converter/reader/tune_reader.h"

namespace {

bool numbers_bars(int bar_type) {
  return bar_type == SINGLE_BAR || bar_type == FIRST_ENDING;
}

// Measures the bar that the bar line of `bar_type` closes, warns about its
// length and moves its captured text into the opening bars.
void account_bar(TuneReader& r, int bar_type) {
  BarState& b = r.bars;
  const frac total_frac = b.fbar_total;
  // A denominator that the 16-bit arithmetic has run to 0 measures nothing.
  if (total_frac.d == 0) abc_error("non-integer bar length");
  if (b.bar_no != 0 && total_frac.n % total_frac.d != 0)
    abc_error("non-integer bar length");
  int total = total_frac.n / total_frac.d;
  int bar_length = r.meter.bar_length;
  if (b.bar_no == 0 && total == bar_length) {
    if (b.bar_start != nullptr) b.bar_start->bar_no = 1;
    b.bar_no = 1;
  }
  if (b.bar_no != 0 && total < bar_length && numbers_bars(bar_type)) {
    abc_warning(r.input.position(), "bar number %d is too short", b.bar_no);
  }
  if (total > bar_length)
    abc_warning(r.input.position(), "bar number %d is too long", b.bar_no);
  if (r.nbars != 0 && b.bar_no < 3) r.syntax.bar[b.bar_no] = r.syntax.current_bar;
  r.syntax.current_bar.clear();
  if (numbers_bars(bar_type)) {
    b.bar_no = wrap16(b.bar_no + 1);
  } else {
    if (b.bar_no != 0) r.nbars = 0;
    b.bar_no = 0;
  }
}

}  // namespace

void process_bar(TuneReader& r, int bar_type) {
  end_beam(r);
  new_symbol(r, BAR);
  check_syntax(r.syntax, TOK_BAR);
  output_transpose(r);
  save_two_bars(r);
  BarState& b = r.bars;
  if (b.fbar_total.n >= 0 && r.key.staves.bass + r.key.staves.treble == 1)
    account_bar(r, bar_type);
  b.fbar_total = frac{0, 1};
  if (b.bar_no > 2) r.nbars = 0;
  Barline& bar = r.current()->u.bar;
  bar.type = static_cast<int16_t>(bar_type);
  b.bar_start = &bar;
  bar.bar_no = b.bar_no;
  r.stave = 0;
  r.beam.beam_length = 0;
}

void process_repeat(TuneReader& r, int no) {
  check_syntax(r.syntax, TOK_REPEAT);
  output_transpose(r);
  save_two_bars(r);
  Symbol* s = r.current();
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

void process_space(TuneReader& r) {
  end_beam(r);
  check_syntax(r.syntax, TOK_SPACE);
  output_transpose(r);
  save_two_bars(r);
}

void process_tie(TuneReader& r) {
  // Leniently, a tie written after blanks ties the note before them.
  if (r.settings.lenient && r.syntax.token == TOK_SPACE && r.note != nullptr &&
      r.note->pitch != NO_PITCH) {
    r.syntax.token = TOK_NOTE;
  }
  check_syntax(r.syntax, TOK_TIE);
  output_transpose(r);
  save_two_bars(r);
  r.syntax.env[IN_TIE] = 1;
  // The syntax table lets a tie follow only a note, so a note is open here.
  if (r.note != nullptr) r.note->start += TIE_MARK;
  end_beam(r);
}

void process_continuation(TuneReader& r) {
  end_beam(r);
  check_syntax(r.syntax, TOK_CONTINUATION);
  output_transpose(r);
  r.bars.continuation = true;
}

void process_newline(TuneReader& r) {
  end_beam(r);
  check_syntax(r.syntax, TOK_NEWLINE);
  output_transpose(r);
  if (!r.bars.continuation) {
    r.current()->newline = END_OF_LINE;
    if (r.settings.justification) r.current()->justify = true;
  }
}
