// A whole sorter run: the first byte gives the length (up to 15) of the
// priority list that follows it, and in bit 4 whether the index is read as
// UTF-8 (-u); then the index format up to the first NUL byte, and the index
// after it. A run that succeeds keeps every record, in
// some order; one that fails leaves the index as it was.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/index_format.h"
#include "fuzz/fuzz_support.h"
#include "sorter/tessaly.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enter_work_folder();
  fuzz::clear_work_folder();
  if (size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t n = std::min<size_t>(data[0] & 15, input.size());
  std::string priority(input.substr(0, n));
  if (priority.find('\0') != std::string::npos) return 0;  // no such argument
  input.remove_prefix(n);
  size_t nul = input.find('\0');
  std::string format_text(input.substr(0, nul));
  std::string index(nul == std::string_view::npos ? "" : input.substr(nul + 1));
  fuzz::write_file("index.fmt", format_text);
  fuzz::write_file("index", index);

  const bool utf8 = data[0] & 16;
  std::vector<std::string> args = {"-p", priority};
  if (utf8) args.push_back("-u");
  RunOutcome outcome = fuzz::run_with(run_sorter, "tessaly", args);
  fuzz::check_outcome(outcome);
  std::string sorted = fuzz::read_file("index");
  if (outcome.status != 0) {
    fuzz::check(sorted == index, "a failed sort leaves the index alone");
    return 0;
  }
  if (index.find('\r') != std::string::npos) return 0;  // see fuzz_index_format
  std::string format;
  get_index(format, "index.fmt");
  const TextMode mode = utf8 ? TextMode::kUtf8 : TextMode::kBytes;
  std::vector<std::string> before = fuzz::records_of(format, index, mode);
  std::vector<std::string> after = fuzz::records_of(format, sorted, mode);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  fuzz::check(before == after, "the sorted index holds the same records");
  return 0;
}
