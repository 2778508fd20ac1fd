#include "converter/tex/beam.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/error.h"
#include "common/int16.h"
#include "converter/music/length.h"
#include "converter/tex/attributes.h"
#include "converter/tex/tune.h"
#include "converter/tex/voices.h"
#include "converter/tex/writer.h"

namespace {

// The macro letters of a group's stem direction.
struct Direction {
  char ul;  // 'u' stems up, 'l' stems down
  char lu;  // the opposite letter
  char bh;  // head letter of a beamed note
  char ud;  // side of slurs: 'd' for stems up, 'u' for stems down
};

bool is_grace(const Symbol* s) {
  return s != nullptr && s->u.note.type == GRACE_NOTE;
}
bool is_chord_note(const Symbol* s) {
  return s != nullptr && s->u.note.type == CHORD_NOTE;
}
bool has_accidental(const Symbol* s) {
  return s->u.note.iaccidental != NO_ACCIDENTAL;
}

const char* accidental_of(const Note& note) {
  return note.iaccidental >= 0 && note.iaccidental <= 5 ? Accidental[note.iaccidental]
                                                        : "";
}

void repeat(TexWriter& w, char c, int times) {
  for (int j = 0; j < times; ++j) w.put(c);
}

// Checks that the group's `n` symbols exist and that every note and rest has
// a level the package can draw. Returns the last. A pitch beyond the
// package's letters is drawn at the nearest letter (`letter_at`).
const Symbol* check_group(int n, const Symbol* first) {
  if (n < 1) g_error("%s", "");
  const Symbol* last = nullptr;
  const Symbol* s = first;
  for (int j = 0; j < n; ++j) {
    if (s == nullptr) g_error("not last");
    const Note& note = s->u.note;
    if (abclog2(note.length) > 5) g_error("note too long");
    last = s;
    s = s->next;
  }
  return last;
}

// Ends the piece or the score line when the group's last symbol says so.
void end_line_or_piece(TexWriter& w, const Symbol* last) {
  if (last->newline == END_OF_PIECE) {
    if (w.state.in_notes) close_music(w);
    if (!w.musictex()) {
      w.put("\\zstoppiece%\n");
    } else {
      if (last->justify == 0) w.put("\\hfil");
      w.put("\\zsuspmorceau%\n");
    }
    w.state.in_tune = false;
  } else if (last->newline == END_OF_LINE) {
    if (w.state.in_notes) close_music(w);
    scan_fields(w, last, true);
    if (w.musictex() && last->justify == 0) w.put("\\hfil");
    w.put("\\zalaligne%\n");
  }
}

// A rest: its marks, a tuplet figure, and the rest with its dots as shorter
// rests.
void rest2tex(TexWriter& w, const Symbol* first) {
  const Note& note = first->u.note;
  draw_slice(w, note);
  draw_attributes(w, note, 'u', 'l', 'd', 0);
  if (note.tuplet != 0) w.write("\\zcharnote{b}{\\sevenrm ", note.tuplet, '}');
  int lv = abclog2(note.length);
  if (note.invisible) {
    // Space of the rest's length, each part of it a note space.
    for (int k = 0; k <= dots(note.length); ++k) w.put("\\sk");
  } else {
    draw_rest(w, lv);
    for (int k = 1; k <= dots(note.length); ++k) draw_rest(w, lv - k);
  }
  draw_pads(w, note);
  end_line_or_piece(w, first);
}

// The direction value of a group; stored as the stave's last direction.
int16_t direction_value(TexWriter& w, int n, const Symbol* first, int beam) {
  int16_t d;
  if (is_grace(first)) {
    d = wrap16(beam);
  } else if (w.state.hp != 0) {
    d = 1;
  } else {
    int median = w.state.stave < w.state.staves.bass ? 12 : w.state.clef.stem_median();
    if (static_cast<size_t>(w.state.stave) < w.state.stave_clefs.size()) {
      median = w.state.stave_clefs[static_cast<size_t>(w.state.stave)].stem_median();
    }
    long long sum = beam;
    const Symbol* s = first;
    for (int j = 0; j < n; ++j, s = s->next) sum += s->u.note.pitch - median;
    d = wrap16(sum);
  }
  if (!w.state.stems.empty()) {
    const auto set = w.state.stems.find(&first->u.note);
    if (set != w.state.stems.end()) d = set->second;
  }
  if (d == 0) d = old_beam_at(w, w.state.stave);
  set_old_beam(w, w.state.stave, d);
  return d;
}

// The beam's extent in note spaces: one per position, one more for an
// accidental, and one more after a dotted note that a later position follows.
int beam_extent(int n, const Symbol* first, const Symbol* last) {
  int length = n - 1;
  const Symbol* s = first;
  for (int j = 0; j < n - 1; ++j, s = s->next) {
    const Note& note = s->u.note;
    if (has_accidental(s->next)) ++length;
    if (note.type == NORMAL_NOTE && is_dotted(note.length) && j + note.chord + 1 < n)
      ++length;
    if (note.type == CHORD_NOTE) --length;
    if (note.type == GRACE_NOTE && !is_grace(first) && is_grace(s->prev)) --length;
  }
  if (s != last) g_error("not last");
  if (is_chord_note(last)) --length;
  return length;
}

// The first note of the position before `s` (a chord's first note when that
// position is a chord).
const Symbol* previous_position(const Symbol* s, const Symbol* first) {
  const Symbol* t = s->prev;
  while (t != first && is_chord_note(t)) t = t->prev;
  return t;
}

// Whether the position before `s` adds a note space for its dot: as in the
// beam's extent, only a dotted ordinary note (or chord, by its first note)
// does.
bool dotted_position_before(const Symbol* s, const Symbol* first) {
  const Note& before = previous_position(s, first)->u.note;
  return before.type == NORMAL_NOTE && is_dotted(before.length);
}

// Moves the beam's anchors, one step at a time and alternately at its start
// and end, until no note of the group reaches into the beam's clearance.
void fit_slope(const Symbol* first, const Symbol* last, int beam_length, bool stems_up,
               int& start_pitch, int& end_pitch) {
  int se = 1;
  int orig_level = abclog2(first->u.note.length);
  for (;;) {
    if (beam_length == 0) g_error("beam length is 0");
    float slope =
        static_cast<float>(static_cast<double>(end_pitch - start_pitch) / beam_length);
    int position = 0;
    bool moved = false;
    for (const Symbol* s = first->next; s != nullptr; s = s->next) {
      const Note& note = s->u.note;
      if (has_accidental(s)) ++position;
      if (note.type == NORMAL_NOTE) {
        ++position;
        if (dotted_position_before(s, first)) ++position;
      } else if (note.type == GRACE_NOTE) {
        if (is_grace(first)) {
          ++position;
        } else if (!is_grace(s->prev)) {
          ++position;
          if (dotted_position_before(s, first)) ++position;
        }
      }
      int level;
      if (note.type != GRACE_NOTE) {
        int lv = abclog2(note.length);
        level = lv >= orig_level ? 2 : lv - 1;
      } else {
        level = is_grace(first) ? 0 : 2;
      }
      double rise = position * static_cast<double>(slope);
      if (stems_up && note.pitch > start_pitch + 1 + level + rise) {
        (se % 2 == 1 ? start_pitch : end_pitch) += 1;
        moved = true;
      } else if (!stems_up && note.pitch < start_pitch - 1 - level + rise) {
        (se % 2 == 1 ? start_pitch : end_pitch) -= 1;
        moved = true;
      }
      if (moved) {
        ++se;
        break;
      }
      if (s == last) break;
    }
    if (moved) continue;
    if (position != beam_length) g_error("beam lengths are different");
    return;
  }
}

// 3 - level of the nearest note before (`step` -1) or after (+1) `s` of the
// same note type; 0 when there is none.
int neighbour_beams(const Symbol* s, int step) {
  const Symbol* t = step < 0 ? s->prev : s->next;
  while (t != nullptr && t->u.note.type != s->u.note.type)
    t = step < 0 ? t->prev : t->next;
  return t == nullptr ? 0 : 3 - abclog2(t->u.note.length);
}

// Begins and ends the beams of the position `s`, the `i`-th symbol.
void draw_beam_levels(TexWriter& w, const Symbol* s, int i, int n, char ul) {
  const Note& note = s->u.note;
  int level = 3 - abclog2(note.length);
  bool last_position = i == n - 1 - note.chord;
  int prev_level = i == 0 ? 0 : neighbour_beams(s, -1);
  int next_level = last_position ? 0 : neighbour_beams(s, +1);
  if (level > prev_level && i != 0 && level <= next_level) {
    for (int l = prev_level; l < level; ++l) {
      w.put("\\n");
      repeat(w, 'b', l + 1);
      w.put(ul);
      w.put_int(note.type);
    }
  }
  if (next_level >= level) return;
  if (w.musictex() && level - prev_level > 1) {
    if (last_position) w.put("\\off{-1\\qn@width}");
    if (i != 0) {
      w.put("\\n");
      repeat(w, 'b', level);
      w.put(ul);
      w.put_int(note.type);
    }
    if (last_position) w.put("\\qsk");
  }
  for (int l = level - 1; l >= next_level; --l) {
    bool stub = l > 0 && (i == 0 || (level - prev_level > 1 && !last_position));
    if (stub) w.put("\\rlap{\\qsk");
    w.put("\\t");
    repeat(w, 'b', l + 1);
    w.put(ul);
    w.put_int(note.type);
    if (stub) w.put("}");
  }
}

// The tuplet figure over the note, at the place `plet`.
void draw_tuplet(TexWriter& w, int figure, int plet, char ul) {
  w.write("\\zcharnote{", letter_at(plet), "}{");
  int k;
  if (figure % 2 == 0) {
    k = ul == 'l' ? -3 : -1;
  } else {
    k = ul == 'u' ? 1 : 0;
  }
  if (k != 0) w.write("\\kern ", k, "\\Internote");
  w.write("\\sevenrm ", figure, '}');
}

// The second head of a unison chord, on the opposite stem.
void draw_unison(TexWriter& w, const Note& note, char lu) {
  w.write("\\z", note_head(abclog2(note.length), lu), ' ', letter_at(note.pitch));
}

// The head of an unbeamed note of level `lv`.
void draw_head(TexWriter& w, int lv, char ul) {
  w.put('\\');
  w.put(note_head(lv, ul));
  w.put(' ');
}

}  // namespace

