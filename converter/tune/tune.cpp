#include "converter/tune/tune.h"

#include <new>

#include "common/error.h"

namespace {

// Puts every member of `s` back as a new Symbol has it, keeping the storage
// of its texts.
void renew(Symbol& s) {
  s.type = 0;
  Note& n = s.u.note;
  n.length = 0;
  n.type = NORMAL_NOTE;
  n.pitch = NO_PITCH;
  n.attributes.clear();
  n.has_gchord = false;
  n.gchord.clear();
  n.chord = 0;
  n.tuplet = 0;
  n.start.clear();
  n.end.clear();
  n.n_notes = 0;
  n.iaccidental = NO_ACCIDENTAL;
  n.broken = frac{};
  s.u.bar = Barline();
  s.u.field.string.clear();
  s.u.field.info1 = 0;
  s.u.field.info2 = 0;
  s.u.misc = Misc();
  s.newline = 0;
  s.justify = false;
  s.next = nullptr;
  s.prev = nullptr;
}

}  // namespace

Symbol* SymbolList::append(int16_t type) {
  ++n_symbols_;
  if (n_symbols_ % SYMBOLS_PER_BLOCK == 0) {
    ++n_blocks_;
    if (n_blocks_ >= MAX_N_BLOCKS) {
      --n_blocks_;
      --n_symbols_;
      g_error("out of memory - increase MAX_N_BLOCKS");
    }
    if (!block_[n_blocks_]) {
      block_[n_blocks_].reset(new (std::nothrow) Symbol[SYMBOLS_PER_BLOCK]());
      if (!block_[n_blocks_]) g_error("alloc failure in Symbol_array");
    }
  }
  Symbol* sym = &block_[n_blocks_][n_symbols_ % SYMBOLS_PER_BLOCK];
  // A symbol of an earlier tune is made new as it is handed out again,
  // while its memory is about to be written anyway.
  renew(*sym);
  if (last_ != nullptr) {
    last_->next = sym;
    sym->prev = last_;
  }
  last_ = sym;
  sym->type = type;
  return sym;
}

void SymbolList::clear() {
  // Symbols are made new as they are appended; symbol 0 also now, since
  // `first` shows it before anything is appended.
  if (n_symbols_ >= 0) renew(block_[0][0]);
  n_blocks_ = -1;
  n_symbols_ = -1;
  last_ = nullptr;
}

void Voice::clear() {
  id.clear();
  definition.clear();
  symbols.clear();
  staves = Staves();
  words.clear();
}

Tune::Tune() : voices(1) {}

void Tune::clear() {
  voices.resize(1);
  voices.front().clear();
  key_field = Field();
  meter_field = Field();
  tempo_field = Field();
}

Voice& Tune::voice(const std::string& id, const std::string& definition) {
  for (Voice& v : voices) {
    if (v.id == id) return v;
  }
  Voice& v = voices.emplace_back();
  v.id = id;
  v.definition = definition;
  v.symbols.append(BAR);
  return v;
}
