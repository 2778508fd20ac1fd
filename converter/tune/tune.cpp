/*
 * Keeps each tune's symbols in blocks that outlive the tune: SymbolList::append hands out the next
 * slot and allocates a block only when no earlier tune left one, while clear rewinds the counters
 * without freeing anything. Tune::clear moves the voices after the first into spare_, and
 * add_voice takes them back. copy_from rebuilds a tune symbol by symbol, then points the voices'
 * stored symbol pointers at the copies.
 */
#include "converter/tune/tune.h"

#include <new>
#include <unordered_map>

#include "common/error.h"
#include "converter/tune/abc_text.h"


Symbol* SymbolList::append(SymbolKind type) {
  // The first append enters here too: in_block_ starts at the block's last index and n_blocks_ at
  // -1, so k is 0.
  if (in_block_ + 1 == SYMBOLS_PER_BLOCK) {
    // With 10 blocks of 400, the 4000th symbol ends up at block 9, index 399, and the 4001st asks
    // for block 10.
    if (limited_ && n_blocks_ + 1 >= MAX_N_BLOCKS) {
      g_error("out of memory - increase MAX_N_BLOCKS");
    }
    const size_t k = static_cast<size_t>(n_blocks_ + 1);
    // A block kept from a longer earlier tune is reused; only a block index not reached before is
    // allocated.
    if (k == blocks_.size()) {
      blocks_.emplace_back(new (std::nothrow) Symbol[SYMBOLS_PER_BLOCK]());
      if (!blocks_.back()) {
        blocks_.pop_back();
        g_error("alloc failure in Symbol_array");
      }
    }
    ++n_blocks_;
    block_in_use_ = blocks_[k].get();
    in_block_ = -1;
  }
  ++n_symbols_;
  ++in_block_;
  Symbol* sym = &block_in_use_[in_block_];
  // A symbol of an earlier tune is made new as it is handed out again,
  // while its memory is about to be written anyway.
  sym->renew(type);
  if (last_ != nullptr) {
    last_->next = sym;
    sym->prev = last_;
  }
  last_ = sym;
  return sym;
}

void SymbolList::clear() {
  // Symbols are made new as they are appended; symbol 0 also now, since
  // `first` shows it before anything is appended.
  if (n_symbols_ >= 0) blocks_[0][0].renew(NO_SYMBOL);
  // With in_block_ at the block's last index, the next append takes the block-change branch and
  // reuses block 0 from blocks_.
  n_blocks_ = -1;
  n_symbols_ = -1;
  in_block_ = SYMBOLS_PER_BLOCK - 1;
  block_in_use_ = nullptr;
  last_ = nullptr;
}

void Voice::clear() {
  id.clear();
  definition = VoiceDefinition();
  symbols.clear();
  staves = Staves();
  words.clear();
  loose_decorations.clear();
  note_words.clear();
  verses = 0;
  words_from = nullptr;
  verse = 0;
  entry_after = nullptr;
}

Tune::Tune() : voices(1) {}

void Tune::clear() {
  while (voices.size() > 1) {
    voices.back().clear();
    // The voice is cleared before it is kept, so a spare voice holds nothing of the old tune but
    // its blocks.
    spare_.push_back(std::move(voices.back()));
    voices.pop_back();
  }
  voices.front().clear();
  key_field = Field();
  meter_field = Field();
  tempo_field = Field();
  opening_bars.clear();
  body_length.reset();
  body_meter.reset();
  undrawn_decorations = false;
}

Voice& Tune::voice(const std::string& id, const VoiceDefinition& definition) {
  for (Voice& v : voices) {
    if (v.id == id) return v;
  }
  Voice& v = add_voice();
  v.id = id;
  v.definition = definition;
  // Only a newly added voice gets this bar; a voice found by id keeps its symbols and its first
  // definition.
  v.symbols.append(BAR);
  return v;
}

void Tune::set_limited(bool limited) {
  limited_ = limited;
  for (Voice& v : voices) v.symbols.set_limited(limited);
}

Voice& Tune::add_voice() {
  if (spare_.empty()) {
    voices.emplace_back();
  } else {
    voices.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  Voice& v = voices.back();
  // A spare voice still carries the limit of the tune it came from, so the limit is set again.
  v.symbols.set_limited(limited_);
  return v;
}

namespace {

// The copy in `at` of `s`, a symbol of the tune copied; null for null.
const Symbol* copy_of(const std::unordered_map<const Symbol*, const Symbol*>& at,
                      const Symbol* s) {
  if (s == nullptr) return nullptr;
  const auto found = at.find(s);
  return found != at.end() ? found->second : nullptr;
}

// Copies the symbols of `from` to the end of `to`, recording each copy in
// `at`.
void copy_symbols(const SymbolList& from, SymbolList& to,
                  std::unordered_map<const Symbol*, const Symbol*>& at) {
  for (const Symbol* s = from.first(); s != nullptr; s = s->next) {
    Symbol* c = to.append(s->type);
    c->u = s->u;
    c->newline = s->newline;
    c->justify = s->justify;
    at[s] = c;
  }
}

}  // namespace

void Tune::copy_from(const Tune& from) {
  clear();
  // This is set before any symbol is copied, so each list appended to keeps the bound that from
  // has.
  set_limited(from.limited_);
  header = from.header;
  key_field = from.key_field;
  meter_field = from.meter_field;
  tempo_field = from.tempo_field;
  opening_bars = from.opening_bars;
  body_length = from.body_length;
  body_meter = from.body_meter;
  undrawn_decorations = from.undrawn_decorations;
  // One map serves all voices, because entry_after points from another voice into the first
  // voice's symbols.
  std::unordered_map<const Symbol*, const Symbol*> at;
  for (size_t i = 0; i < from.voices.size(); ++i) {
    const Voice& src = from.voices[i];
    Voice& dst = i == 0 ? melody() : add_voice();
    dst.id = src.id;
    dst.definition = src.definition;
    dst.staves = src.staves;
    dst.words = src.words;
    dst.loose_decorations = src.loose_decorations;
    dst.note_words = src.note_words;
    dst.verses = src.verses;
    dst.verse = src.verse;
    copy_symbols(src.symbols, dst.symbols, at);
  }
  // Pointers are mapped only after every voice's symbols exist; clear left one voice and each
  // later voice was added, so the indexes match from.voices.
  for (size_t i = 0; i < voices.size(); ++i) {
    Voice& v = voices[i];
    const Voice& src = from.voices[i];
    for (NoteWord& nw : v.note_words) nw.note = copy_of(at, nw.note);
    v.words_from = copy_of(at, src.words_from);
    v.entry_after = copy_of(at, src.entry_after);
  }
}
