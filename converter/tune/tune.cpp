#include "converter/tune/tune.h"

#include <new>

#include "common/error.h"
#include "converter/tune/abc_text.h"


Symbol* SymbolList::append(SymbolKind type) {
  if (in_block_ + 1 == SYMBOLS_PER_BLOCK) {
    if (limited_ && n_blocks_ + 1 >= MAX_N_BLOCKS) {
      g_error("out of memory - increase MAX_N_BLOCKS");
    }
    const size_t k = static_cast<size_t>(n_blocks_ + 1);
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
}

Voice& Tune::voice(const std::string& id, const VoiceDefinition& definition) {
  for (Voice& v : voices) {
    if (v.id == id) return v;
  }
  if (spare_.empty()) {
    voices.emplace_back();
  } else {
    voices.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  Voice& v = voices.back();
  v.symbols.set_limited(limited_);
  v.id = id;
  v.definition = definition;
  v.symbols.append(BAR);
  return v;
}

void Tune::set_limited(bool limited) {
  limited_ = limited;
  for (Voice& v : voices) v.symbols.set_limited(limited);
}
