// A tune as the reader leaves it for the writers: its symbol list, the key,
// meter and tempo its header gave, and the staves its last key declared.
#pragma once

#include <cstdint>
#include <memory>

#include "converter/tune/symbol.h"

constexpr int MAX_N_BLOCKS = 10;
constexpr int SYMBOLS_PER_BLOCK = 400;

// The symbols of one tune, in at most MAX_N_BLOCKS blocks of
// SYMBOLS_PER_BLOCK. A block is allocated when its first symbol is first
// made, so a symbol never moves: the list links and the pointers that the
// reader keeps into it stay valid until the list is cleared. Cleared, the
// list keeps its blocks for the next tune.
class SymbolList {
 public:
  SymbolList() = default;
  SymbolList(SymbolList&&) = default;
  SymbolList& operator=(SymbolList&&) = default;
  SymbolList(const SymbolList&) = delete;
  SymbolList& operator=(const SymbolList&) = delete;

  // Appends a symbol of kind `type` after the last one and returns it. The
  // 4001st ends the run with "out of memory - increase MAX_N_BLOCKS".
  Symbol* append(int16_t type);

  // Empties the list; a symbol made before is as new when it is appended
  // again.
  void clear();

  Symbol* first() const { return block_[0].get(); }  // symbol 0, or null
  Symbol* last() const { return last_; }             // the symbol made last, or null
  int size() const { return n_symbols_ + 1; }        // symbols made
  int n_blocks() const { return n_blocks_ + 1; }     // blocks allocated
  // The block `k` (0 to n_blocks() - 1).
  Symbol* block(int k) const { return block_[k].get(); }

 private:
  std::unique_ptr<Symbol[]> block_[MAX_N_BLOCKS];
  int16_t n_blocks_ = -1;   // index of the last allocated block
  int16_t n_symbols_ = -1;  // number of the last made symbol
  Symbol* last_ = nullptr;
};

// Number of staves of each clef, as a key field declares them.
struct Staves {
  int16_t bass = 0;    // bass staves (0 to 9)
  int16_t treble = 0;  // treble staves (0 to 9)
  int total() const { return bass + treble; }
};

struct Tune {
  // Empties the tune for the next one, keeping the symbols' storage.
  void clear();

  SymbolList symbols;  // symbol 0 is the bar line that stands for the tune's start
  Field key_field;     // "K:" and the header's key, interpreted
  Field meter_field;   // "M:" and the header's meter, interpreted
  Field tempo_field;   // "Q:" and the header's tempo, or empty without one
  Staves staves;       // as the tune's last key field left them
};
