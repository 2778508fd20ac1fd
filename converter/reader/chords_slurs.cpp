#include "converter/reader/chords_slurs.h"

#include "common/int16.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/reader/beam.h"
#include "converter/reader/input.h"
#include "converter/reader/symbols.h"
#include "converter/reader/syntax.h"

ChordSlurState chord_state;

namespace {

// Reads the digits at `s[i]` into a count that stops growing at the largest
// 16-bit value, so an overlong number is never taken for a small one.
int16_t read_count(const char* s, int& i) {
  int value = 0;
  while (s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    if (value > INT16_MAX) value = INT16_MAX;
    ++i;
  }
  return static_cast<int16_t>(value);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void reset_chords_slurs() {
  chord_state = ChordSlurState{};
}

bool count_tuplet_note(Note* n) {
  ChordSlurState& c = chord_state;
  if (c.tuplet_n_notes / 2 == c.tuplet_note_no) n->tuplet = syntax.env[IN_TUPLET];
  c.tuplet_note_no = wrap16(c.tuplet_note_no + 1);
  if (c.tuplet_note_no != c.tuplet_n_notes) return false;
  n->end += SLUR_MARK;
  syntax.env[IN_TUPLET] = 0;
  c.tuplet_note_no = 0;
  c.tuplet_n_notes = 0;
  return true;
}

void process_open_chord() {
  open_note();
  check_syntax(TOK_OPEN_CHORD);
  output_transpose();
  syntax.env[IN_CHORD] = 1;
  chord_state.chord_root = symbols.note;
  symbols.note->chord = -1;
}

void process_close_chord() {
  check_syntax(TOK_CLOSE_CHORD);
  Note* root = chord_state.chord_root;
  if (syntax.env[IN_CHORD] == 0 || root == nullptr) abc_error("not in chord");
  if (root->length == 0) abc_error("empty chord");
  if (root->chord <= 0) abc_error("empty chord");
  Note* last = symbols.note;
  if (root->chord == 1 && last != nullptr && last->length == root->length &&
      last->pitch == root->pitch) {
    root->start += UNISON_MARK;
    // The chord was counted in a tuplet through its first note already.
    int16_t tuplet = syntax.env[IN_TUPLET];
    syntax.env[IN_TUPLET] = 0;
    end_beam();
    syntax.env[IN_TUPLET] = tuplet;
  }
  output_transpose();
  syntax.env[IN_CHORD] = 0;
  chord_state.chord_root = nullptr;
}

void process_open_close_chord() {
  if (!settings.old_chords)
    abc_error("++ syntax obsolete; use [] or change settings file");
  if (syntax.env[IN_CHORD] != 0) {
    process_close_chord();
  } else {
    process_open_chord();
  }
}

void process_open_grace() {
  check_syntax(TOK_OPEN_GRACE);
  output_transpose();
  syntax.env[IN_GRACE] = 1;
}

void process_close_grace() {
  check_syntax(TOK_CLOSE_GRACE);
  if (syntax.env[IN_GRACE] == 0) abc_error("not in grace");
  output_transpose();
  const Note* start = beam_state.beam_start;
  if (start != nullptr && start->type == GRACE_NOTE) end_beam();
  syntax.env[IN_GRACE] = 0;
}

void process_open_slur() {
  open_note();
  check_syntax(TOK_OPEN_SLUR);
  output_transpose();
  symbols.note->start += SLUR_MARK;
}

void process_close_slur() {
  check_syntax(TOK_CLOSE_SLUR);
  output_transpose();
  // A closing sign with no note before it has nothing to end.
  if (symbols.note != nullptr) symbols.note->end += SLUR_MARK;
}

void process_open_close_slur() {
  if (!settings.old_slurs)
    abc_error("ss syntax obsolete; use () or change settings file");
  open_note();
  check_syntax(TOK_OPEN_SLUR);
  output_transpose();
  ChordSlurState& c = chord_state;
  if (c.in_old_slur) {
    symbols.note->end += SLUR_MARK;
    c.in_old_slur = 0;
  } else {
    symbols.note->start += SLUR_MARK;
    c.in_old_slur = 1;
  }
}

void process_tuplet(const char* s) {
  int16_t q = -1;
  int16_t r = -1;
  if (beam_state.n_notes != 0) end_beam();
  check_syntax(TOK_TUPLET);
  output_transpose();
  save_two_bars();
  open_note();
  int i = 0;
  int16_t p = read_count(s, i);
  if (s[i] == ':') {
    ++i;
    if (is_digit(s[i])) q = read_count(s, i);
  }
  if (s[i] == ':') {
    ++i;
    if (is_digit(s[i])) r = read_count(s, i);
  }
  if (i != syntax.token_length - 1) abc_error("in tuplet");
  if (q == -1) {
    switch (p) {
      case 2:
      case 4:
      case 8:
        q = 3;
        break;
      case 3:
      case 6:
        q = 2;
        break;
      case 5:
      case 7:
      case 9:
        q = meter_state.compound_time ? 3 : 2;
        break;
      default:
        abc_error("tuplet not recognised");
    }
  }
  if (r == -1) r = p;
  chord_state.tuplet_fraction = frac{q, p};
  syntax.env[IN_TUPLET] = p;
  chord_state.tuplet_n_notes = r;
  chord_state.tuplet_note_no = 0;
}
