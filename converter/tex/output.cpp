/*
 * Writes the TeX output through the one global `tex` state. `open_TeX` opens the file and writes
 * the preamble for the chosen package. `draw_text` and the group helpers write macros after that,
 * and `close_TeX` writes the ending and closes the file. The helpers that open or close a notes,
 * grace or stave group also set `in_notes` and `stave`, which callers read. `tex_printf` writes
 * nothing while no file is open.
 */
#include "converter/tex/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/error.h"
#include "converter/reader/input.h"

TexState tex;

char letter_at(int place) {
  // Clamps to the table's ends: place -3 gives 'A' and place 45 gives the letter at 39, 'z'.
  if (place < 0) place = 0;
  if (place > N_PITCH_LETTERS - 1) place = N_PITCH_LETTERS - 1;
  return pitch_letters[place];
}

int16_t old_beam_at(int k) {
  // Indexes that are negative or past the end read as 0 rather than going outside the vector.
  if (k < 0 || static_cast<size_t>(k) >= tex.old_beam.size()) return 0;
  return tex.old_beam[static_cast<size_t>(k)];
}

void set_old_beam(int k, int16_t d) {
  if (k < 0 || static_cast<size_t>(k) >= tex.old_beam.size()) return;
  tex.old_beam[static_cast<size_t>(k)] = d;
}

void reset_tex_writer() {
  tex.new_tune = 0;
  tex.in_tune = 0;
  tex.in_notes = 0;
  tex.stave = 0;
  tex.bar_no = 0;
  tex.in_bar = 0;
  tex.change_signature = 0;
  tex.change_context = 0;
  tex.hp = 0;
  // After this the vector stays empty until a key assigns it, so reads give 0 and stores are
  // dropped.
  tex.old_beam.clear();
  tex.tempo_length = 0;
  tex.bpm = 0;
  tex.slur_level = 0;
}

void tex_printf(const char* fmt, ...) {
  std::FILE* out = tex.Out.get();
  if (out == nullptr) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(out, fmt, args);
  va_end(args);
}

void open_TeX(const std::string& s, int musix_out) {
  tex.out_name = s.empty() ? "music.tex" : s;
  if (!tex.Out.open(tex.out_name)) g_error("cannot open file %s", tex.out_name.c_str());
  tex.musix = static_cast<int16_t>(musix_out);
  // With variant 1 both \abcmusix is Y and \abcopus is N; with variant 2 both are Y.
  tex_printf("\\def\\abcmusix{%c}\n", tex.musix == 0 ? 'N' : 'Y');
  if (tex.musix != 0) tex_printf("\\def\\abcopus{%c}\n", tex.musix == 2 ? 'Y' : 'N');
  if (settings.mine) tex_printf("\\input dscgrphy\n");
  tex_printf("\\input header\n%%\n");
  if (tex.musix == 1) tex_printf("\\startmuflex%%\n");
}

void close_TeX() {
  if (tex.musix == 1) tex_printf("\\endmuflex%%\n");
  tex_printf("\\end%%\n");
  if (!tex.Out.close()) g_error("cannot write file %s", tex.out_name.c_str());
}

void draw_text(const char* type, const std::string& string) {
  if (type == nullptr) {
    tex_printf("%s%%\n", string.c_str());
    return;
  }
  if (std::strcmp(type, "Z") == 0) {
    tex_printf("\\message{%s}%%\n", string.c_str());
    return;
  }
  for (size_t i = 0; i < string.size(); ++i) {
    char c = string[i];
    // A character right after a backslash counts as escaped; the i == 0 test keeps the first
    // character from reading before the string.
    if ((c == '#' || c == '%' || c == '&') && (i == 0 || string[i - 1] != '\\')) {
      g_error(
          "unescaped special TeX character %c detected\n\tthis will cause TeX to choke",
          c);
    }
  }
  if (!string.empty()) {
    tex_printf("\\def\\%strue{Y}\\def\\%sstring{%s}\n", type, type, string.c_str());
  } else {
    tex_printf("\\def\\%strue{N}\n", type);
  }
}

void draw_header() {
  tex_printf("\\tune{\\header%%\n");
}

void open_tune() {
  tex_printf(tex.musix == 0 ? "\\debutmorceau%%\n" : "\\startpiece%%\n");
  tex.change_context = 0;
  tex.change_signature = 0;
  tex.bar_no = 0;
  tex.new_tune = 0;
  tex.stave = 0;
  tex.in_tune = 1;
}

void open_music() {
  tex_printf("\\notes");
  tex.in_notes = 1;
}

void close_music() {
  tex_printf("\\enotes%%\n");
  tex.in_notes = 0;
}

void open_grace() {
  tex_printf("\\grace");
  tex.in_notes = 1;
}

void close_grace() {
  tex_printf("\\egrace%%\n");
  tex.in_notes = 0;
}

void next_stave() {
  tex_printf("&");
  // Counts the "&" separators since the bar's first stave; close_open puts it back to 0.
  tex.stave = static_cast<int16_t>(tex.stave + 1);
}

void close_open() {
  tex_printf("\\enotes\\notes");
  tex.stave = 0;
}
