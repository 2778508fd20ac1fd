#include "converter/reader/notes.h"

#include "common/int16.h"
#include "converter/reader/symbols.h"
#include "converter/reader/tune_reader.h"

namespace {

// The open note symbol when it holds a note or rest, else null.
Note* pitched_note(const TuneReader& r) {
  Note* n = r.note;
  return (n != nullptr && n->pitch != NO_PITCH) ? n : nullptr;
}

void capture_if_normal(TuneReader& r) {
  if (r.note != nullptr && r.note->type == NORMAL_NOTE) save_two_bars(r);
}

}  // namespace

void process_note(TuneReader& r, int pitch) {
  open_note(r);
  check_syntax(r.syntax, TOK_NOTE);
  Note* n = r.note;
  if (r.transpose) {
    if (n->iaccidental != NO_ACCIDENTAL) {
      transpose_accidental(*n, pitch, r.transposition.transpose);
    }
    r.tnote = true;
  }
  if (r.beam.n_notes == 0) r.beam.beam_start = n;
  r.beam.n_notes = wrap16(r.beam.n_notes + 1);
  n->pitch = static_cast<int16_t>(pitch);
  if (r.stave < r.key.staves.bass && pitch != REST) {
    n->pitch = wrap16(n->pitch - 7);
    // The transposed text keeps the octave the note was written in.
    if (r.transpose) r.toctave = 7;
    // Only a transposition moves a note this low; stored at 0 or below it
    // would read as no note or as a rest.
    if (n->pitch <= 0) abc_error("transposed note out of range");
  }
  int16_t* env = r.syntax.env;
  n->length = env[IN_GRACE] ? 1 : r.meter.dnl;
  if (env[IN_GRACE]) {
    n->type = GRACE_NOTE;
  } else {
    if (env[IN_TIE]) {
      n->end += TIE_MARK;
      env[IN_TIE] = 0;
    }
    if (env[IN_BROKEN]) {
      n->broken = r.broken;
      r.broken = frac{0, 0};
      env[IN_BROKEN] = 0;
    }
    if (env[IN_TUPLET] && r.chords.tuplet_note_no == 0) {
      n->start += SLUR_MARK;
      n->start += TUPLET_MARK;
    }
  }
  if (env[IN_CHORD] && r.chords.chord_root != nullptr) {
    Note* root = r.chords.chord_root;
    root->chord = wrap16(root->chord + 1);
    if (root->chord > 0) n->type = CHORD_NOTE;
  }
  if (n->type == NORMAL_NOTE) save_two_bars(r);
}

void process_accidental(TuneReader& r, int accidental) {
  open_note(r);
  check_syntax(r.syntax, TOK_ACCIDENTAL);
  const Note* root = r.chords.chord_root;
  if (!r.syntax.env[IN_GRACE] &&
      (!r.syntax.env[IN_CHORD] || root == nullptr || root->chord == 0)) {
    save_two_bars(r);
  }
  r.note->iaccidental = static_cast<int16_t>(accidental);
}

void process_octaver(TuneReader& r, int octaver) {
  check_syntax(r.syntax, TOK_OCTAVER);
  Note* n = r.note;
  if (n == nullptr || n->pitch <= 0) abc_error("octaver attached to non note");
  capture_if_normal(r);
  n->pitch = wrap16(n->pitch + octaver);
  if (n->pitch <= 0) abc_error("octaver puts note out of range");
}

void process_length(TuneReader& r, int length) {
  check_syntax(r.syntax, TOK_LENGTH);
  output_transpose(r);
  capture_if_normal(r);
  Note* n = pitched_note(r);
  if (n == nullptr) abc_error("length attached to non note");
  if (length > 99) abc_error("length too long");
  n->length = wrap16(n->length * length);
}

void process_divisor(TuneReader& r, int length) {
  check_syntax(r.syntax, TOK_DIVISOR);
  output_transpose(r);
  capture_if_normal(r);
  Note* n = pitched_note(r);
  if (n == nullptr) abc_error("divisor attached to non note");
  if (length == 0 || n->length % length != 0) {
    abc_error("note length will not divide by %d", length);
  }
  n->length = wrap16(n->length / length);
}

void process_broken(TuneReader& r, int power) {
  check_syntax(r.syntax, TOK_BROKEN);
  output_transpose(r);
  save_two_bars(r);
  Note* n = pitched_note(r);
  if (n == nullptr) abc_error("length attached to non note");
  int magnitude = power < 0 ? -power : power;
  // 2 to the power as a 16-bit number: 15 signs give -32768, 16 and more 0.
  int16_t d = magnitude >= 16 ? 0 : wrap16(1L << magnitude);
  frac& broken = r.broken;
  broken.d = d;
  if (power > 0) {
    n->length = wrap16(n->length * wrap16(2 * d - 1));
    broken.n = 1;
  } else {
    broken.n = wrap16(2 * d - 1);
  }
  if (broken.d == 0 || n->length % broken.d != 0)
    abc_error("note length will not divide by %d", broken.d);
  n->length = wrap16(n->length / broken.d);
  r.syntax.env[IN_BROKEN] = 1;
}
