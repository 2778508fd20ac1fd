#include "converter/reader/bars_lines.h"

#include "common/int16.h"
#include "converter/reader/beam.h"
#include "converter/reader/other_voices.h"
#include "converter/reader/scanner.h"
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
  int bar_length = r.meter().bar_length;
  if (b.bar_no == 0 && total == bar_length) {
    if (b.bar_start != nullptr) b.bar_start->bar_no = 1;
    b.bar_no = 1;
  }
  if (b.bar_no != 0 && total < bar_length && numbers_bars(bar_type)) {
    r.diagnostics().warning("bar number %d is too short", b.bar_no);
  }
  if (total > bar_length)
    r.diagnostics().warning("bar number %d is too long", b.bar_no);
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

void bar_element(TuneReader& r, const Element& e) {
  const int bar_type = e.value;
  BarState& b = r.bars;
  if (b.fbar_total.n >= 0 && r.key().staves.bass + r.key().staves.treble == 1)
    account_bar(r, bar_type);
  b.fbar_total = frac{0, 1};
  if (b.bar_no > 2) r.nbars = 0;
  Barline& bar = r.current()->u.bar;
  bar.type = static_cast<BarType>(bar_type);
  b.bar_start = &bar;
  bar.bar_no = b.bar_no;
  r.stave = 0;
  r.beam.beam_length = 0;
}

void ending_element(TuneReader& r, const Element& e) {
  const int no = e.value;
  Barline& bar = *r.last_bar;
  if (no == 1 && bar.type == SINGLE_BAR) {
    bar.type = FIRST_ENDING;
  } else if (no == 2 && bar.type == END_REPEAT) {
    bar.type = SECOND_ENDING;
  } else if (no == 2 && bar.type == SINGLE_BAR && r.settings().lenient) {
    // "|[2": a second ending ends the repeat before it.
    bar.type = SECOND_ENDING;
  } else {
    abc_error("repeat inappropriate for bar type");
  }
}

void overlay_element(TuneReader& r, const Element& e) {
  if (!r.overlay_warned) {
    r.diagnostics().warning(
                "voice overlay & skipped: only the first line of notes is converted");
    r.overlay_warned = true;
  }
  if (!r.transpose) return;
  r.write_trans("&");
  Voice& overlay = r.tune().voice("&", VoiceDefinition());
  if (!r.other_voices) r.other_voices = std::make_unique<OtherVoices>(r);
  TuneReader& reader = r.other_voices->reader_for(overlay);
  reader.bars.fbar_total = frac{0, 1};
  reader.bars.bar_no = 0;
  scan_music_line(reader, std::string(e.inner));
  // The overlay's last note ends its beam and goes to the copy before the
  // bar line after it.
  end_beam(reader);
  complete_last_note(reader);
}

void tie_element(TuneReader& r, const Element&) {
  r.syntax.env[IN_TIE] = 1;
  // The syntax table lets a tie follow only a note, so a note is open here.
  if (r.note != nullptr) r.note->start.add(TIE_MARK);
  // Leniently, a tie inside a tuplet leaves its beam to the tuplet's end.
  if (r.settings().lenient && r.syntax.env[IN_TUPLET] != 0) return;
  end_beam(r);
}

void continuation_element(TuneReader& r, const Element&) {
  r.bars.continuation = true;
}

void newline_element(TuneReader& r, const Element&) {
  if (!r.bars.continuation) {
    r.current()->newline = END_OF_LINE;
    if (r.settings().justification) r.current()->justify = true;
  }
}
