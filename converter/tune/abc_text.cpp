#include "converter/tune/abc_text.h"

namespace {

// Where `strip` cuts `str`, or npos when nothing is cut.
size_t cut_point(std::string_view str) {
  size_t cut = str.find('%');
  if (cut == std::string_view::npos) cut = str.find('\n');
  if (cut == std::string_view::npos) return cut;
  while (cut > 0 && (str[cut - 1] == ' ' || str[cut - 1] == '\t')) --cut;
  return cut;
}

}  // namespace

bool is_field(std::string_view line) {
  return line.size() >= 2 && line[0] >= 'A' && line[0] <= 'Z' && line[1] == ':';
}

bool is_comment(std::string_view str) {
  size_t percent = str.find('%');
  if (percent == std::string_view::npos) return false;
  for (size_t i = 0; i < percent; ++i) {
    if (str[i] != ' ' && str[i] != '\t') return false;
  }
  return true;
}

void strip(std::string& str, std::string& comment) {
  comment.clear();
  size_t cut = cut_point(str);
  if (cut == std::string::npos) return;
  comment = str.substr(cut);
  str.erase(cut);
}

std::string setting_value(std::string_view text, std::string_view name) {
  for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    const bool starts_word = at == 0 || is_blank(text[at - 1]);
    const size_t equals = at + name.size();
    if (!starts_word || equals >= text.size() || text[equals] != '=') continue;
    size_t begin = equals + 1;
    size_t end = begin;
    if (begin < text.size() && text[begin] == '"') {
      end = text.find('"', ++begin);
      if (end == std::string_view::npos) end = text.size();
    } else {
      while (end < text.size() && !is_blank(text[end])) ++end;
    }
    return std::string(text.substr(begin, end - begin));
  }
  return std::string();
}

std::string stripcpy(std::string_view in) {
  size_t cut = cut_point(in);
  return std::string(cut == std::string_view::npos ? in : in.substr(0, cut));
}
