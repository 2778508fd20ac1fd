// Words under the notes in the TeX output (lenient reading): the syllables
// that a voice's words lines give its notes, written with the notes that
// carry them, at a level below the stave clear of its notes and chord names.
#pragma once

#include <unordered_map>
#include <vector>

#include "converter/music/key.h"
#include "converter/tex/writer.h"
#include "converter/tune/tune.h"

// Makes the syllables of `voice` ready to be written with its notes, and
// writes "\abcwords{instrument}{level}{verses}": the level (in steps of
// the stave, 0 its lowest line) that the first verse stands at, below
// every note and chord name of the voice as `clef` and the voice's clef
// changes place them, and how many verses there are. `instrument`
// numbers the voice's stave, 1 the lowest. Nothing for a voice without
// words. A note's syllables come verse by verse, as the voice's words
// lines gave them (one stretch of music takes its verses in turn). The
// syllables are forgotten when the tune ends.
// With `copies`, the syllables go to the copies of the voice's notes that
// it names (see merge_voices).
// `below`: voices that share the staff with stems down, whose stems the
// words keep clear of too.
void start_words(TexWriter& w, const Voice& voice, int instrument, const StaffClef& clef,
                 const std::unordered_map<const Symbol*, const Symbol*>* copies = nullptr,
                 const std::vector<const Voice*>& below = {});

// The level below the stave that the words of `voice` stand at (see
// `start_words`); `chords_below`: chord names are set below the stave;
// `stems_down`: every note's stem points down.
int words_level(const Voice& voice, StaffClef clef, bool chords_below, bool stems_down = false);

// Writes "\abcroom{verse}{text}" for each syllable that `note` carries,
// verse by verse: each moves the note right where its syllable needs room.
void make_room_for_words(TexWriter& w, const Note& note);

// Writes the syllables that `note` carries, verse by verse, once it stands
// where it will:
// "\abcsyl{verse}{text}", then "\abchyphen{verse}" where a hyphen runs on
// to the next syllable ("\abcendhyphen{verse}" where that is on a later
// line), and "\abcheld{verse}" on the last note that a syllable is held
// over.
void draw_words(TexWriter& w, const Note& note);
