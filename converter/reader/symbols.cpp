#include "converter/reader/symbols.h"

#include "common/int16.h"
#include "converter/reader/tune_reader.h"

namespace {

// Applies the broken-rhythm factor still waiting on the note.
void apply_broken(Note* n) {
  if (n->broken.n == 0) return;
  int16_t product = wrap16(n->length * n->broken.n);
  if (n->broken.d == 0 || product % n->broken.d != 0) {
    abc_error("note length will not divide by %d", n->broken.d);
  }
  n->length = wrap16(product / n->broken.d);
  n->broken = frac{0, 0};
}

// Counts an ordinary note in the open tuplet, the beam and the bar.
void count_normal_note(TuneReader& r, Note* n) {
  ChordSlurState& c = r.chords;
  BeamState& b = r.beam;
  if (r.syntax.env[IN_TUPLET] != 0) {
    // A pitchless symbol carries no note of the tuplet.
    if (n->pitch != NO_PITCH && count_tuplet_note(r, n)) end_beam(r);
  } else {
    b.beam_length = wrap16(b.beam_length + n->length);
    if (r.settings().autobeam && b.beam_length >= r.meter().max) end_beam(r);
  }
  frac share{wrap16(n->length * c.tuplet_fraction.n), c.tuplet_fraction.d};
  if (r.syntax.env[IN_TUPLET] == 0) c.tuplet_fraction = frac{1, 1};
  if (r.bars.fbar_total.n >= 0) r.bars.fbar_total = add_frac(r.bars.fbar_total, share);
}

// Writes the pending transposed note, when one waits.
void write_pending_note(TuneReader& r) {
  const int toctave = r.toctave;
  r.tnote = false;
  r.toctave = 0;
  TransposedText* out = r.trans_out();
  if (r.note != nullptr && out != nullptr) write_transposed_note(*r.note, toctave, *out);
}

// Completes the open note symbol: its transposed text, key accidental,
// broken rhythm, and its count in the tuplet, the beam and the bar.
void complete_note(TuneReader& r) {
  Note* n = r.note;
  if (n == nullptr) return;
  if (n->pitch != NO_PITCH) {
    if (r.tnote) write_pending_note(r);
    if (n->pitch != REST && n->iaccidental == NO_ACCIDENTAL) {
      n->iaccidental = r.key().global_accidentals[((n->pitch % 7) + 7) % 7];
    }
  } else {
    n->n_notes = 1;
  }
  apply_broken(n);
  if (n->type == NORMAL_NOTE) count_normal_note(r, n);
}

// Gives the open note what waited for it (see `new_symbol`). Apart from
// the path every symbol takes, which only tests whether anything waits.
[[gnu::noinline]] void attach_pending(TuneReader& r) {
  if (!r.pending_gchord.empty()) {
    r.note->has_gchord = true;
    r.note->gchord = std::move(r.pending_gchord);
    r.pending_gchord.clear();
  }
  if (!r.pending_annotations.empty()) {
    r.note->annotations = std::move(r.pending_annotations);
    r.pending_annotations.clear();
  }
  if (!r.pending_decorations.empty()) {
    for (Decoration& d : r.pending_decorations) r.note->decorations.push_back(std::move(d));
    r.pending_decorations.clear();
  }
  r.pending = false;
}

}  // namespace

void new_symbol(TuneReader& r, SymbolKind type) {
  complete_note(r);
  Symbol* sym = r.voice->symbols.append(type);
  r.last_made = sym;
  if (type == BAR) r.last_bar = &sym->u.bar;
  r.note = (type == NOTE) ? &sym->u.note : nullptr;
  // Chord names, annotations and decorations met before blanks, a tuplet
  // or a line end belong to the next note that is not a grace note.
  if (r.note != nullptr && r.pending && r.syntax.env[IN_GRACE] == 0) attach_pending(r);
}

void complete_last_note(TuneReader& r) {
  complete_note(r);
  r.note = nullptr;
}

void keep_loose_decorations(TuneReader& r) {
  for (Decoration& d : r.pending_decorations) r.voice->loose_decorations.push_back(std::move(d));
  r.pending_decorations.clear();
}

void open_note(TuneReader& r) {
  Note* n = r.note;
  if (n == nullptr || n->pitch != NO_PITCH ||
      n->end.has(BEAM_END_MARK)) {
    new_symbol(r, NOTE);
  }
}

void output_transpose(TuneReader& r) {
  if (r.trans_out() == nullptr) return;
  if (r.note != nullptr && r.tnote) write_pending_note(r);
  if (r.syntax.token_ptr != nullptr && r.syntax.token_length > 0) {
    r.trans_out()->write(std::string_view(r.syntax.token_ptr,
                                          static_cast<size_t>(r.syntax.token_length)));
  }
}
