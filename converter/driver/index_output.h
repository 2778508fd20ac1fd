// The index records that the converter writes with option -i.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/index_io.h"
#include "common/record.h"
#include "common/text_sink.h"
#include "converter/music/meter.h"
#include "converter/tune/header.h"
#include "converter/tune/settings.h"

// Which opening bars the index format asks for (0 to 4), from the flags after
// its first unescaped '|'.
int16_t bars_wanted(const std::string& format);

// Makes `record` the index record of a tune: the fields of its header, with
// the length and meter that fields of its body set while its opening bars
// were captured (none when none did), and its opening bars. The record's
// texts keep their storage from the tune before.
void fill_index_record(Record& record, const TuneHeader& header,
                       const std::optional<std::string>& body_length,
                       const std::optional<std::string>& body_meter, std::string_view bars);

// Writes one index record per title of `header` to `out` through `writer`:
// `record` as `fill_index_record` made it, field T each title in turn (the
// last one followed by the discography under the `mine` setting, and
// without blanks or tabs at either end under `utf8`), field J ".N" for a
// tune of several titles that is the `joint`-th of its number, field L
// derived from the meter through `meter` (the carried time base) when
// neither header nor body gave one (a meter it cannot read reported to
// `diagnostics`).
void write_index_records(const TuneHeader& header, Record& record, int16_t joint,
                         const Settings& settings, MeterState& meter,
                         RecordWriter& writer, TextSink& out, Diagnostics& diagnostics);
