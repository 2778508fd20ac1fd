// The standard streams of a program run: made sure of at its start, and the
// standard output checked at its end.
#pragma once

// Opens /dev/null on each of the descriptors 0 to 2 that is closed, so
// that no file the program opens later becomes its standard input, output
// or error stream. Call before anything else is opened.
void open_standard_streams();

// Flushes and closes the standard output. Returns false when a write to it
// or its close failed (a full disk, a closed pipe).
bool close_standard_output();