std::string note_head(int level, char ul) {
  if (level == 5) return "wh";
  if (level == 4) return std::string("h") + ul;
  if (level == 3) return std::string("q") + ul;
  return std::string(static_cast<size_t>(std::max(3 - level, 0)), 'c') + ul;
}

void draw_rest(TexWriter& w, int level) {
  static const char* const musictex[6] = {"\\hs", "\\qs",     "\\ds",
                                          "\\qp", "\\hpause", "\\pause"};
  static const char* const musixtex[6] = {"\\eeer", "\\eer", "\\er",
                                          "\\qr",   "\\hr",  "\\wr"};
  if (level < 0 || level > 5) return;
  w.put(!w.musictex() ? musixtex[level] : musictex[level]);
}

void draw_pt(TexWriter& w, const Note& note) {
  static const char* const dot_macros[4] = {"", "\\pt", "\\ppt", "\\pppt"};
  int n = dots(note.length);
  if (n > 0) {
    w.put(dot_macros[n]);
    w.put(' ');
    w.put(letter_at(note.pitch));
  }
}

void draw_chord(TexWriter& w, const Symbol* root) {
  const Symbol* s = root->next;
  for (int j = 0; j < root->u.note.chord && s != nullptr; ++j, s = s->next) {
    const Note& note = s->u.note;
    int lv = abclog2(note.length);
    char head = lv == 5 ? 'w' : lv == 4 ? 'h' : 'q';
    w.write("\\z", head, '{', accidental_of(note), letter_at(note.pitch), '}');
  }
}

