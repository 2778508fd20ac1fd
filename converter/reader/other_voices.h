// The voices of a tune after its first, read leniently for the transposed
// copy alone: their notes go into a tune of their own, which is dropped,
// while their text is transposed like the first voice's.
#pragma once

#include "converter/reader/tune_reader.h"

struct OtherVoices {
  // Starts from the key and time base that `first` is reading with.
  explicit OtherVoices(const TuneReader& first);

  Tune tune;
  CarriedMusic carried;
  TuneReader reader;
};
