#include "converter/reader/symbols.h"

#include <new>

#include "common/error.h"
#include "common/int16.h"
#include "converter/music/key.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/reader/bars_lines.h"
#include "converter/reader/beam.h"
#include "converter/reader/chords_slurs.h"
#include "converter/reader/input.h"
#include "converter/reader/syntax.h"

SymbolStore symbols;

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
void count_normal_note(Note* n) {
  ChordSlurState& c = chord_state;
  BeamState& b = beam_state;
  if (syntax.env[IN_TUPLET] != 0) {
    // A pitchless symbol carries no note of the tuplet.
    if (n->pitch != NO_PITCH && count_tuplet_note(n)) end_beam();
  } else {
    b.beam_length = wrap16(b.beam_length + n->length);
    if (settings.autobeam && b.beam_length >= meter_state.max) end_beam();
  }
  frac share{wrap16(n->length * c.tuplet_fraction.n), c.tuplet_fraction.d};
  if (syntax.env[IN_TUPLET] == 0) c.tuplet_fraction = frac{1, 1};
  if (bar_state.fbar_total.n >= 0)
    add_frac(bar_state.fbar_total, share, &bar_state.fbar_total);
}

// Completes the open note symbol: its transposed text, key accidental,
// broken rhythm, and its count in the tuplet, the beam and the bar.
void complete_note() {
  Note* n = symbols.note;
  if (n == nullptr) return;
  if (n->pitch != NO_PITCH) {
    if (trans_state.tnote) transpose_note();
    if (n->pitch != REST && n->iaccidental == NO_ACCIDENTAL) {
      n->iaccidental = key_state.global_accidentals[((n->pitch % 7) + 7) % 7];
    }
  } else {
    n->n_notes = 1;
  }
  apply_broken(n);
  if (n->type == NORMAL_NOTE) count_normal_note(n);
}

}  // namespace

void reset_symbols() {
  for (auto& b : symbols.block) b.reset();
  symbols.n_blocks = -1;
  symbols.n_symbols = -1;
  symbols.current = nullptr;
  symbols.note = nullptr;
}

void release_symbols() {
  reset_symbols();
}

void new_symbol(int type) {
  complete_note();
  SymbolStore& s = symbols;
  ++s.n_symbols;
  if (s.n_symbols % SYMBOLS_PER_BLOCK == 0) {
    ++s.n_blocks;
    if (s.n_blocks >= MAX_N_BLOCKS) {
      --s.n_blocks;
      --s.n_symbols;
      g_error("out of memory - increase MAX_N_BLOCKS");
    }
    s.block[s.n_blocks].reset(new (std::nothrow) Symbol[SYMBOLS_PER_BLOCK]());
    if (!s.block[s.n_blocks]) g_error("alloc failure in Symbol_array");
  }
  Symbol* sym = &s.block[s.n_blocks][s.n_symbols % SYMBOLS_PER_BLOCK];
  if (s.current != nullptr) {
    s.current->next = sym;
    sym->prev = s.current;
  }
  s.current = sym;
  sym->type = static_cast<int16_t>(type);
  s.note = (type == NOTE) ? &sym->u.note : nullptr;
}

void complete_last_note() {
  complete_note();
  symbols.note = nullptr;
}

void open_note() {
  Note* n = symbols.note;
  if (n == nullptr || n->pitch != NO_PITCH ||
      n->end.find(BEAM_END_MARK) != std::string::npos) {
    new_symbol(NOTE);
  }
}
