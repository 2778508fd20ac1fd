#include "converter/driver/log.h"

#include <cstdio>

#include "common/int16.h"
#include "converter/driver/driver.h"

namespace {
void log_line(const char* name, int titles, int tunes) {
  if (std::FILE* out = driver.Log.get()) std::fprintf(out, "%-20.20s %4d %4d\n", name, titles, tunes);
}
}  // namespace

void count_tune() {
  driver.logn = wrap16(driver.logn + 1);
  driver.log = wrap16(driver.log + 1);
}

void count_title() { driver.logn = wrap16(driver.logn + 1); }

void fold_counters() {
  driver.logn_total = wrap16(driver.logn_total + driver.logn);
  driver.log_total = wrap16(driver.log_total + driver.log);
  driver.logn = 0;
  driver.log = 0;
}

void write_file_log_line() { log_line(driver.basename.c_str(), driver.logn, driver.log); }

void write_total_log_line() { log_line("Total", driver.logn_total, driver.log_total); }
