#include "converter/tex/attributes.h"

#include "common/error.h"
#include "common/int16.h"
#include "converter/tex/writer.h"

namespace {

// The guitar chord, its root letter with a sharp or flat spelt as a macro.
// The text of a chord after its root, up to a NUL byte: a '#' there (the
// bass of a slash chord, an added note) is the package's sharp, as the
// root's is; TeX refuses a bare '#'. An escaped "\#" stays as it is.
void put_chord_tail(TexWriter& w, const char* tail) {
  for (const char* p = tail; *p != '\0'; ++p) {
    if (*p == '#' && (p == tail || p[-1] != '\\')) {
      w.put("\\Zsh ");
    } else {
      w.put(*p);
    }
  }
  w.put('}');
}

void draw_gchord(TexWriter& w, const Note& note, int beam) {
  w.put("\\zcharnote ");
  if (w.settings.gchords_above) {
    w.put(note.pitch == REST ? 'q' : q_plus(note.pitch, beam));
  } else {
    w.put(note.pitch == REST ? 'L' : L_minus(note.pitch, beam));
  }
  w.put("{\\gfont ");
  const std::string& text = note.gchord;
  size_t g = 0;
  if (!text.empty() && text[0] == '(') {
    g = 1;
    w.put("(");
  }
  // An empty chord, or a lone parenthesis, has no root.
  if (g >= text.size()) {
    w.put("}");
    return;
  }
  w.put(text[g]);
  char after = g + 1 < text.size() ? text[g + 1] : '\0';
  if (after == '#') {
    w.put("\\Zsh ");
    put_chord_tail(w, text.c_str() + g + 2);
  } else if (after == 'b') {
    w.put("\\Zfl ");
    put_chord_tail(w, text.c_str() + g + 2);
  } else {
    put_chord_tail(w, text.c_str() + g + 1);
  }
}

}  // namespace

char q_plus(int pitch, int beam) {
  if (beam > 0) return letter_at(pitch < 29 ? 30 : pitch + 2);
  return letter_at(pitch < 22 ? 30 : pitch + 9);
}

char n_plus(int pitch, int beam) {
  if (beam > 0) return letter_at(pitch < 26 ? 27 : pitch + 2);
  return letter_at(pitch < 19 ? 27 : pitch + 9);
}

char L_minus(int pitch, int beam) {
  if (beam > 0) return letter_at(pitch > 19 ? 11 : pitch - 9);
  return letter_at(pitch > 15 ? 11 : pitch - 5);
}

void draw_attributes(TexWriter& w, const Note& note, char ul, char lu, char ud,
                     int beam) {
  if (note.has_gchord) draw_gchord(w, note, beam);
  for (char c : note.end) {
    if (c == BEAM_END_MARK) continue;
    if (c != SLUR_MARK && c != TIE_MARK) g_error("end unrecognised");
    if (!w.musictex()) draw_slur(w, note, c, ud, -1);
  }
  for (char c : note.start) {
    if (c == TUPLET_MARK || c == UNISON_MARK) continue;
    if (c != SLUR_MARK && c != TIE_MARK) g_error("start unrecognised");
    if (!w.musictex()) draw_slur(w, note, c, ud, +1);
  }
  char p = letter_at(note.pitch);
  for (char c : note.attributes) {
    if (c == '.') {
      w.print("\\%cpz %c", lu, p);
    } else if (c == 'u' || c == 'v') {
      w.print("\\%cbow %c", c, n_plus(note.pitch, beam));
    } else if (c == '~') {
      w.print("\\%croll %c", ul, p);
    } else {
      w.print("\\user%c%c{%c}", c, ul, p);
    }
  }
}

void draw_slur(TexWriter& w, const Note& note, char type, char ud, int change) {
  int p = note.pitch == REST ? 20 : note.pitch;
  const char* word = type == SLUR_MARK ? "slur" : "tie";
  if (type == SLUR_MARK && note.attributes.find('.') != std::string::npos) {
    p += ud == 'u' ? 2 : -2;
  }
  // An end with nothing open ends nothing: slur numbers never go below 0.
  if (change < 0 && w.slur_level <= 0) return;
  if (change > 0) {
    w.print("\\i%s%c%d{%c}", word, ud, w.slur_level, letter_at(p));
  } else {
    w.print("\\t%s%d", word, wrap16(w.slur_level - 1));
    if (type == SLUR_MARK) w.print("{%c}", letter_at(p));
  }
  w.slur_level = wrap16(w.slur_level + change);
}
