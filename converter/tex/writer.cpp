#include "converter/tex/writer.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

TexWriter::TexWriter(TexPackage package_, const Settings& settings_in)
    : package(package_), settings_(settings_in) {}

void TexWriter::put_int(int n) {
  if (n >= 0 && n <= 9) {
    sink_.append(static_cast<char>('0' + n));
    return;
  }
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  for (const char* d = digits; d < end; ++d) sink_.append(*d);
}

// The writer's formats hold only %c, %d, %s and %%: they are put together
// here in one pass, without the general formatter.
void TexWriter::print(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const char* p = fmt;
  for (;;) {
    const char* percent = p;
    while (*percent != '%' && *percent != '\0') ++percent;
    if (percent > p) sink_.append(std::string_view(p, static_cast<size_t>(percent - p)));
    if (*percent == '\0') break;
    switch (percent[1]) {
      case 'c':
        sink_.append(static_cast<char>(va_arg(args, int)));
        break;
      case 'd':
        put_int(va_arg(args, int));
        break;
      case 's':
        sink_.append(va_arg(args, const char*));
        break;
      case '%':
        sink_.append('%');
        break;
      default:
        g_error("%s", "unsupported conversion in a TeX format");
    }
    p = percent + 2;
  }
  va_end(args);
}

void TexWriter::open(const std::string& name) {
  out_name_ = name.empty() ? "music.tex" : name;
  if (!sink_.open(out_name_)) g_error("cannot open file %s", out_name_.c_str());
  print("\\def\\abcmusix{%c}\n", musictex() ? 'N' : 'Y');
  if (!musictex())
    print("\\def\\abcopus{%c}\n", package == TexPackage::kOpusTeX ? 'Y' : 'N');
  if (settings_.mine) print("\\input dscgrphy\n");
  print("\\input header\n%%\n");
  if (package == TexPackage::kMusiXTeX) print("\\startmuflex%%\n");
}

void TexWriter::close() {
  if (package == TexPackage::kMusiXTeX) print("\\endmuflex%%\n");
  print("\\end%%\n");
  sink_.finish();
}

int16_t old_beam_at(const TexWriter& w, int k) {
  if (k < 0 || static_cast<size_t>(k) >= w.state.old_beam.size()) return 0;
  return w.state.old_beam[static_cast<size_t>(k)];
}

void set_old_beam(TexWriter& w, int k, int16_t d) {
  if (k < 0 || static_cast<size_t>(k) >= w.state.old_beam.size()) return;
  w.state.old_beam[static_cast<size_t>(k)] = d;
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
    w.write("\\def\\", type, "true{Y}\\def\\", type, "string{", string.c_str(), "}\n");
  } else {
    w.write("\\def\\", type, "true{N}\n");
  }
}

void draw_header(TexWriter& w) {
  w.put("\\tune{\\header%\n");
}

void open_tune(TexWriter& w) {
  w.put(w.musictex() ? "\\debutmorceau%\n" : "\\startpiece%\n");
  w.state.change_context = false;
  w.state.change_signature = false;
  w.state.bar_no = 0;
  w.state.new_tune = false;
  w.state.stave = 0;
  w.state.in_tune = true;
}

void open_music(TexWriter& w) {
  w.put("\\notes");
  w.state.in_notes = true;
}

void close_music(TexWriter& w) {
  w.put("\\enotes%\n");
  w.state.in_notes = false;
}

void open_grace(TexWriter& w) {
  w.put("\\grace");
  w.state.in_notes = true;
}

void close_grace(TexWriter& w) {
  w.put("\\egrace%\n");
  w.state.in_notes = false;
}

void next_stave(TexWriter& w) {
  w.put("&");
  w.state.stave = static_cast<int16_t>(w.state.stave + 1);
}

void close_open(TexWriter& w) {
  w.put("\\enotes\\notes");
  w.state.stave = 0;
}
