#include "converter/tex/tune.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/error.h"
#include "common/int16.h"
#include "converter/music/length.h"
#include "converter/tex/bar.h"
#include "converter/tex/beam.h"
#include "converter/tex/writer.h"

namespace {

// Whether `scan_fields` has written the field already.
bool is_written(const TexWriter& w, const Field* f) {
  return std::find(w.state.written_fields.begin(), w.state.written_fields.end(), f) !=
         w.state.written_fields.end();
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
int symbol2tex(TexWriter& w, const Symbol* s) {
  switch (s->type) {
    case BAR:
      bar2tex(w, s);
      return 1;
    case NOTE: {
      const Note& note = s->u.note;
      int k = note.n_notes;
      // Every note symbol the walk meets opens a group of at least itself.
      if (k < 1) g_error("%s", "");
      if (note.pitch == NO_PITCH) {
        draw_usercmd(w, note.attributes);
      } else if (note.type == GRACE_NOTE) {
        if (w.state.in_notes) close_music(w);
        beam2tex(w, k, s, -1);
      } else {
        beam2tex(w, k, s, 0);
      }
      return k;
    }
    case FIELD:
      fields2tex(w, &s->u.field);
      return 1;
    case MISC:
      if (s->u.misc.level == FIRST_STAVE) {
        close_open(w);
      } else if (s->u.misc.level == NEXT_STAVE) {
        next_stave(w);
      } else {
        g_error("%s", "");
      }
      return 1;
    default:
      g_error("%s", "");
  }
}

}  // namespace

void tune2tex(TexWriter& w, const Tune& tune) {
  const TuneHeader& header = tune.header;
  w.state.new_tune = true;
  w.state.hp = 0;
  // Slurs and ties a tune leaves open are not carried into the next: the
  // package numbers only a few at once.
  w.state.slur_level = 0;
  w.state.staves = tune.melody().staves;
  w.state.written_fields.clear();
  const std::vector<std::string>& title = header.titles;
  const std::string empty;
  const std::string& main_title = title.empty() ? empty : title[0];
  draw_text(w, "X", header.field('X'));
  draw_text(w, "T", main_title);
  draw_text(w, "S", header.field('S'));
  draw_text(w, "C", header.field('C'));
  draw_text(w, "A", header.field('A'));
  draw_text(w, "N", header.field('N'));
  std::string other_titles;
  for (size_t i = 1; i < title.size(); ++i) {
    if (i > 1) other_titles += "; ";
    other_titles += title[i];
  }
  if (title.size() < 6) {
    draw_text(w, "Ta", other_titles);
    draw_text(w, "Tb", "");
  } else {
    draw_text(w, "Tb", "");
    draw_text(w, "Ta", other_titles);
  }
  draw_text(w, "P", header.field('P'));
  draw_header(w);
  key2tex(w, &tune.key_field);
  draw_staves(w);
  draw_meter_new(w, &tune.meter_field);
  draw_size(w, header.field('E'));
  if (!header.field('Q').empty()) draw_tempo(w, &tune.tempo_field);
  w.state.in_bar = true;
  body2tex(w, tune.melody().symbols.size(), tune.melody().symbols.first());
  end_tune(w);
}

void body2tex(TexWriter& w, int count, const Symbol* symbols) {
  const Symbol* s = symbols != nullptr ? symbols->next : nullptr;
  int i = 1;
  while (i < count && s != nullptr) {
    int k = symbol2tex(w, s);
    i += k;
    for (int j = 0; j < k && s != nullptr; ++j) s = s->next;
  }
}

void end_tune(TexWriter& w) {
  w.state.old_beam.clear();
  // A tune that ends on a rest or an old-style ending has its last notes
  // group still open; it is closed inside the piece.
  if (w.state.in_notes) close_music(w);
  if (w.state.in_tune) {
    w.put(!w.musictex() ? "\\zstoppiece%\n" : "\\zsuspmorceau%\n");
    w.state.in_tune = false;
  }
  w.put("}%\n");
  if (w.state.hp == 1) w.put("\\endHp%\n");
  w.put("\n");
}

void key2tex(TexWriter& w, const Field* f) {
  w.print("\\generalsignature{%d}%%\n", f->info2 == 2 ? 0 : f->info1);
  int n = w.state.staves.bass + w.state.staves.treble;
  w.state.old_beam.assign(static_cast<size_t>(std::max(n, 0)), 0);
  if (w.state.new_tune) {
    if (f->info2 == 1) w.put("\\beginHp\n");
    w.state.hp = f->info2;
  } else if (w.state.in_bar) {
    w.put("\\changesignature%\n");
  } else {
    w.state.change_signature = true;
  }
}

void draw_staves(TexWriter& w) {
  int bass = w.state.staves.bass;
  int treble = w.state.staves.treble;
  int n = bass + treble;
  if (n > 1) {
    if (!w.musictex()) {
      w.print("\\instrumentnumber%d\n", n);
    } else {
      w.print("\\def\\nbinstruments{%d}\n", n);
    }
  }
  for (int i = 0; i < bass; ++i) {
    if (!w.musictex()) {
      w.print("\\setclef%d\\bass\n", i + 1);
    } else {
      w.put("\\cleftoks");
      for (int j = 0; j <= i; ++j) w.put("i");
      w.put("{6}\n");
    }
  }
  if (n <= 1) return;
  for (int i = 0; i < treble; ++i) {
    int m = i + bass + 1;
    if (!w.musictex()) {
      w.print("\\setclef%d\\treble\n", m);
    } else {
      w.put("\\cleftoks");
      for (int j = 0; j < m; ++j) w.put("i");
      w.put("{0}\n");
    }
  }
}

void draw_meter_new(TexWriter& w, const Field* meter) {
  if (!w.state.in_notes) {
    w.put("\\generalmeter{");
    if (!w.state.new_tune) w.state.change_context = true;
  }
  if (meter->info1 == -4 && meter->info2 == 4) {
    w.put("\\meterC");
  } else if (meter->info1 == -2 && meter->info2 == 4) {
    w.put("\\allabreve");
  } else {
    w.print("\\meterfrac{%d}{%d}", meter->info1, meter->info2);
  }
  if (!w.state.in_notes) w.put("}");
  w.put("%\n");
}

void draw_size(TexWriter& w, const std::string& size) {
  const char* text = skip_blanks(size.c_str());
  bool given = is_digit(*text);
  double value = (w.settings().mine && !w.musictex()) ? 7.0 : 8.5;
  if (given) {
    const char* end = text;
    while (*end != '\0') ++end;
    std::from_chars(text, end, value);
  }
  if (w.musictex() && w.state.new_tune) w.put("\\normal");
  if (w.musictex() || given || w.settings().mine) {
    char number[32];
    std::snprintf(number, sizeof number, "%.1f", value);
    w.print("\\elemskip=%spt%%\n", number);
  }
}

void draw_tempo(TexWriter& w, const Field* tempo) {
  int16_t old_tempo_length = w.state.tempo_length;
  int16_t length = 1;
  if (w.state.new_tune) open_tune(w);
  const char* str =
      skip_blanks(tempo->string.size() > 2 ? tempo->string.c_str() + 2 : "");
  int ctr = 0;
  if (str[0] == 'C') {
    ctr = 1;
    if (is_digit(str[1])) {
      length = read_int16(str + 1);
      ctr = length > 9 ? 3 : 2;
    }
    w.state.tempo_length = wrap16(tempo->info1 * length);
    if (str[ctr] != '=') g_error("in Q field");
    ++ctr;
  } else if (str[0] == '1' && str[1] == '/') {
    int16_t d = read_int16(str + 2);
    if (d == 0) g_error("in Q field");
    w.state.tempo_length = wrap16(32 / d);
    ctr = w.state.tempo_length <= 2 ? 4 : 3;
    if (str[ctr] != '=') g_error("in Q field");
    ++ctr;
  } else {
    w.state.tempo_length = tempo->info1;
  }
  if (str[ctr] == 'C') {
    ++ctr;
    if (is_digit(str[ctr])) length = read_int16(str + ctr);
    // The previous tempo converted to the new beat, as 16-bit numbers.
    int16_t beats = wrap16(w.state.bpm * old_tempo_length);
    int16_t beat = wrap16(tempo->info1 * length);
    if (beat == 0) g_error("in Q field");
    w.state.bpm = wrap16(beats / beat);
  } else if (is_digit(str[ctr])) {
    w.state.bpm = read_int16(str + ctr);
  } else {
    g_error("in Q field");
  }
  if (w.state.in_notes) close_music(w);
  w.put("\\notes\\Uptext{\\metron{\\");
  if (w.state.tempo_length % 3 == 0) w.put("pt1\\");
  w.print("%s}{%d}}\\enotes%%\n", note_head(abclog2(w.state.tempo_length), 'u').c_str(), w.state.bpm);
}

void fields2tex(TexWriter& w, const Field* f) {
  if (is_written(w, f)) return;
  char letter = f->string.empty() ? '\0' : f->string[0];
  switch (letter) {
    case '\0':
    case 'I':
    case 'L':
      return;
    case 'E':
      draw_size(w, field_text(f->string));
      return;
    case 'K':
      key2tex(w, f);
      return;
    case 'M':
      draw_meter_new(w, f);
      return;
    case 'P':
      draw_part(w, field_text(f->string));
      return;
    case 'Q':
      draw_tempo(w, f);
      return;
    case 'T':
    case 'W':
      w.state.new_tune = true;
      w.print("\\%cline{%s}%%\n", letter, field_text(f->string).c_str());
      return;
    case '\\':
      draw_tex(w, f->string);
      return;
    default:
      g_error("%s", "");
  }
}

void scan_fields(TexWriter& w, const Symbol* s, bool keys) {
  for (const Symbol* t = s->next; t != nullptr && t->type == FIELD; t = t->next) {
    const Field* f = &t->u.field;
    const std::string& text = f->string;
    if (text.empty() || is_written(w, f)) continue;
    if (text[0] == 'M') {
      draw_meter_new(w, f);
      w.state.written_fields.push_back(f);
    } else if (text[0] == 'K') {
      if (keys) {
        key2tex(w, f);
        w.state.written_fields.push_back(f);
      } else {
        w.state.change_signature = true;
      }
    }
  }
}

void draw_part(TexWriter& w, const std::string& part) {
  if (w.state.new_tune) open_tune(w);
  w.print("\\Pline{%s}%%\n", part.c_str());
}

void draw_tex(TexWriter& w, const std::string& line) {
  if (w.state.in_notes) close_music(w);
  w.print("%s%%\n", line.c_str());
}

void draw_usercmd(TexWriter& w, const std::string& s) {
  if (w.state.new_tune) open_tune(w);
  if (w.state.in_notes) close_music(w);
  for (char c : s) w.print("\\user%c", c);
}
