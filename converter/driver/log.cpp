#include "converter/driver/log.h"

#include <cstdio>

namespace {
void log_line(OutputFile& log, const char* name, long titles, long tunes) {
  if (std::FILE* out = log.get())
    std::fprintf(out, "%-20.20s %4ld %4ld\n", name, titles, tunes);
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

void write_file_log_line(OutputFile& log, const std::string& basename,
                         const LogCounts& c) {
  log_line(log, basename.c_str(), c.titles, c.tunes);
}

void write_total_log_line(OutputFile& log, const LogCounts& c) {
  log_line(log, "Total", c.titles_total, c.tunes_total);
}
