// The converter's TeX output taken apart into its tunes (see tex_source.h).
#include "pdf/tex_source.h"

namespace {

constexpr std::string_view kMusicStart = "\\startmuflex%";
constexpr std::string_view kMusicEnd = "\\endmuflex%";

// Where each line of `text` begins, and the text's end after the last.
std::vector<size_t> line_starts(std::string_view text) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size();) {
    starts.push_back(at);
    const size_t next = text.find('\n', at);
    at = next == std::string_view::npos ? text.size() : next + 1;
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace

int count_lines(std::string_view text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  if (!text.empty() && text.back() != '\n') ++n;
  return n;
}

std::string split_tex(std::string_view text, const std::vector<ManifestTune>& manifest,
                      TexSource& source) {
  source = TexSource{};
  const std::vector<size_t> starts = line_starts(text);
  const size_t nlines = starts.size() - 1;
  auto line = [&](size_t i) { return text.substr(starts[i], starts[i + 1] - starts[i]); };
  // The lines, from 0, that end the prologue (inclusive) and begin the
  // epilogue: the first start of the music and the last end of it.
  size_t music = nlines, end = nlines;
  for (size_t i = 0; i < nlines; ++i) {
    if (music == nlines && line(i).starts_with(kMusicStart)) music = i;
    if (line(i).starts_with(kMusicEnd)) end = i;
  }
  const size_t body =
      music == nlines ? 0 : music + 1;  // the first line after the prologue
  if (end < body) end = nlines;
  std::vector<size_t> firsts;  // each converted tune's first line, from 0
  size_t free = body;          // the first line after the tunes so far
  for (size_t e = 0; e < manifest.size(); ++e) {
    const ManifestTune& tune = manifest[e];
    if (!tune.converted() || !tune.has_lines()) continue;
    const size_t first = static_cast<size_t>(tune.first) - 1;
    const size_t last = static_cast<size_t>(tune.last) - 1;
    if (first < free || last < first || last >= end) {
      source = TexSource{};
      return "the manifest's lines of tune " + tune.number + " are not in the TeX output";
    }
    firsts.push_back(first);
    free = last + 1;
    TexTune piece;
    piece.number = tune.number;
    piece.title = tune.heading;
    piece.entry = e;
    source.tunes.push_back(std::move(piece));
  }
  const size_t prologue_end = source.tunes.empty() ? end : body;
  source.prologue = std::string(text.substr(0, starts[prologue_end]));
  source.epilogue = std::string(text.substr(starts[end]));
  for (size_t t = 0; t < source.tunes.size(); ++t) {
    const size_t from = t == 0 ? body : firsts[t];
    const size_t to = t + 1 < firsts.size() ? firsts[t + 1] : end;
    TexTune& tune = source.tunes[t];
    tune.text = std::string(text.substr(starts[from], starts[to] - starts[from]));
    tune.lines = count_lines(tune.text);
  }
  return "";
}
