/*
 * Reads the settings file line by line and matches the start of each line against a keyword table.
 * The first match switches on its flag.
 */
#include "converter/tune/settings.h"

#include <cstdio>
#include <string>

#include "common/error.h"
#include "common/line_input.h"

namespace {

// Pairs a keyword with a pointer to the Settings member it switches on, so that one assignment
// sets whichever switch matched.
struct Keyword {
  const char* text;
  bool Settings::*flag;
};

// Tried in this order; a line matches when it begins with the keyword.
constexpr Keyword KEYWORDS[] = {
    {"justify", &Settings::justification},
    {"gchords above", &Settings::gchords_above},
    {"autobeam", &Settings::autobeam},
    {"oldrepeats", &Settings::old_repeats},
    {"oldchords", &Settings::old_chords},
    {"oldslurs", &Settings::old_slurs},
    {"mine", &Settings::mine},
    {"lenient", &Settings::lenient},
    {"utf8", &Settings::utf8},
};

}  // namespace

Settings read_settings(const char* path) {
  Settings settings;
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return settings;
  std::string line;
  while (read_line(file, line, WHOLE_LINE)) {
    const Keyword* match = nullptr;
    for (const Keyword& k : KEYWORDS) {
      // This is a prefix match, so a line such as "autobeam on" also switches autobeam on.
      if (line.starts_with(k.text)) {
        match = &k;
        break;
      }
    }
    if (match == nullptr) {
      // The file is closed before the fatal error is raised for the unrecognised line.
      std::fclose(file);
      g_error("in settings - unrecognised line: %s", line.c_str());
    }
    settings.*(match->flag) = true;
  }
  std::fclose(file);
  return settings;
}
