// The log file "morvalen.log": titles and tunes converted from each file,
// and a total line for the run.
#pragma once

#include <cstdint>
#include <string>

#include "common/text_sink.h"

// Titles and tunes counted for the log, without wrapping however many.
struct LogCounts {
  long titles = 0;        // titles of the current file
  long tunes = 0;         // tunes of the current file
  long titles_total = 0;  // titles of the run
  long tunes_total = 0;   // tunes of the run
};

// A tune was selected: one more tune and one more title for this file.
void count_tune(LogCounts& c);
// A further title (T: field) in a selected tune's header.
void count_title(LogCounts& c);
// Adds the current file's counters to the run totals and clears them.
void fold_counters(LogCounts& c);
// The current file's line: its base name, titles and tunes.
void write_file_log_line(TextSink& log, const std::string& basename,
                         const LogCounts& c);
// The run's "Total" line.
void write_total_log_line(TextSink& log, const LogCounts& c);
