// A whole converter run writing TeX: the first byte chooses the package
// (none, -x, -y, or -x with -o), whether a settings file is written (bit 2)
// and whether tunes with errors are left out (-k, bit 3); the second byte is
// the settings' keywords, and the rest is the ABC file.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enter_work_folder();
  fuzz::clear_work_folder();
  if (size < 2) return 0;
  const uint8_t options = data[0];
  if (options & 4) fuzz::write_file("settings", fuzz::settings_text(data[1]));
  std::vector<std::string> args;
  const char* tex_name = "music.tex";
  switch (options & 3) {
    case 1:
      args = {"-x"};
      break;
    case 2:
      args = {"-y"};
      break;
    case 3:
      args = {"-x", "-o", "out.tex"};
      tex_name = "out.tex";
      break;
    default:
      break;
  }
  if (options & 8) args.push_back("-k");
  std::string_view abc(reinterpret_cast<const char*>(data) + 2, size - 2);
  fuzz::check_converter_run(args, abc, tex_name);
  return 0;
}
