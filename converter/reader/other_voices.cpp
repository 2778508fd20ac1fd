/*
 * Gives each later voice its own reader, which shares the first reader's tune, input, settings and
 * transposition but carries its own key and meter. Readers are kept per voice, so a voice's later
 * lines resume where its last one stopped; finish closes each voice the way the first voice is
 * closed.
 */
#include "converter/reader/other_voices.h"

#include "converter/reader/beam.h"
#include "converter/reader/symbols.h"

namespace {

ReaderSetup setup_for(const TuneReader& first, CarriedMusic& carried) {
  return ReaderSetup{first.tune(),         first.input(),
                     first.settings(),     carried,          first.transposition(),
                     first.transposed(),   first.kind,       0,
                     first.diagnostics()};
}

}  // namespace

// carried is declared before reader, so it is built first and the setup can bind reader to it.
OtherVoices::VoiceReader::VoiceReader(const TuneReader& first, Voice& voice)
    : carried{first.key(), first.meter()}, reader(setup_for(first, carried)) {
  // The voice's symbol 0, its start, is where this reader starts, as a
  // reader of a tune starts at its tune's.
  reader.voice = &voice;
  reader.last_made = voice.symbols.first();
  reader.last_bar = &reader.last_made->u.bar;
  reader.bars.bar_start = reader.last_bar;
}

TuneReader& OtherVoices::reader_for(Voice& voice) {
  std::unique_ptr<VoiceReader>& one = readers_[&voice];
  if (!one) one = std::make_unique<VoiceReader>(first_, voice);
  return one->reader;
}

void OtherVoices::finish() {
  for (auto& [voice, one] : readers_) {
    TuneReader& r = one->reader;
    end_beam(r);
    complete_last_note(r);
    Voice& v = *r.voice;
    keep_loose_decorations(r);
    process_beams(v.symbols.size(), v.symbols.first());
  }
}
