// The PDF command's run (see pdf_command.h); its steps are PdfRun's
// (pdf_run.h).
#include "pdf/pdf_command.h"

#include <cstdlib>

#include "pdf/pdf_run.h"

int run_pdf_command(const PdfOptions& options, const PdfSetup& setup) {
  // TeX's log keeps long lines whole, so that an error's line is read
  // right.
  setenv("max_print_line", "10000", 1);
  setenv("error_line", "254", 1);
  setenv("half_error_line", "238", 1);
  PdfRun run(options, setup);
  return run.run();
}