void draw_tie(TexWriter& w, const Note& note, const char* str) {
  if (!w.musictex()) return;
  char side = 'u';
  int step = -1;
  if (old_beam_at(w, w.state.stave) > 0) {
    side = 'l';
    step = 1;
  }
  if (std::strchr("fhjl", letter_at(note.pitch)) != nullptr) step *= 2;
  w.write('\\', side, "tie", str, '{', letter_at(note.pitch + step), '}');
}

namespace {

// A group being written: its symbols, stem direction and beam.
struct Group {
  const Symbol* first;  // the group's first symbol
  const Symbol* last;   // its last symbol
  int n;                // the symbols it covers
  int16_t d;            // the stem direction: above 0 stems down
  Direction dir;        // the letters of that direction
  bool beamed;          // more than one note or chord: a beam joins them
  int plet;             // the place of a tuplet's figure
};

// Opens the beam of a beamed group: "\I", its level, direction, slope and
// extent. Returns the pitches its ends stand at.
void open_beam(TexWriter& w, const Group& g, int& start_pitch, int& end_pitch) {
  const Note& head = g.first->u.note;
  int beam_length = beam_extent(g.n, g.first, g.last);
  fit_slope(g.first, g.last, beam_length, g.d <= 0, start_pitch, end_pitch);
  w.put("\\I");
  repeat(w, 'b', 3 - abclog2(head.length));
  w.write(g.dir.ul, head.type, letter_at(start_pitch), letter_at(end_pitch));
  if (beam_length < 10) {
    w.write(beam_length);
  } else {
    w.write('{', beam_length, '}');
  }
}

// The place of a tuplet's figure over (or under) the group's beam.
int tuplet_place(const Group& g, int start_pitch, int end_pitch) {
  const Note& head = g.first->u.note;
  int base = start_pitch + (end_pitch - start_pitch) / 2;
  if (g.d <= 0) return base + 8 + (g.beamed && head.length <= 2 ? 2 : 0);
  return base - 11 - (g.beamed && head.length <= 2 ? 1 : 0);
}

// Writes one note or chord of the group, `s` its first symbol and `i` its
// place in the group; returns the symbol after its chord.
const Symbol* unit2tex(TexWriter& w, const Group& g, const Symbol* s, int i) {
  const Note& head = g.first->u.note;
  const Note& note = s->u.note;
  const Direction& dir = g.dir;
  draw_slice(w, note);
  if (note.tuplet != 0) draw_tuplet(w, note.tuplet, g.plet, dir.ul);
  const Symbol* t = s;
  for (int j = 0; j <= note.chord && t != nullptr; ++j, t = t->next) {
    draw_attributes(w, t->u.note, dir.ul, dir.lu, dir.ud, g.d);
  }
  t = s;
  for (int j = 0; j <= note.chord && t != nullptr; ++j, t = t->next) draw_pt(w, t->u.note);
  if (g.beamed) draw_beam_levels(w, s, i, g.n, dir.ul);
  if (note.chord != 0) {
    if (note.start.has(UNISON_MARK)) {
      draw_unison(w, note, dir.lu);
    } else {
      draw_chord(w, s);
    }
  }
  int lv = abclog2(head.length);
  if (g.beamed) {
    w.put("\\q");
    w.put(dir.bh);
    w.put_int(note.type);
  } else {
    draw_head(w, lv, dir.ul);
  }
  if (has_accidental(s)) {
    w.put('{');
    w.put(accidental_of(note));
    w.put(letter_at(note.pitch));
    w.put('}');
  } else {
    w.put(letter_at(note.pitch));
  }
  draw_pads(w, note);
  const Symbol* next = s->next;
  while (next != nullptr && next->type == NOTE && is_chord_note(next)) next = next->next;
  if (w.musictex() && !is_grace(g.first)) {
    bool space = (g.beamed && next != nullptr && next->prev != g.last && has_accidental(next)) ||
                 (!g.beamed && g.d <= 0 && lv < 3) || is_dotted(note.length);
    if (space) w.put("\\qsk");
  }
  return next;
}

// Writes the notes of the group from `first` on, grace notes among them as
// a group of their own; returns the symbol after the group.
const Symbol* units2tex(TexWriter& w, const Group& g) {
  int i = 0;
  const Symbol* s = g.first;
  while (i < g.n) {
    if (s == nullptr) g_error("%s", "");
    if (i > 0 && is_grace(s) && !is_grace(s->prev)) {
      if (!w.state.inline_graces) close_music(w);
      const Symbol* grace = s;
      int k = i;
      while (i < g.n && is_grace(s)) {
        s = s->next;
        ++i;
      }
      beam2tex(w, i - k, grace, g.d > 0 ? -1 : 1);
      if (!w.state.inline_graces) open_music(w);
      if (i == g.n) g_error("grace notes at end of beam");
    }
    const Symbol* next = unit2tex(w, g, s, i);
    i += s->u.note.chord + 1;
    s = next;
  }
  return s;
}

}  // namespace

