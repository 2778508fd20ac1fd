#include "converter/tex/bar.h"

#include <algorithm>

#include "common/int16.h"
#include "converter/reader/input.h"
#include "converter/tex/output.h"
#include "converter/tex/tune.h"

namespace {

// Raises the piece's bar count before a bar macro that prints it.
int16_t count_bar() {
  tex.bar_no = wrap16(tex.bar_no + 1);
  return tex.bar_no;
}

// The sign of the bar line before its bar macro; the volta macros have no
// line end.
void draw_sign(const Symbol* s) {
  bool musictex = tex.musix == 0;
  bool line_end = s->newline == END_OF_LINE;
  switch (s->u.bar.type) {
    case FIRST_ENDING:
      if (!settings.old_repeats && !(musictex && line_end)) {
        tex_printf(musictex ? "\\setprimavolta" : "\\setvolta1");
      }
      break;
    case DOUBLE_BAR:
      tex_printf("\\setdoublebar%%\n");
      break;
    case THICK_THIN_BAR:
      tex_printf("\\setdoubleRAB%%\n");
      break;
    case THIN_THICK_BAR:
      tex_printf("\\setdoubleBAR%%\n");
      break;
    case DOUBLE_REPEAT:
      tex_printf("\\setleftrightrepeat%%\n");
      break;
    case START_REPEAT:
      tex_printf("\\setleftrepeat%%\n");
      break;
    case END_REPEAT:
      tex_printf("\\setrightrepeat%%\n");
      break;
    case SECOND_ENDING:
      if (!settings.old_repeats && !(musictex && line_end)) {
        tex_printf(musictex ? "\\setsecondavolta" : "\\setvolta2");
      }
      tex_printf("\\setrightrepeat%%\n");
      break;
    default:
      break;
  }
}

// A bar line that ends the piece.
void draw_piece_end(const Symbol* s) {
  int16_t n = count_bar();
  if (tex.musix != 0) {
    tex_printf("\\stoppiece%% bar no %d\n", n);
  } else if (s->justify) {
    tex_printf("\\suspmorceau%% bar no %d\n", n);
  } else {
    tex_printf("\\barre%% no %d\n", n);
    tex_printf("\\hfil\\zsuspmorceau%%\n");
  }
  tex.in_tune = 0;
}

// A bar line that ends a score line, with the meter and key changes that
// follow it written before the break.
void draw_line_end(Symbol* s) {
  bool musictex = tex.musix == 0;
  if (musictex && !s->justify) tex_printf("\\barre%% no %d\n", count_bar());
  scan_fields(s, 0);
  if (!musictex && tex.change_signature) tex_printf("\\bar%% bar no %d\n", count_bar());
  scan_fields(s, 1);
  if (!musictex && tex.change_signature) {
    tex_printf("\\changesignature\\zalaligne%%\n");
  } else if (!musictex || s->justify) {
    tex_printf("\\alaligne%% bar no %d\n", count_bar());
  } else {
    tex_printf("\\hfil");
    if (s->u.bar.type == FIRST_ENDING) tex_printf("\\setprimavolta");
    if (s->u.bar.type == SECOND_ENDING) tex_printf("\\setsecondavolta");
    tex_printf("\\zalaligne%%\n");
  }
}

// A bar line inside a score line.
void draw_inner_bar(Symbol* s) {
  scan_fields(s, 1);
  if (tex.change_context || tex.change_signature) {
    tex_printf("\\changecontext%% bar");
  } else {
    tex_printf(tex.musix != 0 ? "\\bar%%" : "\\barre%%");
  }
  tex_printf(" no %d\n", count_bar());
}

}  // namespace

void draw_old_repeat(int repeat) {
  tex_printf("\\rpt{%d}", repeat);
}

void bar2tex(Symbol* s) {
  if (tex.new_tune) open_tune();
  if (tex.in_notes) close_music();
  tex.in_bar = 0;
  draw_sign(s);
  if (s->newline == END_OF_PIECE) {
    draw_piece_end(s);
  } else if (s->newline == END_OF_LINE) {
    draw_line_end(s);
  } else {
    draw_inner_bar(s);
  }
  if (settings.old_repeats && s->u.bar.type == FIRST_ENDING) {
    open_music();
    draw_old_repeat(1);
  } else if (settings.old_repeats && s->u.bar.type == SECOND_ENDING) {
    open_music();
    draw_old_repeat(2);
  }
  std::fill(tex.old_beam.begin(), tex.old_beam.end(), 0);
  tex.stave = 0;
  tex.change_context = 0;
  tex.change_signature = 0;
  tex.in_bar = 1;
}
