// The PDF command's run: converting the selections, typesetting the tunes
// in parts, and for a book the title page, contents and indexes around
// them, joined into one PDF.
#pragma once

#include "pdf/options.h"

// Where the command finds what it runs and reads.
struct PdfSetup {
  std::string own_folder;       // the folder of the running program
  std::string source_examples;  // the source tree's examples folder, where
                                // the program is run from its build, or empty
};

// Runs the command for `options` (help and version already answered).
// Reports on the standard output and error; returns the exit status: 0
// when every chosen tune is in the PDF, 1 otherwise.
int run_pdf_command(const PdfOptions& options, const PdfSetup& setup);
