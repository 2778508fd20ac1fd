#include "converter/tex/tune.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/error.h"
#include "common/int16.h"
#include "converter/music/key.h"
#include "converter/music/length.h"
#include "converter/tex/attributes.h"
#include "converter/tex/bar.h"
#include "converter/tex/beam.h"
#include "converter/tex/voice_merge.h"
#include "converter/tex/voices.h"
#include "converter/tex/words.h"
#include "converter/tex/writer.h"
#include "converter/tune/abc_text.h"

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
        if (w.state.in_notes && !w.state.inline_graces) close_music(w);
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
      } else if (s->u.misc.level == NEXT_STAFF) {
        w.put("|");
        go_to_stave(w, static_cast<int16_t>(w.state.stave + 1));
      } else if (s->u.misc.level == STAFF_VOICES) {
        w.put("\\abcrests{4}");
      } else if (s->u.misc.level == SAME_STAFF) {
        w.put("\\abcback\\abcrests{-4}");
      } else if (s->u.misc.level == STAFF_AHEAD) {
        w.put("\\abcahead\\abcrests{0}");
      } else if (s->u.misc.level == STAFF_KEY) {
        if (w.state.in_notes) close_music(w);
        w.write("\\setsign{", static_cast<int>(s->u.misc.instrument), "}{",
                static_cast<int>(s->u.misc.sharps), "}%\n");
        if (!w.state.new_tune) w.put("\\changesignature%\n");
      } else {
        g_error("%s", "");
      }
      return 1;
    default:
      g_error("%s", "");
  }
}

// The clef macro's argument: MusiXTeX's name where it has one.
std::string clef_argument(int16_t clef) {
  const std::string name = clef_name(clef);
  return name[0] == '\\' ? name : "{" + name + "}";
}

// Lenient: writes the clef `clef` where `before` was in force: at a
// tune's start (over the treble clef), between the notes of a bar, or with
// the bar line being written, which then changes the context. A clef with
// an 8 below or above is drawn so at the tune's start (MusiXTeX and
// OpusTeX).
void draw_clef(TexWriter& w, const StaffClef& clef, const StaffClef& before) {
  const bool start = w.state.new_tune;
  if (start && clef.eight != 0 && !w.musictex()) {
    if (clef.clef == 0) {
      w.write("\\settrebleclefsymbol1", clef.eight > 0 ? "\\trebleoct" : "\\treblelowoct", '\n');
    } else if (clef.clef == 6) {
      w.write("\\setbassclefsymbol1", clef.eight > 0 ? "\\bassoct" : "\\basslowoct", '\n');
    }
  }
  if (clef.clef == before.clef) return;
  if (!start && w.state.in_bar && w.state.in_notes) close_music(w);
  if (!w.musictex()) {
    w.write("\\setclef1", clef_argument(clef.clef));
  } else {
    w.write("\\cleftoksi{", static_cast<int>(clef.clef), '}');
  }
  if (start) {
    w.put('\n');
    return;
  }
  w.put("%\n");
  if (w.state.in_bar) {
    w.put("\\changeclefs%\n");
  } else {
    w.state.change_context = true;
  }
}

// Lenient: whether a K: field of the body names a key (a field of the
// strict reading always does), and the settings after its key.
bool body_key(const TexWriter& w, const Field* f, std::string& settings) {
  settings.clear();
  if (!w.settings().lenient || !f->value) return true;
  settings = f->value->key.settings;
  return f->value->key.names_key;
}

// Lenient: a K: field of the body, with the clef that its settings change
// written before its key signature.
void body_key2tex(TexWriter& w, const Field* f) {
  std::string settings;
  const bool has_key = body_key(w, f, settings);
  if (!settings.empty() && w.state.staves.total() == 1) {
    const StaffClef clef = field_clef(*f, w.state.clef);
    draw_clef(w, clef, w.state.clef);
    w.state.clef = clef;
  }
  if (has_key) key2tex(w, f);
}

// The metronome's notes: each beat's note, dotted where its length is, a
// blank between them.
std::string beat_notes(const std::vector<int16_t>& beats) {
  std::string notes;
  for (size_t i = 0; i < beats.size(); ++i) {
    if (i > 0) notes += " 1\\enspace";
    if (beats[i] % 3 == 0) notes += "\\pt1";
    notes += "\\" + note_head(std::clamp(abclog2(beats[i]), 0, 5), 'u');
  }
  return notes;
}

// Lenient: writes the tempo `mark`, in any of the standard's forms.
void draw_lenient_tempo(TexWriter& w, const TempoMark& mark) {
  TempoMark t = mark;
  if (t.empty()) return;
  if (w.state.new_tune) open_tune(w);
  if (!t.beats.empty()) {
    int16_t length = 0;
    for (int16_t beat : t.beats) length = wrap16(length + beat);
    if (t.relative) {
      // The tempo before, for the new beat.
      const int16_t beats = wrap16(w.state.bpm * w.state.tempo_length);
      const int16_t beat = t.new_beat != 0 ? t.new_beat : length;
      t.bpm = beat != 0 ? wrap16(beats / beat) : w.state.bpm;
    }
    w.state.tempo_length = length;
    w.state.bpm = t.bpm;
  }
  if (w.state.in_notes) close_music(w);
  // Over the top staff of several voices.
  w.put(w.state.stave_clefs.size() > 1 ? "\\notes\\abctotop\\Uptext{" : "\\notes\\Uptext{");
  if (!t.before.empty()) {
    w.put("{\\bf ");
    put_text(w, t.before);
    w.put('}');
    if (!t.beats.empty()) w.put("\\enspace");
  }
  if (!t.beats.empty()) w.write("\\metron{", beat_notes(t.beats), "}{", t.bpm, '}');
  if (!t.after.empty()) {
    w.put("\\enspace{\\bf ");
    put_text(w, t.after);
    w.put('}');
  }
  w.put("}\\enotes%\n");
}

}  // namespace

