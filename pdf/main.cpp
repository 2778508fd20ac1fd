// morvalen-pdf: tunes in ABC notation to a PDF, or a book, in one command.
#include <cstdio>
#include <string>
#include <vector>

#include "pdf/options.h"
#include "pdf/pdf_command.h"
#include "pdf/process.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  PdfOptions options;
  // The error is kept until help and version have been handled, so --help works even beside a bad
  // option.
  std::string error = read_options(args, options);
  if (options.help) {
    std::fputs(kPdfUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("morvalen-pdf %s\n", PROJECT_VERSION);
    return 0;
  }
  if (!error.empty()) {
    std::fprintf(stderr, "morvalen-pdf: %s\n", error.c_str());
    return 1;
  }
  // With no selection the usage goes to the error stream, and the status is 1.
  if (options.selections.empty()) {
    std::fputs(kPdfUsage, stderr);
    return 1;
  }
  PdfSetup setup;
  setup.own_folder = own_folder();
#ifdef SOURCE_EXAMPLES
  setup.source_examples = SOURCE_EXAMPLES;
#endif
  return run_pdf_command(options, setup);
}
