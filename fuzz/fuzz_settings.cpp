// The settings file alone: it is read whole or refused with the one message
// about its first unknown line.
#include <cstdint>
#include <string_view>

#include "converter/tune/settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enter_work_folder();
  fuzz::clear_work_folder();
  fuzz::write_file("settings",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    read_settings("settings");
  } catch (const FatalError& e) {
    fuzz::check(e.text().starts_with("ERROR: in settings - unrecognised line: "),
                "a refused settings file names its line");
  }
  return 0;
}
