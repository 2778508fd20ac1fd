// The tune model: a tune's voices, each a symbol list with its staves and
// words, and the key, meter and tempo its header gave.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "converter/tune/header.h"
#include "converter/tune/symbol.h"
#include "converter/tune/voice_definition.h"
#include "converter/tune/words.h"

constexpr int MAX_N_BLOCKS = 10;
constexpr int SYMBOLS_PER_BLOCK = 400;

// The symbols of one tune, in blocks of SYMBOLS_PER_BLOCK: at most
// MAX_N_BLOCKS of them while the list is limited (the strict reading's
// bound), as many as needed once it is not. A block is allocated when its
// first symbol is first made, so a symbol never moves: the list links and
// the pointers that the reader keeps into it stay valid until the list is
// cleared. Cleared, the list keeps its blocks for the next tune.
class SymbolList {
 public:
  SymbolList() = default;
  SymbolList(SymbolList&&) = default;
  SymbolList& operator=(SymbolList&&) = default;
  SymbolList(const SymbolList&) = delete;
  SymbolList& operator=(const SymbolList&) = delete;

  // Appends a symbol of kind `type` after the last one and returns it. In a
  // limited list the 4001st ends the run with "out of memory - increase
  // MAX_N_BLOCKS".
  Symbol* append(SymbolKind type);

  // Empties the list; a symbol made before is as new when it is appended
  // again.
  void clear();

  // Whether the list holds at most MAX_N_BLOCKS blocks (the default).
  void set_limited(bool limited) { limited_ = limited; }

  Symbol* first() const { return blocks_.empty() ? nullptr : blocks_[0].get(); }  // symbol 0, or null
  Symbol* last() const { return last_; }          // the symbol made last, or null
  int size() const { return n_symbols_ + 1; }     // symbols made
  int n_blocks() const { return n_blocks_ + 1; }  // blocks in use
  // The block `k` (0 to n_blocks() - 1).
  Symbol* block(int k) const { return blocks_[static_cast<size_t>(k)].get(); }

 private:
  // The blocks allocated, in use or kept from a longer tune before.
  std::vector<std::unique_ptr<Symbol[]>> blocks_;
  int n_blocks_ = -1;   // index of the last block in use
  int n_symbols_ = -1;  // number of the last made symbol
  int in_block_ = SYMBOLS_PER_BLOCK - 1;  // index of the last made symbol in its block
  Symbol* block_in_use_ = nullptr;       // the block of the last made symbol
  Symbol* last_ = nullptr;
  bool limited_ = true;
};

// Number of staves of each clef, as a key field declares them.
struct Staves {
  int16_t bass = 0;    // bass staves (0 to 9)
  int16_t treble = 0;  // treble staves (0 to 9)
  int total() const { return bass + treble; }
};

// One voice of a tune: the melody, or a part named by a "V:" line.
struct Voice {
  Voice() = default;
  Voice(Voice&&) = default;
  Voice& operator=(Voice&&) = default;

  // Empties the voice for the next tune, keeping its symbols' storage.
  void clear();

  std::string id;              // the name after "V:"; empty for a tune without voices
  VoiceDefinition definition;  // what the voice's first "V:" line says of it
  SymbolList symbols;      // symbol 0 is the bar line that stands for the start
  Staves staves;           // the staves the voice is written on
  std::vector<std::string> words;  // its words lines ("w:"), as written
  // Lenient: decorations after the voice's last note, which no note
  // carries.
  std::vector<Decoration> loose_decorations;

  // Lenient: what the notes get of the words lines, in the order the lines
  // came, each line's notes in order.
  std::vector<NoteWord> note_words;
  int16_t verses = 0;  // the most words lines under one stretch of music
  // Where the music not yet given words begins: after this symbol (null:
  // after the head).
  const Symbol* words_from = nullptr;
  int16_t verse = 0;  // words lines read since the voice's last line of music
  // Lenient: where this voice may begin, when it enters late: after this
  // symbol of the first voice, the last before the first voice's line that
  // this voice's first line came after (null: from the start).
  const Symbol* entry_after = nullptr;
};

// A tune as the reader leaves it for the writers: its header, its voices,
// the first of which is the melody that is typeset, and the key, meter and
// tempo its header gave.
struct Tune {
  Tune();

  // Empties the tune's voices and fields for the next one, keeping the
  // first voice's storage; the header is left to whoever reads the tune.
  void clear();

  // The first voice: the melody.
  Voice& melody() { return voices.front(); }
  const Voice& melody() const { return voices.front(); }
  // The voice named `id` (the first voice when it has that name), added with
  // its first line's `definition` and a symbol 0 of its own when the tune
  // has none of that name yet. References to voices stay valid as voices
  // are added.
  Voice& voice(const std::string& id, const VoiceDefinition& definition);
  // Whether each voice holds at most MAX_N_BLOCKS blocks of symbols (the
  // strict reading's bound): for the voices there are and those added.
  void set_limited(bool limited);
  // Makes this tune a copy of `from` (which must be another tune), whose
  // symbols, words and entries point into this tune's own symbols. Its
  // storage is kept as `clear` keeps it.
  void copy_from(const Tune& from);

  TuneHeader header;         // as the driver read it; given anew for each tune
  std::deque<Voice> voices;  // at least one; the first is the melody
  Field key_field;           // "K:" and the header's key, interpreted
  Field meter_field;         // "M:" and the header's meter, interpreted
  Field tempo_field;         // "Q:" and the header's tempo, or empty without one
  // What the index takes of the body, read while the opening bars are
  // captured (-i): the bars in the mode asked (empty for none), and the
  // body's L: and M: texts met meanwhile.
  std::string opening_bars;
  std::optional<std::string> body_length;
  std::optional<std::string> body_meter;
  // Lenient: a decoration that no mark draws was read (so that a writer
  // looks for them only in a tune that has some).
  bool undrawn_decorations = false;

 private:
  // A voice after the first, empty, its storage taken from `spare_` when
  // there is some.
  Voice& add_voice();

  // Voices of earlier tunes, emptied, whose symbols' storage the next
  // voices take.
  std::vector<Voice> spare_;
  bool limited_ = true;  // the voices' symbol lists are limited
};
