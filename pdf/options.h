// The command line of the PDF command.
//
// Its own options choose the PDF, the book and its parts; every other
// option goes to the converter as it stands, and the selections are the
// converter's.
#pragma once

#include <string>
#include <vector>

#include "pdf/book.h"

// One file's selection, with the lines of TeX given before it.
struct Selection {
  std::string argument;                // as given ("reels.abc:1-3")
  std::string file;                    // its file part ("reels.abc"), "-" for the input
  std::vector<std::string> tex_lines;  // selections of TeX before it
  std::vector<std::string> tex_after;  // and after it (after the last file)
  std::string heading;                 // --heading given before it, or empty
};

// What the command line asks for.
struct PdfOptions {
  bool help = false;
  bool version = false;
  bool book = false;
  bool strict = false;     // the converter's strict reading (no -l)
  std::string output;      // -o: the PDF's name, or empty
  int jobs = 0;            // -j: programs run at once; 0 for the machine's cores
  std::string bar_numbers;  // --bar-numbers: "line", "none", "N"; empty: the macro file's
  FrontMatter front;       // --title, --subtitle, --compiler, --date
  std::string front_file;  // --front
  bool key_index = false;
  bool rhythm_index = false;
  bool incipits = false;                       // a page of every tune's opening bars
  std::vector<std::string> converter_options;  // passed on to the converter
  std::vector<Selection> selections;
};

// Reads `args` (without the program's name) into `options`. Returns an
// empty text, or the message for an argument that cannot be taken.
std::string read_options(const std::vector<std::string>& args, PdfOptions& options);

// The usage text for --help, its last newline included.
extern const char* const kPdfUsage;
