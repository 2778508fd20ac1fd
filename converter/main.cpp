// morvalen: converts ABC tunes to TeX, to an index, or transposed ABC.
#include <cstdio>

#include "common/error.h"
#include "converter/driver/driver.h"

int main(int argc, char** argv) {
  int status = 0;
  try {
    run_morvalen(argc, argv);
  } catch (const FatalError& e) {
    std::fflush(stdout);
    std::fputs(e.text().c_str(), stderr);
    status = 1;
  }
  if (!close_outputs() && status == 0) {
    std::fputs("ERROR: cannot write an output file\n", stderr);
    status = 1;
  }
  return status;
}
