// The log file "morvalen.log": titles and tunes converted from each file,
// and a total line for the run.
#pragma once

// A tune was selected: one more tune and one more title for this file.
void count_tune();
// A further title (T: field) in a selected tune's header.
void count_title();
// Adds the current file's counters to the run totals and clears them.
void fold_counters();
// The current file's line: its base name, titles and tunes.
void write_file_log_line();
// The run's "Total" line.
void write_total_log_line();
