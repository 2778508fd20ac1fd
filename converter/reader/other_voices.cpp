#include "converter/reader/other_voices.h"

namespace {

ReaderSetup setup_for(const TuneReader& first, CarriedMusic& carried) {
  return ReaderSetup{first.tune(),         first.input(),
                     first.settings(),     carried,          first.transposition(),
                     first.transposed(),   first.kind,       0};
}

}  // namespace

OtherVoices::OtherVoices(const TuneReader& first, Voice& voice)
    : carried_{first.key(), first.meter()}, reader_(setup_for(first, carried_)) {
  // The voice's symbol 0, its start, is where this reader starts, as a
  // reader of a tune starts at its tune's.
  reader_.voice = &voice;
  reader_.last_made = voice.symbols.first();
  reader_.last_bar = &reader_.last_made->u.bar;
  reader_.bars.bar_start = reader_.last_bar;
}
