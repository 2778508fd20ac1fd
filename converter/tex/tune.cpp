#include "converter/tex/tune.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/error.h"
#include "common/int16.h"
#include "converter/music/key.h"
#include "converter/reader/input.h"
#include "converter/tex/bar.h"
#include "converter/tex/beam.h"
#include "converter/tex/output.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The text of a field after its letter and colon.
std::string field_text(const std::string& field) {
  return field.size() > 2 ? field.substr(2) : std::string();
}

// `s` without its leading blanks and tabs.
const char* skip_blanks(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  return s;
}

// Writes the symbol at `s` by its kind and returns the number of symbols
// it took: a note group takes its count, everything else one.
int symbol2tex(Symbol* s) {
  switch (s->type) {
    case BAR:
      bar2tex(s);
      return 1;
    case NOTE: {
      Note& note = s->u.note;
      int k = note.n_notes;
      // Every note symbol the walk meets opens a group of at least itself.
      if (k < 1) g_error("%s", "");
      if (note.pitch == NO_PITCH) {
        draw_usercmd(note.attributes);
      } else if (note.type == GRACE_NOTE) {
        if (tex.in_notes) close_music();
        beam2tex(k, s, -1);
      } else {
        beam2tex(k, s, 0);
      }
      return k;
    }
    case FIELD:
      fields2tex(&s->u.field);
      return 1;
    case MISC:
      if (s->u.misc.level == FIRST_STAVE) {
        close_open();
      } else if (s->u.misc.level == NEXT_STAVE) {
        next_stave();
      } else {
        g_error("%s", "");
      }
      return 1;
    default:
      g_error("%s", "");
  }
}

}  // namespace

void tune2tex(const std::vector<std::string>& title, int titles, Record* entry, int count,
              Symbol* symbols, Field* key_field, Field* meter_field, Field* tempo_field) {
  tex.new_tune = 1;
  tex.hp = 0;
  const std::string empty;
  const std::string& main_title = title.empty() ? empty : title[0];
  draw_text("X", entry->field('X'));
  draw_text("T", main_title);
  draw_text("S", entry->field('S'));
  draw_text("C", entry->field('C'));
  draw_text("A", entry->field('A'));
  draw_text("N", entry->field('N'));
  int n_titles = std::min(titles, static_cast<int>(title.size()));
  std::string other_titles;
  for (int i = 1; i < n_titles; ++i) {
    if (i > 1) other_titles += "; ";
    other_titles += title[static_cast<size_t>(i)];
  }
  if (titles < 6) {
    draw_text("Ta", other_titles);
    draw_text("Tb", "");
  } else {
    draw_text("Tb", "");
    draw_text("Ta", other_titles);
  }
  draw_text("P", entry->field('P'));
  draw_header();
  key2tex(key_field);
  staves();
  draw_meter_new(meter_field);
  draw_size(entry->field('E'));
  if (!entry->field('Q').empty()) draw_tempo(tempo_field);
  tex.in_bar = 1;
  body2tex(count, symbols);
  end_tune();
}

void body2tex(int count, Symbol* symbols) {
  Symbol* s = symbols != nullptr ? symbols->next : nullptr;
  int i = 1;
  while (i < count && s != nullptr) {
    int k = symbol2tex(s);
    i += k;
    for (int j = 0; j < k && s != nullptr; ++j) s = s->next;
  }
}

void end_tune() {
  tex.old_beam.clear();
  // A tune that ends on a rest or an old-style ending has its last notes
  // group still open; it is closed inside the piece.
  if (tex.in_notes) close_music();
  if (tex.in_tune) {
    tex_printf(tex.musix != 0 ? "\\zstoppiece%%\n" : "\\zsuspmorceau%%\n");
    tex.in_tune = 0;
  }
  tex_printf("}%%\n");
  if (tex.hp == 1) tex_printf("\\endHp%%\n");
  tex_printf("\n");
  if (tex.Out.get() != nullptr) std::fflush(tex.Out.get());
}

void key2tex(Field* f) {
  tex_printf("\\generalsignature{%d}%%\n", f->info2 == 2 ? 0 : f->info1);
  int n = key_state.bass + key_state.treble;
  tex.old_beam.assign(static_cast<size_t>(std::max(n, 0)), 0);
  if (tex.new_tune) {
    if (f->info2 == 1) tex_printf("\\beginHp\n");
    tex.hp = f->info2;
  } else if (tex.in_bar) {
    tex_printf("\\changesignature%%\n");
  } else {
    tex.change_signature = 1;
  }
}

void staves() {
  int bass = key_state.bass;
  int treble = key_state.treble;
  int n = bass + treble;
  if (n > 1) {
    if (tex.musix != 0) {
      tex_printf("\\instrumentnumber%d\n", n);
    } else {
      tex_printf("\\def\\nbinstruments{%d}\n", n);
    }
  }
  for (int i = 0; i < bass; ++i) {
    if (tex.musix != 0) {
      tex_printf("\\setclef%d\\bass\n", i + 1);
    } else {
      tex_printf("\\cleftoks");
      for (int j = 0; j <= i; ++j) tex_printf("i");
      tex_printf("{6}\n");
    }
  }
  if (n <= 1) return;
  for (int i = 0; i < treble; ++i) {
    int m = i + bass + 1;
    if (tex.musix != 0) {
      tex_printf("\\setclef%d\\treble\n", m);
    } else {
      tex_printf("\\cleftoks");
      for (int j = 0; j < m; ++j) tex_printf("i");
      tex_printf("{0}\n");
    }
  }
}

