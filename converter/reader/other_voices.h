// The voices of a tune after its first, read leniently for the transposed
// copy: one reader of their own takes the lines of every other voice in
// the order they come, their text transposed like the first voice's and
// their symbols kept in their voices of the tune.
#pragma once

#include "converter/reader/tune_reader.h"

class OtherVoices {
 public:
  // Starts from the key and time base that `first` is reading with, in
  // `voice` (a voice of first's tune other than the melody).
  OtherVoices(const TuneReader& first, Voice& voice);
  OtherVoices(const OtherVoices&) = delete;
  OtherVoices& operator=(const OtherVoices&) = delete;

  // The reader of the other voices, turned to `voice`: its symbols go there
  // from now on, while everything else it reads with carries on.
  TuneReader& reader_for(Voice& voice) {
    reader_.voice = &voice;
    return reader_;
  }

 private:
  CarriedMusic carried_;  // the key and time base of the other voices
  TuneReader reader_;
};
