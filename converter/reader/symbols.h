// The symbol storage of one tune and `new_symbol`, the one operation that
// appends a symbol to the list and completes the note symbol before it.
//
// Symbols live in at most MAX_N_BLOCKS blocks of SYMBOLS_PER_BLOCK, each
// allocated when its first symbol is created and released at the end of the
// tune; the list links run through the blocks in creation order.
#pragma once

#include <cstdint>
#include <memory>

#include "converter/reader/symbol.h"

constexpr int MAX_N_BLOCKS = 10;
constexpr int SYMBOLS_PER_BLOCK = 400;

// The current tune's symbol list; emptied by `reset_symbols` at the start of
// every tune and released by `release_symbols` at its end.
struct SymbolStore {
  std::unique_ptr<Symbol[]> block[MAX_N_BLOCKS];  // the allocated blocks
  int16_t n_blocks = -1;  // index of the last allocated block, -1 before the first
  int16_t n_symbols =
      -1;  // number of the last created symbol; the count at the tune's end
  Symbol* current = nullptr;  // the symbol created last
  Note* note = nullptr;  // the Note of `current` while it is a NOTE symbol, else null
};

extern SymbolStore symbols;

// Releases every block and empties the list: no current symbol, no note.
void reset_symbols();

// The same as `reset_symbols`; named for the end of a tune.
void release_symbols();

// Completes the open note symbol `symbols.note` (when there is one), then
// appends a new symbol of kind `type` (BAR, NOTE, FIELD or MISC) after
// `current` and makes it current; `note` becomes its Note for NOTE, else
// null. Completing may end the run with "note length will not divide by %d";
// a 4001st symbol ends it with "out of memory - increase MAX_N_BLOCKS".
void new_symbol(int type);

// Completes the open note symbol as `new_symbol` would, without appending:
// for the last symbol of a tune. `note` is null afterwards.
void complete_last_note();

// The note-opening rule of the elements that may stand before a note
// letter: a new NOTE symbol unless the open note symbol is still pitchless
// and its beam has not ended.
void open_note();

// The first symbol of the list (symbol 0), or null before the first.
inline Symbol* first_symbol() {
  return symbols.block[0].get();
}
