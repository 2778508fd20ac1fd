// An index format and records in its layout, through reading and writing:
// the format up to the first NUL byte, the records after it. A valid format
// lays out every record it reads so that it reads back the same.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/index_format.h"
#include "common/index_io.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enter_work_folder();
  fuzz::clear_work_folder();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string_view format_text = input.substr(0, nul);
  std::string index(nul == std::string_view::npos ? "" : input.substr(nul + 1));
  fuzz::write_file("index.fmt", format_text);
  std::string format;
  try {
    get_index(format, "index.fmt");
  } catch (const FatalError& e) {
    fuzz::check(e.text().starts_with("ERROR: "), "a refused format says why");
    return 0;
  }
  std::vector<int16_t> sizes;
  std::string fields;
  size_record(format, sizes, fields);

  // Every record read is written again in the same layout, with widths in
  // bytes and in UTF-8 characters.
  for (TextMode mode : {TextMode::kBytes, TextMode::kUtf8}) {
    std::string written;
    RecordReader reader(format, mode);
    RecordWriter writer(format, mode);
    RecordView entry;
    size_t pos = 0;
    while (reader.get(index, pos, entry)) {
      writer.put_texts(written, [&entry](char letter) { return entry.text(letter); });
    }
    // A carriage return before a line end reads as nothing, so a text that
    // ends a line with one cannot come back: such indexes are left out. So
    // are, by characters, indexes that are not UTF-8: a text cut short in
    // the middle of a character may meet, when written again, the bytes
    // that end it.
    if (index.find('\r') != std::string::npos) continue;
    if (mode == TextMode::kUtf8 && !fuzz::is_utf8(index)) continue;
    fuzz::check(
        fuzz::records_of(format, written, mode) == fuzz::records_of(format, index, mode),
        "records read back as they were read");
  }
  return 0;
}
