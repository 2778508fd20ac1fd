#include "common/program_info.h"

#include <cstdio>
#include <string_view>

bool answered_request(int argc, char** argv, const ProgramInfo& program) {
  const bool pairs = program.layout == OptionLayout::kPairs;
  for (int i = 1; i < argc; i += pairs ? 2 : 1) {
    std::string_view arg = argv[i];
    if (!pairs && (arg.size() < 2 || arg[0] != '-')) break;  // the selections begin
    if (arg == "--help" || arg == "-h") {
      std::fputs(program.usage, stdout);
      return true;
    }
    if (arg == "--version") {
      std::printf("%s %s\n", program.name, program.version);
      return true;
    }
    if (!pairs && program.value_option != nullptr && arg == program.value_option) {
      ++i;  // its value
    }
  }
  return false;
}