void draw_meter_new(Field* meter) {
  if (!tex.in_notes) {
    tex_printf("\\generalmeter{");
    if (!tex.new_tune) tex.change_context = 1;
  }
  if (meter->info1 == -4 && meter->info2 == 4) {
    tex_printf("\\meterC");
  } else if (meter->info1 == -2 && meter->info2 == 4) {
    tex_printf("\\allabreve");
  } else {
    tex_printf("\\meterfrac{%d}{%d}", meter->info1, meter->info2);
  }
  if (!tex.in_notes) tex_printf("}");
  tex_printf("%%\n");
}

void draw_size(const std::string& size) {
  const char* text = skip_blanks(size.c_str());
  bool given = is_digit(*text);
  double value = (settings.mine && tex.musix != 0) ? 7.0 : 8.5;
  if (given) {
    const char* end = text;
    while (*end != '\0') ++end;
    std::from_chars(text, end, value);
  }
  if (tex.musix == 0 && tex.new_tune) tex_printf("\\normal");
  if (tex.musix == 0 || given || settings.mine)
    tex_printf("\\elemskip=%.1fpt%%\n", value);
}

void draw_tempo(Field* tempo) {
  int16_t old_tempo_length = tex.tempo_length;
  int16_t length = 1;
  if (tex.new_tune) open_tune();
  const char* str =
      skip_blanks(tempo->string.size() > 2 ? tempo->string.c_str() + 2 : "");
  int ctr = 0;
  if (str[0] == 'C') {
    ctr = 1;
    if (is_digit(str[1])) {
      length = read_int16(str + 1);
      ctr = length > 9 ? 3 : 2;
    }
    tex.tempo_length = wrap16(tempo->info1 * length);
    if (str[ctr] != '=') g_error("in Q field");
    ++ctr;
  } else if (str[0] == '1' && str[1] == '/') {
    int16_t d = read_int16(str + 2);
    if (d == 0) g_error("in Q field");
    tex.tempo_length = wrap16(32 / d);
    ctr = tex.tempo_length <= 2 ? 4 : 3;
    if (str[ctr] != '=') g_error("in Q field");
    ++ctr;
  } else {
    tex.tempo_length = tempo->info1;
  }
  if (str[ctr] == 'C') {
    ++ctr;
    if (is_digit(str[ctr])) length = read_int16(str + ctr);
    // The previous tempo converted to the new beat, as 16-bit numbers.
    int16_t beats = wrap16(tex.bpm * old_tempo_length);
    int16_t beat = wrap16(tempo->info1 * length);
    if (beat == 0) g_error("in Q field");
    tex.bpm = wrap16(beats / beat);
  } else if (is_digit(str[ctr])) {
    tex.bpm = read_int16(str + ctr);
  } else {
    g_error("in Q field");
  }
  if (tex.in_notes) close_music();
  tex_printf("\\notes\\Uptext{\\metron{\\");
  if (tex.tempo_length % 3 == 0) tex_printf("pt1\\");
  int lv = abclog2(tex.tempo_length);
  if (lv == 5) {
    tex_printf("wh");
  } else if (lv == 4) {
    tex_printf("hu");
  } else if (lv == 3) {
    tex_printf("qu");
  } else {
    for (int j = 0; j < 3 - lv; ++j) tex_printf("c");
    tex_printf("u");
  }
  tex_printf("}{%d}}\\enotes%%\n", tex.bpm);
}

void fields2tex(Field* f) {
  char letter = f->string.empty() ? '\0' : f->string[0];
  switch (letter) {
    case '\0':
    case 'I':
    case 'L':
      return;
    case 'E':
      draw_size(field_text(f->string));
      return;
    case 'K':
      key2tex(f);
      return;
    case 'M':
      draw_meter_new(f);
      return;
    case 'P':
      draw_part(field_text(f->string));
      return;
    case 'Q':
      draw_tempo(f);
      return;
    case 'T':
    case 'W':
      tex.new_tune = 1;
      tex_printf("\\%cline{%s}%%\n", letter, field_text(f->string).c_str());
      return;
    case '\\':
      draw_tex(f->string);
      return;
    default:
      g_error("%s", "");
  }
}

void scan_fields(Symbol* s, int scan) {
  for (Symbol* t = s->next; t != nullptr && t->type == FIELD; t = t->next) {
    std::string& text = t->u.field.string;
    if (text.empty()) continue;
    if (text[0] == 'M') {
      draw_meter_new(&t->u.field);
      text[0] = '\0';
    } else if (text[0] == 'K') {
      if (scan == 1) {
        key2tex(&t->u.field);
        text[0] = '\0';
      } else {
        tex.change_signature = 1;
      }
    }
  }
}

void draw_part(const std::string& part) {
  if (tex.new_tune) open_tune();
  tex_printf("\\Pline{%s}%%\n", part.c_str());
}

void draw_tex(const std::string& line) {
  if (tex.in_notes) close_music();
  tex_printf("%s%%\n", line.c_str());
}

void draw_usercmd(const std::string& s) {
  if (tex.new_tune) open_tune();
  if (tex.in_notes) close_music();
  for (char c : s) tex_printf("\\user%c", c);
}
