// morvalen: converts ABC tunes to TeX, to an index, or transposed ABC.
#include <cstdio>

#include "common/error.h"
#include "converter/driver/run.h"

int main(int argc, char** argv) {
  int status = 0;
  Run run;
  try {
    run.execute(argc, argv);
  } catch (const FatalError& e) {
    std::fflush(stdout);
    std::fputs(e.text().c_str(), stderr);
    status = 1;
  }
  if (!run.close_outputs() && status == 0) {
    std::fputs("ERROR: cannot write an output file\n", stderr);
    status = 1;
  }
  return status;
}
