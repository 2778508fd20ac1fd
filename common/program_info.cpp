#include "common/program_info.h"

#include <cstdio>
#include <string_view>

namespace {

// Whether `arg` is one of the blank-separated words of `list`.
bool is_one_of(std::string_view arg, std::string_view list) {
  while (!list.empty()) {
    const size_t blank = list.find(' ');
    if (list.substr(0, blank) == arg) return true;
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return false;
}

}  // namespace

bool answered_request(int argc, char** argv, const ProgramInfo& program) {
  const bool pairs = program.layout == OptionLayout::kPairs;
  int i = 1;
  while (i < argc) {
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
    // Past the option and the value that follows it, if any.
    bool value_follows = pairs;
    if (pairs && program.lone_option != nullptr && arg == program.lone_option) {
      value_follows = false;
    } else if (!pairs && program.value_options != nullptr) {
      value_follows = is_one_of(arg, program.value_options);
    }
    i += value_follows ? 2 : 1;
  }
  return false;
}
