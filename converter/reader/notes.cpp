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

// Leniently read: the notes of the chord that a length, divisor or broken
// rhythm follows ("[ac]4", "[ac]/", "[ac]>b"), or null when none does.
std::vector<Note*>* closed_chord(TuneReader& r) {
  ChordSlurState& c = r.chords;
  return c.chord_closed && !c.chord_notes.empty() ? &c.chord_notes : nullptr;
}

// Sets every note of `notes` (a chord, or the note before a grace group) to
// `length(its length)`. The first was counted in the bar and the beam when
// the symbol after it began, when `counted`; it is counted again by the
// difference.
template <typename Length>
void relength(TuneReader& r, std::vector<Note*>& notes, bool counted, Length length) {
  Note* root = notes.front();
  const int16_t before = root->length;
  for (Note* n : notes) n->length = length(n->length);
  if (!counted) return;  // the root is counted when completed
  const int16_t delta = wrap16(root->length - before);
  ChordSlurState& c = r.chords;
  if (r.syntax.env[IN_TUPLET] == 0) r.beam.beam_length = wrap16(r.beam.beam_length + delta);
  if (r.bars.fbar_total.n >= 0) {
    r.bars.fbar_total =
        add_frac(r.bars.fbar_total, frac{wrap16(delta * c.tuplet_fraction.n), c.tuplet_fraction.d});
  }
}

}  // namespace

void note_element(TuneReader& r, const Element& e) {
  const int pitch = e.value;
  Note* n = r.note;
  r.chords.chord_closed = false;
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
    if (r.settings().lenient) r.chords.main_note = n;
    if (!r.pending_gchord.empty()) {
      // Names that waited after a sign that opened this note (lenient).
      n->gchord = n->has_gchord ? n->gchord + " " + r.pending_gchord : r.pending_gchord;
      n->has_gchord = true;
      r.pending_gchord.clear();
    }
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
    if (r.settings().lenient) {
      r.chords.chord_notes.push_back(n);
      // A broken rhythm before the chord ("a>[ce]") takes every note of it.
      if (n != root) n->broken = root->broken;
    }
    root->chord = wrap16(root->chord + 1);
    if (root->chord > 0) n->type = CHORD_NOTE;
  }
}

void invisible_rest_element(TuneReader& r, const Element& e) {
  note_element(r, e);
  r.note->invisible = true;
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
  if (std::vector<Note*>* chord = closed_chord(r)) {
    if (length > 99) abc_error("length too long");
    relength(r, *chord, chord->size() > 1, [length](int16_t l) { return wrap16(l * length); });
    return;
  }
  Note* n = pitched_note(r);
  if (n == nullptr) abc_error("length attached to non note");
  if (length > 99) abc_error("length too long");
  n->length = wrap16(n->length * length);
}

void divisor_element(TuneReader& r, const Element& e) {
  const int length = e.value;
  if (std::vector<Note*>* chord = closed_chord(r)) {
    for (const Note* n : *chord) {
      if (length == 0 || n->length % length != 0) {
        abc_error("note length will not divide by %d", length);
      }
    }
    relength(r, *chord, chord->size() > 1, [length](int16_t l) { return wrap16(l / length); });
    return;
  }
  Note* n = pitched_note(r);
  if (n == nullptr) abc_error("divisor attached to non note");
  if (length == 0 || n->length % length != 0) {
    abc_error("note length will not divide by %d", length);
  }
  n->length = wrap16(n->length / length);
}

void broken_element(TuneReader& r, const Element& e) {
  const int power = e.value;
  int magnitude = power < 0 ? -power : power;
  // 2 to the power as a 16-bit number: 15 signs give -32768, 16 and more 0.
  int16_t d = magnitude >= 16 ? 0 : wrap16(1L << magnitude);
  frac& broken = r.broken;
  broken.d = d;
  std::vector<Note*> before_grace;
  std::vector<Note*>* chord = closed_chord(r);
  if (chord == nullptr && r.settings().lenient && r.note != nullptr &&
      r.note->type == GRACE_NOTE && r.chords.main_note != nullptr) {
    before_grace.push_back(r.chords.main_note);
    chord = &before_grace;
  }
  if (chord != nullptr) {
    // Every note of the chord is dotted or shortened alike.
    const int16_t times = power > 0 ? wrap16(2 * d - 1) : int16_t{1};
    broken.n = power > 0 ? int16_t{1} : wrap16(2 * d - 1);
    for (const Note* n : *chord) {
      if (d == 0 || wrap16(n->length * times) % d != 0) {
        abc_error("note length will not divide by %d", d);
      }
    }
    relength(r, *chord, chord->size() > 1 || !before_grace.empty(),
             [times, d](int16_t l) { return wrap16(wrap16(l * times) / d); });
    r.syntax.env[IN_BROKEN] = 1;
    return;
  }
  Note* n = pitched_note(r);
  if (n == nullptr) abc_error("length attached to non note");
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
