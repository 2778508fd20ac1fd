// The converter's TeX output taken apart into its tunes (see tex_source.h).
#include "pdf/tex_source.h"

#include "pdf/text_files.h"

namespace {

constexpr std::string_view kTuneStart = "\\message{**********";
constexpr std::string_view kMusicStart = "\\startmuflex%";
constexpr std::string_view kMusicEnd = "\\endmuflex%";

// The text of the first "\def\<name>{...}" of `text`, braces balanced, or
// empty.
std::string definition(std::string_view text, std::string_view name) {
  std::string key = "\\def\\" + std::string(name) + "{";
  size_t at = text.find(key);
  if (at == std::string_view::npos) return "";
  at += key.size();
  int depth = 1;
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth == 0) {
      return std::string(text.substr(at, i - at));
    } else if (text[i] == '\n') {
      break;
    }
  }
  return "";
}

bool starts_with(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

}  // namespace

int count_lines(std::string_view text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  if (!text.empty() && text.back() != '\n') ++n;
  return n;
}

TexSource split_tex(std::string_view text) {
  TexSource source;
  // The epilogue begins at the last line that ends the music.
  size_t end = text.size();
  for (size_t at = 0; at < text.size();) {
    size_t next = text.find('\n', at);
    next = next == std::string_view::npos ? text.size() : next + 1;
    if (starts_with(text.substr(at), kMusicEnd)) end = at;
    at = next;
  }
  source.epilogue = std::string(text.substr(end));
  std::string* piece = &source.prologue;
  std::string before;  // lines after the music's start, before any tune
  bool started = false;
  for (size_t at = 0; at < end;) {
    size_t next = text.find('\n', at);
    next = next == std::string_view::npos || next + 1 > end ? end : next + 1;
    std::string_view line = text.substr(at, next - at);
    if (starts_with(line, kTuneStart)) {
      source.tunes.emplace_back();
      piece = &source.tunes.back().text;
      if (source.tunes.size() == 1) piece->swap(before);
    }
    piece->append(line);
    if (!started && piece == &source.prologue && starts_with(line, kMusicStart)) {
      started = true;
      piece = &before;
    }
    at = next;
  }
  if (source.tunes.empty()) source.prologue += before;
  // A tune that prints nothing (one without music) leaves only its
  // messages: they go with the tune before, or the one after at the start.
  std::vector<TexTune> printed;
  std::string carried;
  for (TexTune& tune : source.tunes) {
    if (tune.text.find("\\tune{") == std::string::npos) {
      (printed.empty() ? carried : printed.back().text) += tune.text;
      continue;
    }
    tune.text.insert(0, carried);
    carried.clear();
    printed.push_back(std::move(tune));
  }
  if (!carried.empty()) {
    if (printed.empty()) {
      source.prologue += carried;
    } else {
      printed.back().text += carried;
    }
  }
  source.tunes = std::move(printed);
  for (TexTune& tune : source.tunes) {
    // The number without the blanks written around it, as the index gives
    // it.
    tune.number = trim(definition(tune.text, "Xstring"));
    tune.title = definition(tune.text, "Tstring");
    tune.lines = count_lines(tune.text);
  }
  return source;
}
