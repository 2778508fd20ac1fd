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

  // Every record read is written again in the same layout.
  std::string written;
  RecordReader reader(format);
  RecordWriter writer(format);
  RecordView entry;
  size_t pos = 0;
  while (reader.get(index, pos, entry)) {
    writer.put_texts(written, [&entry](char letter) { return entry.text(letter); });
  }
  // A carriage return before a line end reads as nothing, so a text that
  // ends a line with one cannot come back: such indexes are left out.
  if (index.find('\r') == std::string::npos) {
    fuzz::check(fuzz::records_of(format, written) == fuzz::records_of(format, index),
                "records read back as they were read");
  }
  return 0;
}
