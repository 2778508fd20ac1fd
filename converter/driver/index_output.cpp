#include "converter/driver/index_output.h"

#include "common/error.h"
#include "common/index_io.h"
#include "common/int16.h"
#include "converter/driver/driver.h"
#include "converter/driver/header.h"
#include "converter/music/meter.h"
#include "converter/reader/input.h"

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

void write_index_records() {
  Record& entry = driver.entry;
  std::vector<std::string>& title = header.title;
  if (settings.mine && !entry.field('S').empty()) title.back() += entry.field('S');
  if (header.titles > 1) {
    driver.selection.njoint = wrap16(driver.selection.njoint + 1);
    entry.field('J') = format(".%d", driver.selection.njoint);
  }
  for (int ttl = 0; ttl < header.titles; ++ttl) {
    entry.field('T') = title[static_cast<size_t>(ttl)];
    if (entry.field('L').empty()) get_dnl(&entry);
    put_record(driver.format, driver.Index.get(), entry);
  }
}
