// `new_symbol`, the one operation that appends a symbol to the tune being
// read and completes the note symbol before it.
#pragma once

#include <cstdint>

#include "converter/tune/symbol.h"

class TuneReader;

// Completes the open note symbol `r.note` (when there is one), then
// appends a new symbol of kind `type` (BAR, NOTE, FIELD or MISC) and makes
// it current; `r.note` becomes its Note for NOTE, else null. Completing may
// be the input error "note length will not divide by %d"; a 4001st symbol
// ends the run with "out of memory - increase MAX_N_BLOCKS".
void new_symbol(TuneReader& r, SymbolKind type);

// Completes the open note symbol as `new_symbol` would, without appending:
// for the last symbol of a tune. `r.note` is null afterwards.
void complete_last_note(TuneReader& r);

// At the end of a voice's music: the decorations still waiting for a note
// stay with the reader's voice, as its loose decorations.
void keep_loose_decorations(TuneReader& r);

// The note-opening rule of the elements that may stand before a note
// letter: a new NOTE symbol unless the open note symbol is still pitchless
// and its beam has not ended.
void open_note(TuneReader& r);

// While the tune is transposed: writes a pending transposed note, then the
// current element's text unchanged.
void output_transpose(TuneReader& r);
