// The converter's manifest read back (see manifest.h).
#include "pdf/manifest.h"

#include <charconv>

namespace {

// The fields before the titles: outcome, file, number, first, last, key,
// meter, length, rhythm, heading, why.
constexpr size_t kFixedFields = 11;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the escaped text `field` into `out`; returns an empty text or what
// is wrong with it.
std::string unescape(std::string_view field, std::string& out) {
  out.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (++i == field.size()) return "a backslash ends a field";
    switch (field[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        const int high = i + 1 < field.size() ? hex_digit(field[i + 1]) : -1;
        const int low = i + 2 < field.size() ? hex_digit(field[i + 2]) : -1;
        if (high < 0 || low < 0) return "\\x without two hexadecimal digits";
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::string("unknown escape \\") + field[i];
    }
  }
  return "";
}

// Reads a line number: decimal digits, from 1; an empty field is 0.
bool line_number(std::string_view field, int& number) {
  number = 0;
  if (field.empty()) return true;
  const char* end = field.data() + field.size();
  auto [stop, error] = std::from_chars(field.data(), end, number);
  return error == std::errc() && stop == end && field[0] != '+' && number > 0;
}

bool outcome_of(std::string_view word, ManifestTune::Outcome& outcome) {
  if (word == "converted") {
    outcome = ManifestTune::Outcome::kConverted;
  } else if (word == "no-music") {
    outcome = ManifestTune::Outcome::kNoMusic;
  } else if (word == "error") {
    outcome = ManifestTune::Outcome::kError;
  } else {
    return false;
  }
  return true;
}

// Reads one line, without its line feed, into `tune`; returns an empty
// text or what is wrong with it.
std::string read_line(std::string_view line, ManifestTune& tune) {
  std::vector<std::string_view> fields;
  for (size_t at = 0;;) {
    const size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  if (fields.size() < kFixedFields) {
    return std::to_string(kFixedFields) + " fields or more expected, not " +
           std::to_string(fields.size());
  }
  if (!outcome_of(fields[0], tune.outcome)) {
    return "unknown outcome \"" + std::string(fields[0].substr(0, 40)) + "\"";
  }
  if (!line_number(fields[3], tune.first) || !line_number(fields[4], tune.last)) {
    return "a line number is not a number from 1";
  }
  if ((tune.first == 0) != (tune.last == 0) || tune.first > tune.last) {
    return "the first and the last line are no range";
  }
  // Where each field's text goes; the outcome and the lines are read above.
  std::string* const order[kFixedFields] = {
      nullptr,     &tune.file,   &tune.number, nullptr,       nullptr,  &tune.key,
      &tune.meter, &tune.length, &tune.rhythm, &tune.heading, &tune.why};
  for (size_t f = 0; f < kFixedFields; ++f) {
    if (order[f] == nullptr) continue;
    if (std::string problem = unescape(fields[f], *order[f]); !problem.empty())
      return problem;
  }
  tune.titles.resize(fields.size() - kFixedFields);
  for (size_t t = 0; t < tune.titles.size(); ++t) {
    std::string problem = unescape(fields[kFixedFields + t], tune.titles[t]);
    if (!problem.empty()) return problem;
  }
  return "";
}

}  // namespace

std::string read_manifest(std::string_view text, std::vector<ManifestTune>& tunes) {
  tunes.clear();
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    ++number;
    const size_t end = text.find('\n', at);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (end == std::string_view::npos) return where + "not ended by a line feed";
    ManifestTune tune;
    std::string problem = read_line(text.substr(at, end - at), tune);
    if (!problem.empty()) return where + problem;
    tunes.push_back(std::move(tune));
    at = end + 1;
  }
  return "";
}
