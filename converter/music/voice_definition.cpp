#include "converter/music/voice_definition.h"

#include "common/int16.h"
#include "converter/tune/abc_text.h"

namespace {

// The value of setting `name`, or of `other` (its short spelling) when
// `name` is not given.
std::string either(std::string_view text, std::string_view name, std::string_view other) {
  std::string value = setting_value(text, name);
  return value.empty() ? setting_value(text, other) : value;
}

// The semitones of a transpose= setting, a whole signed number of at most
// ten octaves, into `value`; false for any other text.
bool semitones(const std::string& text, int16_t& value) {
  const char* p = text.c_str();
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  const int16_t magnitude = scan_count(p);
  if (*p != '\0' || magnitude > 120) return false;
  value = static_cast<int16_t>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace

VoiceDefinition read_voice_definition(std::string_view text) {
  VoiceDefinition d;
  const std::string stripped = stripcpy(text);
  d.text = stripped;
  std::string_view rest(d.text);
  size_t start = 0;
  while (start < rest.size() && is_blank(rest[start])) ++start;
  size_t end = start;
  while (end < rest.size() && !is_blank(rest[end]) && rest[end] != '\n') ++end;
  d.id = std::string(rest.substr(start, end - start));
  d.name = either(d.text, "name", "nm");
  d.short_name = either(d.text, "sname", "snm");
  d.clef = setting_value(d.text, "clef");
  d.settings = read_clef_settings(rest.substr(end));
  d.transpose_given = semitones(setting_value(d.text, "transpose"), d.transpose);
  const std::string stem = setting_value(d.text, "stem");
  if (stem == "up") d.stem = StemDirection::kUp;
  if (stem == "down") d.stem = StemDirection::kDown;
  return d;
}