void beam2tex(TexWriter& w, int n, const Symbol* first, int beam) {
  const Symbol* last = check_group(n, first);
  const Note& head = first->u.note;
  if (w.state.new_tune) open_tune(w);
  if (head.type == GRACE_NOTE && w.state.inline_graces) {
    if (!w.state.in_notes) open_music(w);
    w.put("\\abcgraceon");
  } else if (!w.state.in_notes) {
    if (head.type == GRACE_NOTE) {
      open_grace(w);
    } else {
      open_music(w);
    }
  }
  if (head.pitch == REST) {
    rest2tex(w, first);
    return;
  }

  int16_t d = direction_value(w, n, first, beam);
  Direction dir = d > 0 ? Direction{'l', 'u', 'b', 'u'}
                        : Direction{'u', 'l', !w.musictex() ? 'b' : 'h', 'd'};
  if (head.iaccidental != NO_ACCIDENTAL) w.put("\\qsk");

  int start_pitch = head.pitch;
  const Symbol* end = last;
  while (end != first && is_chord_note(end)) end = end->prev;
  int end_pitch = end->u.note.pitch;
  Group g{first, last, n, d, dir, head.chord + 1 != n, 0};
  if (g.beamed) open_beam(w, g, start_pitch, end_pitch);
  g.plet = tuplet_place(g, start_pitch, end_pitch);

  const Symbol* s = units2tex(w, g);
  if (s != nullptr && s->prev != last) g_error("%s", "");
  if (is_grace(last)) close_grace(w);
  if (g.beamed) w.put("%\n");
  if (last->u.note.start.has(TIE_MARK)) {
    draw_tie(w, last->u.note,
             last->next != nullptr && last->next->type == NOTE ? "in" : "");
  }
  end_line_or_piece(w, last);
}
