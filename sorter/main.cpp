// tessaly: sorts an index file written by morvalen.
#include "common/error.h"
#include "common/standard_streams.h"
#include "sorter/tessaly.h"

int main(int argc, char** argv) {
  open_standard_streams();
  report_file_size_limit_as_error();
  return report(run_sorter(argc, argv));
}
