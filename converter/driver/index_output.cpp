#include "converter/driver/index_output.h"

#include "common/error.h"
#include "common/index_io.h"
#include "common/int16.h"
#include "converter/driver/run.h"
#include "converter/music/meter.h"

int16_t bars_wanted(const std::string& format) {
  for (size_t i = 0; i < format.size(); ++i) {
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

void write_index_records(Run& run) {
  Record& entry = run.entry;
  HeaderState& header = run.header;
  std::vector<std::string>& title = header.title;
  if (run.settings.mine && !entry.field('S').empty()) title.back() += entry.field('S');
  if (header.titles > 1) {
    run.selection.njoint = wrap16(run.selection.njoint + 1);
    entry.field('J') = format(".%d", run.selection.njoint);
  }
  for (int ttl = 0; ttl < header.titles; ++ttl) {
    entry.field('T') = title[static_cast<size_t>(ttl)];
    if (entry.field('L').empty()) get_dnl(&entry, run.carried.meter);
    run.index_writer->put(run.index.get(), entry);
  }
}
