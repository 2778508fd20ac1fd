#include "converter/tex/writer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

TexWriter::TexWriter(TexPackage package_, const Settings& settings_)
    : package(package_), settings(settings_) {}

void TexWriter::put(std::string_view text) {
  sink_.append(text);
}

void TexWriter::print(const char* fmt, ...) {
  char buffer[256];
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(buffer, sizeof buffer, fmt, copy);
  va_end(copy);
  if (n >= 0 && static_cast<size_t>(n) < sizeof buffer) {
    sink_.append(std::string_view(buffer, static_cast<size_t>(n)));
  } else if (n > 0) {
    sink_.append(vformat(fmt, args));
  }
  va_end(args);
}

void TexWriter::open(const std::string& name) {
  out_name_ = name.empty() ? "music.tex" : name;
  if (!sink_.open(out_name_)) g_error("cannot open file %s", out_name_.c_str());
  print("\\def\\abcmusix{%c}\n", musictex() ? 'N' : 'Y');
  if (!musictex())
    print("\\def\\abcopus{%c}\n", package == TexPackage::kOpusTeX ? 'Y' : 'N');
  if (settings.mine) print("\\input dscgrphy\n");
  print("\\input header\n%%\n");
  if (package == TexPackage::kMusiXTeX) print("\\startmuflex%%\n");
}

void TexWriter::close() {
  if (package == TexPackage::kMusiXTeX) print("\\endmuflex%%\n");
  print("\\end%%\n");
  if (!sink_.close()) g_error("cannot write file %s", out_name_.c_str());
}

char letter_at(int place) {
  if (place < 0) place = 0;
  if (place > N_PITCH_LETTERS - 1) place = N_PITCH_LETTERS - 1;
  return pitch_letters[place];
}

int16_t old_beam_at(const TexWriter& w, int k) {
  if (k < 0 || static_cast<size_t>(k) >= w.old_beam.size()) return 0;
  return w.old_beam[static_cast<size_t>(k)];
}

void set_old_beam(TexWriter& w, int k, int16_t d) {
  if (k < 0 || static_cast<size_t>(k) >= w.old_beam.size()) return;
  w.old_beam[static_cast<size_t>(k)] = d;
}

void draw_text(TexWriter& w, const char* type, const std::string& string) {
  if (type == nullptr) {
    w.print("%s%%\n", string.c_str());
    return;
  }
  if (std::strcmp(type, "Z") == 0) {
    w.print("\\message{%s}%%\n", string.c_str());
    return;
  }
  for (size_t i = 0; i < string.size(); ++i) {
    char c = string[i];
    if ((c == '#' || c == '%' || c == '&') && (i == 0 || string[i - 1] != '\\')) {
      g_error(
          "unescaped special TeX character %c detected\n\tthis will cause TeX to choke",
          c);
    }
  }
  if (!string.empty()) {
    w.print("\\def\\%strue{Y}\\def\\%sstring{%s}\n", type, type, string.c_str());
  } else {
    w.print("\\def\\%strue{N}\n", type);
  }
}

void draw_header(TexWriter& w) {
  w.print("\\tune{\\header%%\n");
}

void open_tune(TexWriter& w) {
  w.print(w.musictex() ? "\\debutmorceau%%\n" : "\\startpiece%%\n");
  w.change_context = false;
  w.change_signature = false;
  w.bar_no = 0;
  w.new_tune = false;
  w.stave = 0;
  w.in_tune = true;
}

void open_music(TexWriter& w) {
  w.print("\\notes");
  w.in_notes = true;
}

void close_music(TexWriter& w) {
  w.print("\\enotes%%\n");
  w.in_notes = false;
}

void open_grace(TexWriter& w) {
  w.print("\\grace");
  w.in_notes = true;
}

void close_grace(TexWriter& w) {
  w.print("\\egrace%%\n");
  w.in_notes = false;
}

void next_stave(TexWriter& w) {
  w.print("&");
  w.stave = static_cast<int16_t>(w.stave + 1);
}

void close_open(TexWriter& w) {
  w.print("\\enotes\\notes");
  w.stave = 0;
}
