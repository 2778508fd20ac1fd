/*
 * Counts titles and tunes per file and for the run, and writes them as fixed-width log lines;
 * fold_counters moves a file's counts into the totals.
 */
#include "converter/driver/log.h"

#include "common/error.h"

namespace {
void log_line(TextSink& log, const char* name, long titles, long tunes) {
  // The name is cut or padded to 20 characters and the counts are right-aligned in 4; nothing is
  // written while the log is closed.
  if (log.is_open()) log.append(format("%-20.20s %4ld %4ld\n", name, titles, tunes));
}
}  // namespace

void count_tune(LogCounts& c) {
  ++c.titles;
  ++c.tunes;
}

void count_title(LogCounts& c) {
  ++c.titles;
}

void fold_counters(LogCounts& c) {
  c.titles_total += c.titles;
  c.tunes_total += c.tunes;
  c.titles = 0;
  c.tunes = 0;
}

void write_file_log_line(TextSink& log, const std::string& basename,
                         const LogCounts& c) {
  log_line(log, basename.c_str(), c.titles, c.tunes);
}

void write_total_log_line(TextSink& log, const LogCounts& c) {
  log_line(log, "Total", c.titles_total, c.tunes_total);
}
