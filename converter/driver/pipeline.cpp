/*
 * Reads one selected tune: the header, then the body through a reader built from the source, then,
 * leniently, the fields the body held.
 */
#include "converter/driver/pipeline.h"

#include "converter/reader/scanner.h"

bool read_selected_tune(std::string& xline, const TuneSource& source, Tune& tune) {
  const HeaderSetup& h = source.header;
  read_header(xline, h, tune.header);
  TuneReader reader(ReaderSetup{tune, h.input, h.settings, source.carried, h.transposition,
                                h.transposed, h.kind, source.nbars, h.diagnostics});
  read_tune(reader);
  if (h.settings.lenient) take_later_fields(h, tune.header);
  // Either flag means the next tune's X: line was reached.
  return reader.ended_at_next_tune || tune.header.next_tune_follows;
}