std::string clef_name(int16_t clef) {
  if (clef == 6) return "\\bass";
  if (clef == 3) return "\\alto";
  if (clef == 0) return "\\treble";
  return std::to_string(clef);
}

namespace {

// The tune's header texts as the macro file's definitions, then the start
// of the tune.
void draw_tune_texts(TexWriter& w, const TuneHeader& header) {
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
}

// Lenient, several voices: the staves of `layout` with their clefs and
// keys, the voices merged into the writer's score, and their words.
void start_voice_staves(TexWriter& w, const Tune& tune, const VoiceLayout& layout,
                        std::unordered_map<const Symbol*, const Symbol*>& copies) {
  const size_t staves = layout.staves.size();
  w.state.staves = Staves{0, static_cast<int16_t>(staves)};
  std::vector<StaffClef> clefs;
  for (const auto& staff : layout.staves) clefs.push_back(start_clef(tune, *staff.front()));
  w.state.stave_clefs.assign(clefs.rbegin(), clefs.rend());
  w.state.inline_graces = true;
  w.state.stave_slurs.assign(staves, 0);
  key2tex(w, &tune.key_field);
  draw_voice_staves(w, tune, layout, clefs);
  merge_voices(w, layout, w.score, copies);
  const std::vector<int> instrument = staff_instruments(w, layout);
  for (size_t k = 0; k < staves; ++k) {
    const std::vector<const Voice*>& staff = layout.staves[k];
    const std::vector<const Voice*> below(staff.begin() + 1, staff.end());
    for (const Voice* v : staff) start_words(w, *v, instrument[k], clefs[k], &copies, below);
  }
}

// The staves of a tune of one voice, its clef and its words.
void start_staves(TexWriter& w, const Tune& tune) {
  key2tex(w, &tune.key_field);
  draw_staves(w);
  if (w.settings().lenient && w.state.staves.total() == 1) {
    w.state.clef = start_clef(tune);
    draw_clef(w, w.state.clef, StaffClef());
    start_words(w, tune.melody(), 1, w.state.clef);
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
  w.state.clef = StaffClef();
  draw_tune_texts(w, header);
  // Lenient: the voices that print, each on a staff of its own when there
  // are several.
  VoiceLayout layout;
  if (w.settings().lenient && w.state.staves.total() == 1) layout = voice_layout(tune);
  // MusiXTeX sets at most nine staves.
  if (layout.staves.size() > 9) layout.staves.resize(9);
  const bool several = layout.voices().size() > 1;
  w.score.set_limited(!w.settings().lenient);
  std::unordered_map<const Symbol*, const Symbol*> copies;
  if (several) {
    start_voice_staves(w, tune, layout, copies);
  } else {
    start_staves(w, tune);
  }
  draw_meter_new(w, &tune.meter_field);
  draw_size(w, header.field('E'));
  if (!header.field('Q').empty()) draw_tempo(w, &tune.tempo_field);
  w.state.in_bar = true;
  if (several) {
    body2tex(w, w.score.size(), w.score.first());
  } else {
    body2tex(w, tune.melody().symbols.size(), tune.melody().symbols.first());
  }
  end_tune(w);
  report_undrawn_decorations(w, tune);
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
  w.state.forget_tune_texts();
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
  if (!tempo->value) g_error("tempo field not read");
  if (w.settings().lenient) {
    draw_lenient_tempo(w, tempo->value->tempo.mark);
    return;
  }
  const StrictTempo& t = tempo->value->tempo.strict;
  const int16_t old_tempo_length = w.state.tempo_length;
  if (w.state.new_tune) open_tune(w);
  if (!t.valid) g_error("in Q field");
  w.state.tempo_length = t.length;
  if (t.relative) {
    // The previous tempo converted to the new beat, as 16-bit numbers.
    const int16_t beats = wrap16(w.state.bpm * old_tempo_length);
    w.state.bpm = wrap16(beats / t.new_beat);
  } else {
    w.state.bpm = t.bpm;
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
      body_key2tex(w, f);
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
      if (w.settings().lenient) {
        // The notation's text: its escapes as letters, TeX's signs as
        // themselves.
        w.print("\\%cline{", letter);
        put_text(w, field_text(f->string));
        w.put("}%\n");
        return;
      }
      w.print("\\%cline{%s}%%\n", letter, field_text(f->string).c_str());
      return;
    case '\\':
      draw_tex(w, f->string);
      return;
    default:
      // Leniently, the other fields of the body print in the heading, or
      // not at all.
      if (w.settings().lenient) return;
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
      std::string settings;
      if (keys) {
        body_key2tex(w, f);
        w.state.written_fields.push_back(f);
      } else if (body_key(w, f, settings)) {
        // A key line that changes the clef alone changes no signature.
        w.state.change_signature = true;
      }
    }
  }
}

void draw_part(TexWriter& w, const std::string& part) {
  if (w.state.new_tune) open_tune(w);
  if (w.settings().lenient) {
    w.put("\\Pline{");
    put_text(w, part);
    w.put("}%\n");
    return;
  }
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
