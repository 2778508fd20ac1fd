#include "converter/tune/tune.h"

#include <new>

#include "common/error.h"

Symbol* SymbolList::append(int16_t type) {
  ++n_symbols_;
  if (n_symbols_ % SYMBOLS_PER_BLOCK == 0) {
    ++n_blocks_;
    if (n_blocks_ >= MAX_N_BLOCKS) {
      --n_blocks_;
      --n_symbols_;
      g_error("out of memory - increase MAX_N_BLOCKS");
    }
    block_[n_blocks_].reset(new (std::nothrow) Symbol[SYMBOLS_PER_BLOCK]());
    if (!block_[n_blocks_]) g_error("alloc failure in Symbol_array");
  }
  Symbol* sym = &block_[n_blocks_][n_symbols_ % SYMBOLS_PER_BLOCK];
  if (last_ != nullptr) {
    last_->next = sym;
    sym->prev = last_;
  }
  last_ = sym;
  sym->type = type;
  return sym;
}
