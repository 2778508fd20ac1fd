// The voices of a tune after its first, read leniently for the TeX output
// and the transposed copy: each voice has a reader of its own, which takes
// the voice's lines in the order they come (in blocks, line by line or
// after "[V:id]" alike), their text transposed like the first voice's and
// their symbols kept in their voices of the tune.
#pragma once

#include <map>
#include <memory>

#include "converter/reader/tune_reader.h"

class OtherVoices {
 public:
  // Readers that start from the key and time base that `first` is reading
  // with when each voice is first met.
  explicit OtherVoices(const TuneReader& first) : first_(first) {}
  OtherVoices(const OtherVoices&) = delete;
  OtherVoices& operator=(const OtherVoices&) = delete;

  // The reader of `voice` (a voice of first's tune other than the melody),
  // made when the voice is first met; it goes on reading where the voice's
  // last line left it.
  TuneReader& reader_for(Voice& voice);

  // Ends every voice's reading at the tune's end: its last note completed
  // and its beam groups counted, as the first voice's are.
  void finish();

 private:
  // One voice's reader and the key and time base it reads with.
  struct VoiceReader {
    VoiceReader(const TuneReader& first, Voice& voice);
    CarriedMusic carried;
    TuneReader reader;
  };

  const TuneReader& first_;
  std::map<const Voice*, std::unique_ptr<VoiceReader>> readers_;
};
