/*
 * Writes a bar-line symbol: bar2tex closes any open notes group and writes the line's sign. It
 * then writes a piece end, a line break or an inner bar, chosen by the symbol's newline value, and
 * finally clears the writer's per-bar state. Each macro that prints a bar number first raises the
 * count through count_bar, and the change flags set by scan_fields decide between plain bars and
 * change macros.
 */
#include "converter/tex/bar.h"

#include <algorithm>

#include "common/int16.h"
#include "converter/tex/tune.h"
#include "converter/tex/writer.h"

namespace {

// Raises the piece's bar count before a bar macro that prints it.
int16_t count_bar(TexWriter& w) {
  // The count is raised before it is printed, so bar_no 5 prints "no 6".
  w.state.bar_no = wrap16(w.state.bar_no + 1);
  return w.state.bar_no;
}

// The sign of the bar line before its bar macro; the volta macros have no
// line end.
void draw_sign(TexWriter& w, const Symbol* s) {
  bool musictex = w.musictex();
  bool line_end = s->newline == END_OF_LINE;
  switch (s->u.bar.type) {
    case FIRST_ENDING:
      // Volta signs are left out with old-style repeats, which bar2tex writes as \rpt after the
      // bar, and at a MusicTeX line end, where draw_line_end writes them itself when the line is
      // not justified.
      if (!w.settings().old_repeats && !(musictex && line_end)) {
        w.put(musictex ? "\\setprimavolta" : "\\setvolta1");
      }
      break;
    case DOUBLE_BAR:
      w.put("\\setdoublebar%\n");
      break;
    case THICK_THIN_BAR:
      w.put("\\setdoubleRAB%\n");
      break;
    case THIN_THICK_BAR:
      w.put("\\setdoubleBAR%\n");
      break;
    case DOUBLE_REPEAT:
      w.put("\\setleftrightrepeat%\n");
      break;
    case START_REPEAT:
      w.put("\\setleftrepeat%\n");
      break;
    case END_REPEAT:
      w.put("\\setrightrepeat%\n");
      break;
    case SECOND_ENDING:
      if (!w.settings().old_repeats && !(musictex && line_end)) {
        w.put(musictex ? "\\setsecondavolta" : "\\setvolta2");
      }
      w.put("\\setrightrepeat%\n");
      break;
    default:
      break;
  }
}

// A bar line that ends the piece.
void draw_piece_end(TexWriter& w, const Symbol* s) {
  int16_t n = count_bar(w);
  if (!w.musictex()) {
    w.write("\\stoppiece% bar no ", n, '\n');
  } else if (s->justify) {
    w.write("\\suspmorceau% bar no ", n, '\n');
  } else {
    w.write("\\barre% no ", n, '\n');
    w.put("\\hfil\\zsuspmorceau%\n");
  }
  w.state.in_tune = false;
}

// A bar line that ends a score line, with the meter and key changes that
// follow it written before the break.
void draw_line_end(TexWriter& w, const Symbol* s) {
  bool musictex = w.musictex();
  // An unjustified MusicTeX line counts its bar here, before the fields, so its break below
  // carries no number.
  if (musictex && !s->justify) w.write("\\barre% no ", count_bar(w), '\n');
  scan_fields(w, s, false);
  // With a pending key or meter change, MusiXTeX writes the counted bar between the two field
  // scans, and the break is then the uncounted \changesignature\zalaligne.
  if (!musictex && w.state.change_signature) w.write("\\bar% bar no ", count_bar(w), '\n');
  scan_fields(w, s, true);
  if (!musictex && w.state.change_signature) {
    w.put("\\changesignature\\zalaligne%\n");
  } else if (!musictex || s->justify) {
    w.write("\\alaligne% bar no ", count_bar(w), '\n');
  } else {
    w.put("\\hfil");
    if (s->u.bar.type == FIRST_ENDING) w.put("\\setprimavolta");
    if (s->u.bar.type == SECOND_ENDING) w.put("\\setsecondavolta");
    w.put("\\zalaligne%\n");
  }
}

// A bar line inside a score line.
void draw_inner_bar(TexWriter& w, const Symbol* s) {
  scan_fields(w, s, true);
  // A change found by scan_fields replaces the plain bar macro, and the count follows either way.
  if (w.state.change_context || w.state.change_signature) {
    w.put("\\changecontext% bar");
  } else {
    w.put(!w.musictex() ? "\\bar%" : "\\barre%");
  }
  w.write(" no ", count_bar(w), '\n');
}

}  // namespace

void draw_old_repeat(TexWriter& w, int repeat) {
  w.write("\\rpt{", repeat, '}');
}

void bar2tex(TexWriter& w, const Symbol* s) {
  if (w.state.new_tune) open_tune(w);
  if (w.state.in_notes) close_music(w);
  w.state.in_bar = false;
  draw_sign(w, s);
  if (s->newline == END_OF_PIECE) {
    draw_piece_end(w, s);
  } else if (s->newline == END_OF_LINE) {
    draw_line_end(w, s);
  } else {
    draw_inner_bar(w, s);
  }
  // Old-style endings reopen the music so the \rpt number comes after the bar.
  if (w.settings().old_repeats && s->u.bar.type == FIRST_ENDING) {
    open_music(w);
    draw_old_repeat(w, 1);
  } else if (w.settings().old_repeats && s->u.bar.type == SECOND_ENDING) {
    open_music(w);
    draw_old_repeat(w, 2);
  }
  // With the stem memory cleared, a next-bar group whose direction sums to 0 no longer copies this
  // bar's direction.
  std::fill(w.state.old_beam.begin(), w.state.old_beam.end(), 0);
  go_to_stave(w, 0);
  w.state.change_context = false;
  w.state.change_signature = false;
  w.state.in_bar = true;
}
