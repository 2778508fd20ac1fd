/*
 * Turns a tune's header into index records: fill_index_record loads the reused record with the
 * header's fields, with the body's L: and M: over them, and write_index_records then writes that
 * record once per title.
 */
#include "converter/driver/index_output.h"

#include <vector>

#include "common/error.h"

int16_t bars_wanted(const std::string& format) {
  for (size_t i = 0; i < format.size(); ++i) {
    // The first '|' without a backslash right before it decides, by the two characters after it:
    // "|1" gives 1, "|01" 3, "|02" 4, "|0" 0, and anything else, even nothing, gives 4.
    if (format[i] != '|' || (i > 0 && format[i - 1] == '\\')) continue;
    std::string after = format.substr(i + 1, 2);
    if (after.compare(0, 1, "1") == 0) return 1;
    if (after.compare(0, 1, "2") == 0) return 2;
    if (after == "01") return 3;
    if (after == "02") return 4;
    if (after.compare(0, 1, "0") == 0) return 0;
    return 4;
  }
  return 0;
}

void fill_index_record(Record& record, const TuneHeader& header,
                       const std::optional<std::string>& body_length,
                       const std::optional<std::string>& body_meter,
                       std::string_view bars) {
  record.fields = header.fields;
  if (body_length) record.field('L') = *body_length;
  if (body_meter) record.field('M') = *body_meter;
  record.bars = bars;
}

void write_index_records(const TuneHeader& header, Record& record, int16_t joint,
                         const Settings& settings, MeterState& meter,
                         RecordWriter& writer, TextSink& out, Diagnostics& diagnostics) {
  const std::vector<std::string>& titles = header.titles;
  std::string text;
  // Set once before the loop, so each title's record carries the same J.
  if (titles.size() > 1) record.field('J') = format(".%d", joint);
  for (size_t i = 0; i < titles.size(); ++i) {
    std::string& title = record.field('T');
    title = titles[i];
    // The discography of the `mine` setting follows the last title.
    if (settings.mine && i + 1 == titles.size()) title += record.field('S');
    // "T: The Cotillion" is titled "The Cotillion", as it reads.
    if (settings.utf8) {
      title.erase(title.find_last_not_of(" \t") + 1);
      title.erase(0, title.find_first_not_of(" \t"));
    }
    // Derived at the first title and kept in the record, so later titles reuse it.
    if (record.field('L').empty()) {
      record.field('L') = default_length_text(record.field('M'), meter, diagnostics);
    }
    text.clear();
    writer.put(text, record);
    out.append(text);
  }
}
