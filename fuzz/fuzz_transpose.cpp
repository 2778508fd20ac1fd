// A whole converter run transposing: the first byte chooses the form of -t
// (bits 0 and 1: ^n, _n, a:b or plain -t, which asks and reads an empty
// answer), a settings file (bit 2) and TeX for MusiXTeX (bit 3); the second
// byte is the settings' keywords, the third and fourth the numbers, taken
// as signed so that they fall in and out of range; the rest is the ABC
// file. Bit 4 of the first byte leaves out tunes with errors (-k).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enter_work_folder();
  fuzz::clear_work_folder();
  if (size < 4) return 0;
  const uint8_t options = data[0];
  if (options & 4) fuzz::write_file("settings", fuzz::settings_text(data[1]));
  const std::string a = std::to_string(static_cast<int8_t>(data[2]));
  const std::string b = std::to_string(static_cast<int8_t>(data[3]));
  std::vector<std::string> args;
  switch (options & 3) {
    case 0:
      args = {"-t:^" + a};
      break;
    case 1:
      args = {"-t:_" + a};
      break;
    case 2:
      args = {"-t:" + a + ":" + b};
      break;
    default:
      args = {"-t"};
      break;
  }
  if (options & 8) args.push_back("-x");
  if (options & 16) args.push_back("-k");
  std::string_view abc(reinterpret_cast<const char*>(data) + 4, size - 4);
  fuzz::check_converter_run(args, abc, "music.tex");
  return 0;
}
