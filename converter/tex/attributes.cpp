#include "converter/tex/attributes.h"

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/int16.h"
#include "converter/tex/words.h"
#include "converter/tex/writer.h"

namespace {

// What a guitar chord's text needs to be set as text: a brace without a
// partner in the text, and the last '$' of an odd count, would end or open
// TeX's group or math early; they are set as characters. Braces and math
// that pair up are the author's TeX and stay as they are.
struct ChordText {
  std::string_view text;       // up to a NUL byte
  std::vector<bool> alone;     // a brace or '$' without a partner
};

bool escaped(std::string_view text, size_t i) { return i > 0 && text[i - 1] == '\\'; }

ChordText chord_text(const std::string& gchord) {
  ChordText c{std::string_view(gchord.c_str()), {}};
  c.alone.assign(c.text.size(), false);
  std::vector<size_t> open;
  size_t last_dollar = std::string_view::npos;
  bool odd = false;
  for (size_t i = 0; i < c.text.size(); ++i) {
    if (escaped(c.text, i)) continue;
    switch (c.text[i]) {
      case '{':
        open.push_back(i);
        break;
      case '}':
        if (open.empty()) {
          c.alone[i] = true;
        } else {
          open.pop_back();
        }
        break;
      case '$':
        last_dollar = i;
        odd = !odd;
        break;
      default:
        break;
    }
  }
  for (size_t i : open) c.alone[i] = true;
  if (odd) c.alone[last_dollar] = true;
  return c;
}

// One character of a guitar chord. A '#' (the bass of a slash chord, an
// added note) is the package's sharp, as the root's is; TeX refuses a bare
// '#'. Outside math, '_' and '^' are set as characters, as are '%' (which
// would hide the rest of the line from TeX), a lone brace or '$', and a
// backslash that ends the text. Escaped characters stay as they are.
void put_chord_char(TexWriter& w, const ChordText& c, size_t i, bool& math) {
  const char ch = c.text[i];
  if (escaped(c.text, i)) {
    w.put(ch);
    return;
  }
  if (c.alone[i]) {
    w.put(ch == '{' ? "$\\{$" : ch == '}' ? "$\\}$" : "\\$");
    return;
  }
  switch (ch) {
    case '#':
      w.put("\\Zsh ");
      return;
    case '%':
      w.put("\\%");
      return;
    case '$':
      math = !math;
      break;
    case '_':
      if (!math) {
        w.put("\\_");
        return;
      }
      break;
    case '^':
      if (!math) {
        w.put("\\^{}");
        return;
      }
      break;
    case '\\':
      if (i + 1 == c.text.size()) {
        w.put("$\\backslash$");
        return;
      }
      break;
    default:
      break;
  }
  w.put(ch);
}

// The rest of a chord name after its root, read leniently: a flat right
// after the root as the package's flat, the rest as text (a '#' is the
// package's sharp).
void put_chord_tail(TexWriter& w, std::string_view tail) {
  if (!tail.empty() && tail[0] == 'b') {
    w.put("\\Zfl ");
    tail.remove_prefix(1);
  }
  put_text(w, tail, true);
}

// The guitar chord, its root letter with a sharp or flat spelt as a macro.
void draw_gchord(TexWriter& w, const Note& note, int beam) {
  w.put("\\zcharnote ");
  if (w.settings().gchords_above) {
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
  if (w.settings().lenient) {
    // A root is a letter A to G; a name without one is text throughout.
    const char root = text[g];
    if (root >= 'A' && root <= 'G') {
      w.put(root);
      put_chord_tail(w, std::string_view(text).substr(g + 1));
    } else {
      put_text(w, std::string_view(text).substr(g), true);
    }
    w.put('}');
    return;
  }
  const ChordText chord = chord_text(text);
  bool math = false;
  if (g < chord.text.size()) put_chord_char(w, chord, g, math);
  size_t tail = g + 1;
  char after = tail < chord.text.size() ? chord.text[tail] : '\0';
  if (after == '#') {
    w.put("\\Zsh ");
    ++tail;
  } else if (after == 'b') {
    w.put("\\Zfl ");
    ++tail;
  }
  for (size_t i = tail; i < chord.text.size(); ++i) put_chord_char(w, chord, i, math);
  w.put('}');
}

// The annotations of a note (see Note::annotations), each side's texts in
// one macro: "\abcabove<pitch>{\abcline{text}...}". Above and below, they
// stand clear of the chord names of the side these take (four steps
// further out); "@" places its text above.
void draw_annotations(TexWriter& w, const Note& note, int beam) {
  const bool gchords_above = w.settings().gchords_above;
  const bool rest = note.pitch == REST;
  struct Side {
    const char* macro;
    std::string_view signs;
    char pitch;
  };
  // The places of a chord name above and below (see draw_gchord).
  const auto place_of = [](char letter) {
    return static_cast<int>(std::string_view(pitch_letters).find(letter));
  };
  const Side sides[] = {
      {"\\abcabove ", "^@",
       letter_at((rest ? 30 : place_of(q_plus(note.pitch, beam))) + (gchords_above ? 4 : 0))},
      {"\\abcbelow ", "_",
       letter_at((rest ? 11 : place_of(L_minus(note.pitch, beam))) - (gchords_above ? 0 : 4))},
      {"\\abcleft ", "<", letter_at(rest ? 22 : note.pitch)},
      {"\\abcright ", ">", letter_at(rest ? 22 : note.pitch)},
  };
  const std::string_view list = note.annotations;
  for (const Side& side : sides) {
    bool open = false;
    for (size_t at = 0; at < list.size();) {
      const size_t end = list.find('\n', at);
      const std::string_view one = list.substr(at, end - at);
      at = end + 1;
      if (side.signs.find(one[0]) == std::string_view::npos) continue;
      if (!open) w.write(side.macro, side.pitch, '{');
      open = true;
      w.put("\\abcline{");
      put_text(w, one.substr(1));
      w.put('}');
    }
    if (open) w.put('}');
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
  // The syllables' room first and the syllables last, so that every text
  // of the note stands by it where its moves have put it.
  const bool words = !w.state.words.empty();
  if (words) make_room_for_words(w, note);
  if (note.has_gchord) draw_gchord(w, note, beam);
  if (!note.annotations.empty()) draw_annotations(w, note, beam);
  if (words) draw_words(w, note);
  for (Mark m : note.end) {
    if (m == BEAM_END_MARK) continue;
    if (m != SLUR_MARK && m != TIE_MARK) g_error("end unrecognised");
    if (!w.musictex()) draw_slur(w, note, m, ud, -1);
  }
  for (Mark m : note.start) {
    if (m == TUPLET_MARK || m == UNISON_MARK) continue;
    if (m != SLUR_MARK && m != TIE_MARK) g_error("start unrecognised");
    if (!w.musictex()) draw_slur(w, note, m, ud, +1);
  }
  char p = letter_at(note.pitch);
  for (char c : note.attributes) {
    if (c == '.') {
      w.write('\\', lu, "pz ", p);
    } else if (c == 'u' || c == 'v') {
      w.write('\\', c, "bow ", n_plus(note.pitch, beam));
    } else if (c == '~') {
      w.write('\\', ul, "roll ", p);
    } else {
      w.write("\\user", c, ul, '{', p, '}');
    }
  }
}

void draw_slur(TexWriter& w, const Note& note, Mark type, char ud, int change) {
  int p = note.pitch == REST ? 20 : note.pitch;
  const char* word = type == SLUR_MARK ? "slur" : "tie";
  if (type == SLUR_MARK && has_attribute(note.attributes, '.')) {
    p += ud == 'u' ? 2 : -2;
  }
  // An end with nothing open ends nothing: slur numbers never go below 0.
  if (change < 0 && w.state.slur_level <= 0) return;
  if (change > 0) {
    w.write("\\i", word, ud);
    put_slur_number(w, w.state.slur_level);
    w.write('{', letter_at(p), '}');
  } else {
    w.write("\\t", word);
    put_slur_number(w, wrap16(w.state.slur_level - 1));
    if (type == SLUR_MARK) w.write('{', letter_at(p), '}');
  }
  w.state.slur_level = wrap16(w.state.slur_level + change);
}

namespace {

// The decorations no mark draws, by name in the order first met.
struct Undrawn {
  std::vector<std::pair<std::string, int>> names;
  int count = 0;

  void add(const Decoration& d) {
    if (d.mark != '\0') return;
    ++count;
    for (auto& [name, n] : names) {
      if (name == d.name) {
        ++n;
        return;
      }
    }
    names.emplace_back(d.name, 1);
  }
};

}  // namespace

void report_undrawn_decorations(TexWriter& w, const Tune& tune) {
  if (!tune.undrawn_decorations) return;
  Undrawn undrawn;
  for (const Voice& v : tune.voices) {
    const Symbol* head = v.symbols.first();
    for (const Symbol* s = head != nullptr ? head->next : nullptr; s != nullptr; s = s->next) {
      if (s->type != NOTE) continue;
      for (const Decoration& d : s->u.note.decorations) undrawn.add(d);
    }
    for (const Decoration& d : v.loose_decorations) undrawn.add(d);
  }
  if (undrawn.count == 0) return;
  std::string list;
  for (const auto& [name, n] : undrawn.names) {
    if (!list.empty()) list += ", ";
    list += "!" + name + "!";
    if (n > 1) list += " (" + std::to_string(n) + ")";
  }
  w.diagnostics().tune_warning("%d decoration%s skipped: %s", undrawn.count,
                               undrawn.count == 1 ? "" : "s", list.c_str());
}
