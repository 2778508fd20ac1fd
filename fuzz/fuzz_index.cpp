// A whole converter run writing an index: the first byte says whether a
// settings file is written (bit 2), whether tunes with errors are left out
// (-k, bit 3) and whether widths count UTF-8 characters (-u, bit 4), the
// second byte the settings' keywords; then the index
// format up to the first NUL byte, and the ABC file after it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enter_work_folder();
  fuzz::clear_work_folder();
  if (size < 2) return 0;
  if (data[0] & 4) fuzz::write_file("settings", fuzz::settings_text(data[1]));
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  size_t nul = rest.find('\0');
  std::string_view format = rest.substr(0, nul);
  std::string_view abc = nul == std::string_view::npos ? "" : rest.substr(nul + 1);
  fuzz::write_file("index.fmt", format);
  std::vector<std::string> args = {"-i"};
  if (data[0] & 8) args.push_back("-k");
  if (data[0] & 16) args.push_back("-u");
  fuzz::check_converter_run(args, abc, nullptr);
  return 0;
}
