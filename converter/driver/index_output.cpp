#include "converter/driver/index_output.h"

int16_t bars_wanted(const std::string& format) {
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '|' || (i > 0 && format[i - 1] == '\\')) continue;
    std::string after = format.substr(i + 1, 2);
    if (after.compare(0, 1, "1") == 0) return 1;
    if (after.compare(0, 1, "2") == 0) return 2;
    if (after == "01") return 3;
    if (after == "02") return 4;
    if (after.compare(0, 1, "0") == 0) return 0;
    return 4;
  }
  return 0;
}
