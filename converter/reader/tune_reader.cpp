/*
 * Builds one tune's reader from references the run lends, with its own state starting fresh.
 */
#include "converter/reader/tune_reader.h"

#include "converter/reader/other_voices.h"

// Transposing needs both an active transposition and a copy to write to.
TuneReader::TuneReader(const ReaderSetup& setup)
    : kind(setup.kind),
      nbars_wanted(setup.nbars),
      voice(&setup.tune.melody()),
      transpose(setup.transposition.active() && setup.transposed != nullptr),
      nbars(setup.nbars),
      tune_(setup.tune),
      input_(setup.input),
      settings_(setup.settings),
      key_(setup.carried.key),
      meter_(setup.carried.meter),
      transposition_(setup.transposition),
      transposed_(setup.transposed),
      diagnostics_(setup.diagnostics) {
  syntax.lenient = setup.settings.lenient;
}

// Defaulted here, where OtherVoices is complete, because destroying the unique_ptr member needs
// its full type.
TuneReader::~TuneReader() = default;
