// The PDF command's run: converting the selections, typesetting the tunes
// in parts, and for a book the title page, contents and indexes around
// them, joined into one PDF.
#pragma once

#include "pdf/options.h"
#include "pdf/paths.h"

// Runs the command for `options` (help and version already answered),
// finding what it runs and reads by `setup`. Reports on the standard
// output and error; returns the exit status: 0 when every chosen tune is
// in the PDF, 1 otherwise.
int run_pdf_command(const PdfOptions& options, const PdfSetup& setup);
