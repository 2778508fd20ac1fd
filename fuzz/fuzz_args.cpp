// Both programs' command lines: the first byte chooses the program, the
// rest is cut at NUL bytes into at most eight arguments. The folder holds a
// tune file, an index and its format, so that arguments can name them.
// Arguments that name a path elsewhere ('/') are left out, so that a run
// never writes outside the working folder, and so is the sorter's "-" (its
// standard streams get buffers of their own once per process).
#include <cstdint>
#include <string>
#include <vector>

#include "converter/driver/run.h"
#include "fuzz/fuzz_support.h"
#include "sorter/tessaly.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enter_work_folder();
  fuzz::clear_work_folder();
  if (size < 1) return 0;
  const bool sorter = data[0] & 1;
  std::vector<std::string> args;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (!rest.empty() && args.size() < 8) {
    size_t nul = rest.find('\0');
    args.emplace_back(rest.substr(0, nul));
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  for (const std::string& arg : args) {
    if (arg.find('/') != std::string::npos) return 0;
    if (sorter && arg == "-") return 0;
  }
  fuzz::write_file("a.abc",
                   "X:1\nT:Reel\nM:4/4\nL:1/8\nK:G\n|:GABc dedB|GABc d4:|\n\n"
                   "X:2\nT:Jig\nM:6/8\nK:D\nDFA dfa|\n");
  fuzz::write_file("index.fmt", "X>3 T<20 K:6\n");
  fuzz::write_file("index", "  2 Reel                 G\n  1 Jig                  D\n");
  RunOutcome outcome = fuzz::run_with(sorter ? run_sorter : run_converter,
                                      sorter ? "tessaly" : "morvalen", args);
  fuzz::check_outcome(outcome);
  return 0;
}
