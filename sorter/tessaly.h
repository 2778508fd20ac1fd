// The index sorter's run: options, reading, sorting and writing back.
//
//   tessaly [-f index] [-p priority] [-u]
//
// Reads every record of the index file in the layout of its format file
// (the index's name followed by ".fmt"), sorts them by the priority list and
// writes them back in the same layout in place of the file. "-f -" reads the
// standard input and writes the standard output, with the format
// "index.fmt". "-u" reads the index as UTF-8: widths count characters and
// text order folds accents (sorter/sort.h).
#pragma once

#include <string>

#include "common/error.h"

// The sorter's settings for one run, from the command line.
struct SorterState {
  std::string priority = "T";  // the priority list of keys, most significant first (-p)
  std::string file = "index";  // the index file; "-" for the standard streams (-f)
  bool utf8 = false;           // the index is read as UTF-8 (-u)
};

// Reads the option pairs "-f name" and "-p list", and "-u", which stands
// alone, in any order; a later pair replaces an earlier one. Fatal "missing
// argument" for an option without its value or a single argument left
// over, "unrecognised argument %s" for another argument in option place.
void parse_options(int argc, char** argv, SorterState& state);

// Runs the sorter with the program's arguments. Fatal errors throw
// FatalError; a format that names no field is refused ("no field in index
// format %s"); the index file is replaced only after a complete, successful
// write.
void run_tessaly(int argc, char** argv);

// Runs the sorter as the program does: a fatal error gives status 1 with
// its message, which is returned, not printed.
RunOutcome run_sorter(int argc, char** argv);
