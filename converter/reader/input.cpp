#include "converter/reader/input.h"

#include <cstring>

#include "common/int16.h"
#include "common/line_input.h"
#include "converter/reader/output.h"

Setting settings;
InputState input_state;

namespace {

constexpr size_t SETTINGS_LINE = 99;  // a settings line is read in pieces of 98

struct Keyword {
  const char* text;
  int16_t Setting::*flag;
};

// Tried in this order; a line matches when it begins with the keyword.
constexpr Keyword kKeywords[] = {
    {"justify", &Setting::justification}, {"gchords above", &Setting::gchords_above},
    {"autobeam", &Setting::autobeam},     {"oldrepeats", &Setting::old_repeats},
    {"oldchords", &Setting::old_chords},  {"oldslurs", &Setting::old_slurs},
    {"mine", &Setting::mine},
};

// Where `strip` cuts `str`, or npos when nothing is cut.
size_t cut_point(std::string_view str) {
  size_t cut = str.find('%');
  if (cut == std::string_view::npos) cut = str.find('\n');
  if (cut == std::string_view::npos) return cut;
  while (cut > 0 && (str[cut - 1] == ' ' || str[cut - 1] == '\t')) --cut;
  return cut;
}

}  // namespace

void read_settings() {
  std::FILE* file = std::fopen("settings", "r");
  if (file == nullptr) return;
  std::string line;
  while (read_line(file, line, SETTINGS_LINE)) {
    const Keyword* match = nullptr;
    for (const Keyword& k : kKeywords) {
      if (line.starts_with(k.text)) {
        match = &k;
        break;
      }
    }
    if (match == nullptr) {
      std::fclose(file);
      g_error("in settings - unrecognised line: %s", line.c_str());
    }
    settings.*(match->flag) = 1;
  }
  std::fclose(file);
}

std::FILE* openIn(std::string& filename) {
  std::FILE* in = nullptr;
  if (filename == "stdin") {
    in = stdin;
  } else {
    in = std::fopen(filename.c_str(), "r");
    if (in == nullptr) {
      std::string with_suffix = filename + ".abc";
      in = std::fopen(with_suffix.c_str(), "r");
      if (in == nullptr) {
        std::printf("file \"%s\" does not exist\n", filename.c_str());
      } else {
        filename = with_suffix;
      }
    }
  }
  input_state.In = in;
  input_state.abc_file = filename;
  input_state.input_line = 0;
  input_state.just_comment = 0;
  return in;
}

bool getsIn(std::string& s) {
  if (input_state.In == nullptr || !read_line(input_state.In, s, MAX_LINE)) return false;
  input_state.input_line = wrap16(input_state.input_line + 1);
  input_state.just_comment = (!s.empty() && s[0] == '%') ? 1 : 0;
  return true;
}

void closeIn() {
  if (input_state.In != nullptr && input_state.In != stdin) std::fclose(input_state.In);
  input_state.In = nullptr;
}

void abc_warning(const char* fmt, ...) {
  if (!output.warnings) return;
  va_list args;
  va_start(args, fmt);
  std::string message = vformat(fmt, args);
  va_end(args);
  std::printf("WARNING: line no. %d - %s\n", input_state.input_line, message.c_str());
}

void abc_error(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string message = vformat(fmt, args);
  va_end(args);
  throw FatalError(format("error in input file %s: line no. %d - ",
                          input_state.abc_file.c_str(), input_state.input_line) +
                   message + "\n");
}

int is_field(std::string_view line) {
  return line.size() >= 2 && line[0] >= 'A' && line[0] <= 'Z' && line[1] == ':';
}

int is_comment(std::string_view str) {
  size_t percent = str.find('%');
  if (percent == std::string_view::npos) return 0;
  for (size_t i = 0; i < percent; ++i) {
    if (str[i] != ' ' && str[i] != '\t') return 0;
  }
  return 1;
}

void strip(std::string& str, std::string& comment) {
  comment.clear();
  size_t cut = cut_point(str);
  if (cut == std::string::npos) return;
  comment = str.substr(cut);
  str.erase(cut);
}

std::string stripcpy(std::string_view in) {
  size_t cut = cut_point(in);
  return std::string(cut == std::string_view::npos ? in : in.substr(0, cut));
}
