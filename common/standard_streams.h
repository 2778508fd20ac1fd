// The standard streams of a program run: made sure of at its start, and the
// standard output checked at its end; and writes past the file-size limit
// made errors the program reports.
#pragma once

// Opens /dev/null on each of the descriptors 0 to 2 that is closed, so
// that no file the program opens later becomes its standard input, output
// or error stream. Call before anything else is opened.
void open_standard_streams();

// Ignores the signal of a write beyond the file-size limit (ulimit -f), so
// that such a write fails and the program reports it rather than being
// killed with its outputs half written.
void report_file_size_limit_as_error();

// Flushes and closes the standard output. Returns false when a write to it
// or its close failed (a full disk, a closed pipe).
bool close_standard_output();
