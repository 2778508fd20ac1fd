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

}  // namespace

void note_element(TuneReader& r, const Element& e) {
  const int pitch = e.value;
  Note* n = r.note;
  if (r.transpose) {
    if (n->iaccidental != NO_ACCIDENTAL) {
      transpose_accidental(*n, pitch, r.transposition().transpose);
    }
    r.tnote = true;
  }
  if (r.beam.n_notes == 0) r.beam.beam_start = n;
  r.beam.n_notes = wrap16(r.beam.n_notes + 1);
  n->pitch = static_cast<int16_t>(pitch);
  if (r.stave < r.key().staves.bass && pitch != REST) {
    n->pitch = wrap16(n->pitch - 7);
    // The transposed text keeps the octave the note was written in.
    if (r.transpose) r.toctave = 7;
    // Only a transposition moves a note this low; stored at 0 or below it
    // would read as no note or as a rest.
    if (n->pitch <= 0) abc_error("transposed note out of range");
  }
  int16_t* env = r.syntax.env;
  n->length = env[IN_GRACE] ? 1 : r.meter().dnl;
  if (env[IN_GRACE]) {
    n->type = GRACE_NOTE;
  } else {
    if (env[IN_TIE]) {
      n->end.add(TIE_MARK);
      env[IN_TIE] = 0;
    }
    if (env[IN_BROKEN]) {
      n->broken = r.broken;
      r.broken = frac{0, 0};
      env[IN_BROKEN] = 0;
    }
    if (env[IN_TUPLET] && r.chords.tuplet_note_no == 0) {
      n->start.add(SLUR_MARK);
      n->start.add(TUPLET_MARK);
    }
  }
  if (env[IN_CHORD] && r.chords.chord_root != nullptr) {
    Note* root = r.chords.chord_root;
    root->chord = wrap16(root->chord + 1);
    if (root->chord > 0) n->type = CHORD_NOTE;
  }
}

void accidental_element(TuneReader& r, const Element& e) {
  r.note->iaccidental = static_cast<int16_t>(e.value);
}

void octaver_element(TuneReader& r, const Element& e) {
  Note* n = r.note;
  if (n == nullptr || n->pitch <= 0) abc_error("octaver attached to non note");
  n->pitch = wrap16(n->pitch + e.value);
  if (n->pitch <= 0) abc_error("octaver puts note out of range");
}

void length_element(TuneReader& r, const Element& e) {
  const int length = e.value;
  Note* n = pitched_note(r);
  if (n == nullptr) abc_error("length attached to non note");
  if (length > 99) abc_error("length too long");
  n->length = wrap16(n->length * length);
}

void divisor_element(TuneReader& r, const Element& e) {
  const int length = e.value;
  Note* n = pitched_note(r);
  if (n == nullptr) abc_error("divisor attached to non note");
  if (length == 0 || n->length % length != 0) {
    abc_error("note length will not divide by %d", length);
  }
  n->length = wrap16(n->length / length);
}

void broken_element(TuneReader& r, const Element& e) {
  const int power = e.value;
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
