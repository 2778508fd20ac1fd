// Words under the notes: how a words line ("w:") shares its syllables out
// among the notes of the music line above it.
//
// A line of music offers slots: its notes that take a syllable (not rests,
// grace notes, the later notes of a chord, or notes a tie runs into) and
// its bar lines. The words line is read as the notation says:
//   blanks    end a syllable;
//   '-'       ends a syllable of a word, a hyphen printed after it; after a
//             blank or another '-' it stands for a note of its own, which the
//             hyphen runs under;
//   '_'       holds the syllable before over one more note (an extender);
//   '*'       leaves a note without a syllable;
//   '~'       joins two words under one note (printed as a blank);
//   '\-'      a hyphen printed as part of the syllable (any other
//             backslash begins a text escape such as "\~n", kept whole);
//   '|'       moves on to the first note after the next bar line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "converter/tune/symbol.h"

// What a note gets of a words line.
struct Syllable {
  bool operator==(const Syllable&) const = default;

  std::string text;     // printed under the note; empty for none
  bool hyphen = false;  // a hyphen runs from this note to the next syllable
  bool held = false;    // the syllable before is held over this note (extender)
};

// A syllable as one note of a voice gets it from one words line.
struct NoteWord {
  const Symbol* note;  // the note
  int16_t verse;       // the words line's place under its music: 1, 2, ...
  Syllable syllable;
  bool hold_ends;      // the syllable before is held up to this note and no further
  bool hyphen_at_end = false;  // the hyphen after the syllable ends its line of music
};

// A place of the music line that words line up with: a note that takes a
// syllable, or a bar line.
enum class WordSlot { kNote, kBar };

// The slots of the symbols from `first` up to, not including, `end` (null
// for the end of the list).
// With `notes`, the note of each note slot is added to it, in order.
std::vector<WordSlot> word_slots(const Symbol* first, const Symbol* end,
                                 std::vector<const Symbol*>* notes = nullptr);

// The syllables of the words line `words` (the text after "w:") for each
// note slot of `slots`, in order: as many as there are note slots, a note
// the words leave alone getting an empty Syllable. `overflow` tells whether
// the words had syllables left when the notes ran out (they are left out).
std::vector<Syllable> align_words(std::string_view words, const std::vector<WordSlot>& slots,
                                  bool& overflow);
