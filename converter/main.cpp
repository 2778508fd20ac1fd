// morvalen: converts ABC tunes to TeX, to an index, or transposed ABC.
#include "common/error.h"
#include "converter/driver/run.h"

int main(int argc, char** argv) {
  return report(run_converter(argc, argv));
}
