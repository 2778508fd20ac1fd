#include "converter/reader/tune_reader.h"

#include "converter/reader/other_voices.h"

TuneReader::TuneReader(const ReaderSetup& setup)
    : tune(setup.tune),
      voice(&setup.tune.melody()),
      header(setup.header),
      input(setup.input),
      settings(setup.settings),
      key(setup.carried.key),
      meter(setup.carried.meter),
      transposition(setup.transposition),
      transposed(setup.transposed),
      kind(setup.kind),
      nbars_wanted(setup.nbars),
      transpose(setup.transposition.active() && setup.transposed != nullptr),
      nbars(setup.nbars) {}

TuneReader::~TuneReader() = default;
