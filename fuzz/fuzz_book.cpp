// The PDF command's readers of text it is given or that TeX and the
// converter write: a front-matter file, the converter's TeX taken apart by
// its manifest, TeX's log, and the book's index given its tunes by the
// manifests of the index and of the TeX. The input is cut in six at its
// first five form feeds: front matter, TeX, log, index, the TeX's manifest
// and the index's. Each reader takes any text: a manifest refused names its
// line, and the TeX taken apart loses nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "pdf/book.h"
#include "pdf/manifest.h"
#include "pdf/tex_log.h"
#include "pdf/tex_source.h"

namespace {

// Reads `text` as a manifest; a refusal names the line refused.
std::vector<ManifestTune> manifest_of(std::string_view text) {
  std::vector<ManifestTune> tunes;
  std::string problem = read_manifest(text, tunes);
  fuzz::check(problem.empty() || problem.starts_with("line "),
              "a refused manifest names its line");
  for (const ManifestTune& tune : tunes) {
    fuzz::check(tune.first <= tune.last && (tune.first > 0) == (tune.last > 0),
                "a tune's lines are a range or none");
  }
  return tunes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  for (int i = 0; i < 5; ++i) {
    size_t at = input.find('\f');
    if (at == std::string_view::npos) break;
    pieces.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  pieces.push_back(input);
  pieces.resize(6);

  FrontMatter front;
  std::string problem = read_front_matter(pieces[0], front);
  fuzz::check(problem.empty() || problem.starts_with("line "),
              "a refused front-matter file names its line");

  const std::vector<ManifestTune> tex_manifest = manifest_of(pieces[4]);
  TexSource source;
  problem = split_tex(pieces[1], tex_manifest, source);
  std::string whole = source.prologue;
  for (const TexTune& tune : source.tunes) {
    whole += tune.text;
    fuzz::check(tune.entry < tex_manifest.size() && tex_manifest[tune.entry].converted(),
                "a tune taken apart is a converted tune of the manifest");
  }
  if (problem.empty()) {
    fuzz::check(whole + source.epilogue == pieces[1], "taking TeX apart loses nothing");
  } else {
    fuzz::check(source.tunes.empty(), "TeX that does not fit its manifest gives no tune");
  }

  TexLog log = read_tex_log(pieces[2]);
  for (const TexError& error : log.errors)
    fuzz::check(error.line >= 0, "no negative line");

  std::vector<int> ids(tex_manifest.size(), -1);
  for (size_t i = 0; i < source.tunes.size(); ++i) {
    ids[source.tunes[i].entry] = static_cast<int>(i);
  }
  for (bool transposed : {false, true}) {
    for (const TuneRecord& record :
         tune_records(pieces[3], manifest_of(pieces[5]), tex_manifest, ids, transposed)) {
      fuzz::check(record.id >= -1 && record.id < static_cast<int>(source.tunes.size()),
                  "a record's tune exists");
    }
  }
  return 0;
}
