#include "converter/reader/other_voices.h"

#include "converter/reader/symbols.h"

namespace {

ReaderSetup setup_for(const TuneReader& first, Tune& tune, CarriedMusic& carried) {
  return ReaderSetup{tune,
                     first.header,
                     first.input,
                     first.settings,
                     carried,
                     first.transposition,
                     first.transposed,
                     first.kind,
                     0};
}

}  // namespace

OtherVoices::OtherVoices(const TuneReader& first)
    : carried{first.key, first.meter}, reader(setup_for(first, tune, carried)) {
  // Symbol 0, the tune's start, as every tune has.
  new_symbol(reader, BAR);
  reader.bars.bar_start = &reader.current()->u.bar;
}
