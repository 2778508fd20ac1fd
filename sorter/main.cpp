// tessaly: sorts an index file written by morvalen.
#include <cstdio>

#include "common/error.h"
#include "sorter/tessaly.h"

int main(int argc, char** argv) {
  try {
    run_tessaly(argc, argv);
  } catch (const FatalError& e) {
    std::fflush(stdout);
    std::fputs(e.text().c_str(), stderr);
    return 1;
  }
  return 0;
}
