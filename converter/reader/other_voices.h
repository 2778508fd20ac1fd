// The voices of a tune after its first, read leniently for the transposed
// copy: one reader of their own takes the lines of every other voice in
// the order they come, their text transposed like the first voice's and
// their symbols kept in their voices of the tune.
#pragma once

#include "converter/reader/tune_reader.h"

struct OtherVoices {
  // Starts from the key and time base that `first` is reading with, in
  // `voice` (a voice of first's tune other than the melody).
  OtherVoices(const TuneReader& first, Voice& voice);

  CarriedMusic carried;
  TuneReader reader;
};

// Turns the reader of the other voices to `voice`: its symbols go there
// from now on, while everything else it reads with carries on.
void switch_voice(OtherVoices& others, Voice& voice);
