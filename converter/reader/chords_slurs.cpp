/*
 * Handles the opening and closing signs of chords, grace groups, slurs and tuplets by setting the
 * reader's syntax environment and its chord and tuplet state, and by adding start and end marks to
 * the open note. A tuplet sign sets how many notes the tuplet covers. Each later note is passed to
 * `count_tuplet_note`, in the code shown through `end_beam`, and the note that reaches that count
 * closes the tuplet.
 */
#include "converter/reader/chords_slurs.h"

#include "common/int16.h"
#include "converter/reader/symbols.h"
#include "converter/reader/tune_reader.h"


bool count_tuplet_note(TuneReader& r, Note* n) {
  ChordSlurState& c = r.chords;
  // The middle note is the one counted when half the total, rounded down, has gone before it: with
  // 3 notes, the second one takes the number.
  if (c.tuplet_n_notes / 2 == c.tuplet_note_no) n->tuplet = r.syntax.env[IN_TUPLET];
  c.tuplet_note_no = wrap16(c.tuplet_note_no + 1);
  if (c.tuplet_note_no != c.tuplet_n_notes) return false;
  n->end.add(SLUR_MARK);
  r.syntax.env[IN_TUPLET] = 0;
  c.tuplet_note_no = 0;
  c.tuplet_n_notes = 0;
  return true;
}

void open_chord_element(TuneReader& r, const Element&) {
  r.chords.chord_notes.clear();
  r.chords.chord_closed = false;
  r.syntax.env[IN_CHORD] = 1;
  r.chords.chord_root = r.note;
  r.note->chord = -1;
}

void close_chord_element(TuneReader& r, const Element&) {
  Note* root = r.chords.chord_root;
  if (r.syntax.env[IN_CHORD] == 0 || root == nullptr) abc_error("not in chord");
  if (root->length == 0) abc_error("empty chord");
  if (root->chord <= 0) abc_error("empty chord");
  Note* last = r.note;
  if (root->chord == 1 && last != nullptr && last->length == root->length &&
      last->pitch == root->pitch) {
    root->start.add(UNISON_MARK);
    // The chord was counted in a tuplet through its first note already.
    int16_t tuplet = r.syntax.env[IN_TUPLET];
    r.syntax.env[IN_TUPLET] = 0;
    end_beam(r);
    r.syntax.env[IN_TUPLET] = tuplet;
  }
  r.syntax.env[IN_CHORD] = 0;
  r.chords.chord_root = nullptr;
  r.chords.chord_closed = r.settings().lenient;
}

void open_grace_element(TuneReader& r, const Element&) {
  r.syntax.env[IN_GRACE] = 1;
}

void close_grace_element(TuneReader& r, const Element&) {
  if (r.syntax.env[IN_GRACE] == 0) abc_error("not in grace");
  const Note* start = r.beam.beam_start;
  if (start != nullptr && start->type == GRACE_NOTE) end_beam(r);
  r.syntax.env[IN_GRACE] = 0;
}

void open_slur_element(TuneReader& r, const Element&) {
  r.note->start.add(SLUR_MARK);
}

void close_slur_element(TuneReader& r, const Element&) {
  // A closing sign with no note before it has nothing to end.
  if (r.note != nullptr) r.note->end.add(SLUR_MARK);
}

void old_slur_element(TuneReader& r, const Element&) {
  ChordSlurState& c = r.chords;
  if (c.in_old_slur) {
    r.note->end.add(SLUR_MARK);
    c.in_old_slur = false;
  } else {
    r.note->start.add(SLUR_MARK);
    c.in_old_slur = true;
  }
}

void tuplet_element(TuneReader& r, const Element& e) {
  int16_t q = -1;
  int16_t r_notes = -1;
  const char* s = e.text + 1;
  int16_t p = scan_count(s);
  if (*s == ':') {
    ++s;
    if (is_digit(*s)) q = scan_count(s);
  }
  if (*s == ':') {
    ++s;
    if (is_digit(*s)) r_notes = scan_count(s);
  }
  if (s != e.text + e.length) abc_error("in tuplet");
  // Without q, the default depends on p: "(3" gives q = 2, r = 3 and a fraction of 2/3, three
  // notes in the time of two; 5, 7 and 9 take q = 3 in compound time.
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
        q = r.meter().compound_time ? 3 : 2;
        break;
      default:
        abc_error("tuplet not recognised");
    }
  }
  if (r_notes == -1) r_notes = p;
  r.chords.tuplet_fraction = frac{q, p};
  r.syntax.env[IN_TUPLET] = p;
  r.chords.tuplet_n_notes = r_notes;
  r.chords.tuplet_note_no = 0;
}
