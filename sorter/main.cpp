// tessaly: sorts an index file written by morvalen.
#include "common/error.h"
#include "sorter/tessaly.h"

int main(int argc, char** argv) {
  return report(run_sorter(argc, argv));
}
