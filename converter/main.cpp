// morvalen: converts ABC tunes to TeX, to an index, or transposed ABC.
#include "common/error.h"
#include "common/standard_streams.h"
#include "converter/driver/run.h"

int main(int argc, char** argv) {
  open_standard_streams();
  report_file_size_limit_as_error();
  return report(run_converter(argc, argv));
}
