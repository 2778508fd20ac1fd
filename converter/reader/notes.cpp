#include "converter/reader/notes.h"

#include "common/int16.h"
#include "converter/music/key.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/reader/beam.h"
#include "converter/reader/chords_slurs.h"
#include "converter/reader/fields_marks.h"
#include "converter/reader/input.h"
#include "converter/reader/output.h"
#include "converter/reader/symbols.h"
#include "converter/reader/syntax.h"

NoteState note_state;

namespace {

// The open note symbol when it holds a note or rest, else null.
Note* pitched_note() {
  Note* n = symbols.note;
  return (n != nullptr && n->pitch != NO_PITCH) ? n : nullptr;
}

void capture_if_normal() {
  if (symbols.note != nullptr && symbols.note->type == NORMAL_NOTE) save_two_bars();
}

}  // namespace

void reset_notes() {
  note_state = NoteState{};
}

void process_note(int pitch) {
  open_note();
  check_syntax(TOK_NOTE);
  Note* n = symbols.note;
  if (output.transpose) {
    if (n->iaccidental != NO_ACCIDENTAL) transpose_accidental(pitch);
    trans_state.tnote = 1;
  }
  if (beam_state.n_notes == 0) beam_state.beam_start = n;
  beam_state.n_notes = wrap16(beam_state.n_notes + 1);
  n->pitch = static_cast<int16_t>(pitch);
  if (field_state.stave < key_state.bass && pitch != REST) {
    n->pitch = wrap16(n->pitch - 7);
    // The transposed text keeps the octave the note was written in.
    if (output.transpose) trans_state.toctave = 7;
    // Only a transposition moves a note this low; stored at 0 or below it
    // would read as no note or as a rest.
    if (n->pitch <= 0) abc_error("transposed note out of range");
  }
  int16_t* env = syntax.env;
  n->length = env[IN_GRACE] ? 1 : meter_state.dnl;
  if (env[IN_GRACE]) {
    n->type = GRACE_NOTE;
  } else {
    if (env[IN_TIE]) {
      n->end += TIE_MARK;
      env[IN_TIE] = 0;
    }
    if (env[IN_BROKEN]) {
      n->broken = note_state.broken;
      note_state.broken = frac{0, 0};
      env[IN_BROKEN] = 0;
    }
    if (env[IN_TUPLET] && chord_state.tuplet_note_no == 0) {
      n->start += SLUR_MARK;
      n->start += TUPLET_MARK;
    }
  }
  if (env[IN_CHORD] && chord_state.chord_root != nullptr) {
    Note* root = chord_state.chord_root;
    root->chord = wrap16(root->chord + 1);
    if (root->chord > 0) n->type = CHORD_NOTE;
  }
  if (n->type == NORMAL_NOTE) save_two_bars();
}

void process_accidental(int accidental) {
  open_note();
  check_syntax(TOK_ACCIDENTAL);
  const Note* root = chord_state.chord_root;
  if (!syntax.env[IN_GRACE] &&
      (!syntax.env[IN_CHORD] || root == nullptr || root->chord == 0)) {
    save_two_bars();
  }
  symbols.note->iaccidental = static_cast<int16_t>(accidental);
}

void process_octaver(int octaver) {
  check_syntax(TOK_OCTAVER);
  Note* n = symbols.note;
  if (n == nullptr || n->pitch <= 0) abc_error("octaver attached to non note");
  capture_if_normal();
  n->pitch = wrap16(n->pitch + octaver);
  if (n->pitch <= 0) abc_error("octaver puts note out of range");
}

void process_length(int length) {
  check_syntax(TOK_LENGTH);
  output_transpose();
  capture_if_normal();
  Note* n = pitched_note();
  if (n == nullptr) abc_error("length attached to non note");
  if (length > 99) abc_error("length too long");
  n->length = wrap16(n->length * length);
}

void process_divisor(int length) {
  check_syntax(TOK_DIVISOR);
  output_transpose();
  capture_if_normal();
  Note* n = pitched_note();
  if (n == nullptr) abc_error("divisor attached to non note");
  if (length == 0 || n->length % length != 0) {
    abc_error("note length will not divide by %d", length);
  }
  n->length = wrap16(n->length / length);
}

void process_broken(int power) {
  check_syntax(TOK_BROKEN);
  output_transpose();
  save_two_bars();
  Note* n = pitched_note();
  if (n == nullptr) abc_error("length attached to non note");
  int magnitude = power < 0 ? -power : power;
  // 2 to the power as a 16-bit number: 15 signs give -32768, 16 and more 0.
  int16_t d = magnitude >= 16 ? 0 : wrap16(1L << magnitude);
  frac& broken = note_state.broken;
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
  syntax.env[IN_BROKEN] = 1;
}
