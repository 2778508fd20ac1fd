// The PDF command's readers of text it is given or that TeX and the
// converter write: a front-matter file, the converter's TeX taken apart,
// TeX's log, and the book's index matched to the typeset tunes. The input
// is cut in four at its first three form feeds; each reader takes any text
// and the matching gives every record a typeset tune or none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "pdf/book.h"
#include "pdf/tex_log.h"
#include "pdf/tex_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  for (int i = 0; i < 3; ++i) {
    size_t at = input.find('\f');
    if (at == std::string_view::npos) break;
    pieces.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  pieces.push_back(input);
  pieces.resize(4);

  FrontMatter front;
  std::string problem = read_front_matter(pieces[0], front);
  fuzz::check(problem.empty() || problem.starts_with("line "),
              "a refused front-matter file names its line");

  TexSource source = split_tex(pieces[1]);
  std::string whole = source.prologue;
  for (const TexTune& tune : source.tunes) whole += tune.text;
  fuzz::check(whole + source.epilogue == pieces[1], "taking TeX apart loses nothing");

  TexLog log = read_tex_log(pieces[2]);
  for (const TexError& error : log.errors)
    fuzz::check(error.line >= 0, "no negative line");

  std::vector<IndexRecord> records = read_index(pieces[3]);
  std::vector<TypesetTune> tunes;
  for (size_t i = 0; i < source.tunes.size(); ++i) {
    tunes.push_back({source.tunes[i].number, source.tunes[i].title, static_cast<int>(i)});
  }
  std::vector<int> ids = match_records(records, tunes);
  fuzz::check(ids.size() == records.size(), "every record matched or not");
  int last = -1;
  for (int id : ids) {
    fuzz::check(id >= -1 && id < static_cast<int>(tunes.size()),
                "a record's tune exists");
    if (id >= 0) {
      fuzz::check(id >= last, "records keep the order of their tunes");
      last = id;
    }
  }
  return 0;
}
