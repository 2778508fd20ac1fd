/*
 * Produces the TeX text. TexWriter opens the output, writes the opening and closing lines, and
 * puts integers and small printf-style formats straight into its sink. The free functions turn
 * tune text into TeX, write the header fields, and open and close the tune, note groups and
 * graces, keeping the writer's state flags in step. go_to_stave and put_slur_number share the
 * per-stave slur levels, so a slur's number depends on the stave that is current when it is
 * written.
 */
#include "converter/tex/writer.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "converter/tune/abc_text.h"

TexWriter::TexWriter(TexPackage package_, const Settings& settings_in)
    : package(package_), settings_(settings_in) {}

void TexWriter::put_int(int n) {
  // Single digits skip to_chars.
  if (n >= 0 && n <= 9) {
    sink_.append(static_cast<char>('0' + n));
    return;
  }
  char digits[16];
  // Sixteen bytes hold the sign and digits of a 32-bit int.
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
    // The character after % picks the argument; a % at the very end reads the terminating null and
    // reaches the error branch.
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
    // Skips the % and its letter.
    p = percent + 2;
  }
  va_end(args);
}

void TexWriter::open(const std::string& name) {
  out_name_ = name.empty() ? "music.tex" : name;
  if (!sink_.open(out_name_)) g_error("cannot open file %s", out_name_.c_str());
  // \abcmusix is N for MusicTeX and Y otherwise; \abcopus is defined only outside MusicTeX.
  print("\\def\\abcmusix{%c}\n", musictex() ? 'N' : 'Y');
  if (!musictex())
    print("\\def\\abcopus{%c}\n", package == TexPackage::kOpusTeX ? 'Y' : 'N');
  if (settings_.mine) print("\\input dscgrphy\n");
  // %% prints one %, so the line after \input header holds only a comment sign.
  print("\\input header\n%%\n");
  // Only MusiXTeX output is wrapped in \startmuflex, which close ends with \endmuflex.
  if (package == TexPackage::kMusiXTeX) print("\\startmuflex%%\n");
}

void TexWriter::close() {
  if (package == TexPackage::kMusiXTeX) print("\\endmuflex%%\n");
  print("\\end%%\n");
  sink_.finish();
}

int16_t old_beam_at(const TexWriter& w, int k) {
  // A stave outside old_beam reads as 0, and set_old_beam ignores it, so callers need not check k.
  if (k < 0 || static_cast<size_t>(k) >= w.state.old_beam.size()) return 0;
  return w.state.old_beam[static_cast<size_t>(k)];
}

void set_old_beam(TexWriter& w, int k, int16_t d) {
  if (k < 0 || static_cast<size_t>(k) >= w.state.old_beam.size()) return;
  w.state.old_beam[static_cast<size_t>(k)] = d;
}

namespace {

// The letters above Latin-1 that the macro file defines with
// "\abc@defuni", in order; keep the two lists in step.
constexpr char32_t MACRO_LETTERS[] = {
    256,  257,  258,  259,  260,  261,  262,  263,  264,  265,  266,  267,  268,  269,
    270,  271,  274,  275,  276,  277,  278,  279,  280,  281,  282,  283,  284,  285,
    286,  287,  288,  289,  290,  291,  292,  293,  296,  297,  298,  299,  300,  301,
    302,  303,  304,  305,  308,  309,  310,  311,  313,  314,  315,  316,  321,  322,
    323,  324,  325,  326,  327,  328,  332,  333,  334,  335,  336,  337,  338,  339,
    340,  341,  342,  343,  344,  345,  346,  347,  348,  349,  350,  351,  352,  353,
    354,  355,  356,  357,  360,  361,  362,  363,  364,  365,  366,  367,  368,  369,
    370,  371,  372,  373,  374,  375,  376,  377,  378,  379,  380,  381,  382,  8211,
    8212, 8216, 8217, 8220, 8221, 8226, 8230, 8364,
};

// The TeX that prints an ASCII character as itself, or null when the
// character is its own TeX.
const char* tex_of_ascii(char c) {
  switch (c) {
    case '\\': return "$\\backslash$";
    case '{': return "$\\{$";
    case '}': return "$\\}$";
    case '$': return "\\$";
    case '&': return "\\&";
    case '#': return "\\#";
    case '%': return "\\%";
    case '_': return "\\_";
    case '^': return "\\^{}";
    case '~': return "\\~{}";
    case '<': return "$<$";
    case '>': return "$>$";
    case '|': return "$\\vert$";
    default: return nullptr;
  }
}

// A message's text: the letters of its escapes, without the characters
// that would end TeX's message or the line early.
std::string message_text(const std::string& text) {
  std::string out;
  for (char c : text_letters(text)) {
    // Example: "a{b}%c" becomes "abc".
    if (c != '{' && c != '}' && c != '%' && c != '\\' && c != '#') out += c;
  }
  return out;
}

// A source text under the `mine` setting: the discography's TeX in it,
// "{\XY}" (the macro of a D: field's code), is written as it stands, the
// rest as text.
void put_source_text(TexWriter& w, std::string_view text) {
  size_t from = 0;
  for (size_t at = text.find("{\\"); at != std::string_view::npos;
       at = text.find("{\\", at + 1)) {
    const size_t close = text.find('}', at);
    // Only a "{\" whose closing brace is 3 or 4 characters on is kept as it stands. Example: in
    // "a{\XY}b", a goes out as text, {\XY} as it is, then b. Other "{\" stay in the text and are
    // escaped.
    if (close == std::string_view::npos || close - at < 3 || close - at > 4) continue;
    put_text(w, text.substr(from, at - from));
    w.put(text.substr(at, close + 1 - at));
    from = close + 1;
    // at jumps to the closing brace, so the next search starts after it.
    at = close;
  }
  put_text(w, text.substr(from));
}

}  // namespace

bool printable_letter(char32_t c) {
  if (c >= 0xA0 && c <= 0xFF) return c != 0xA4 && c != 0xA5;
  // binary_search needs MACRO_LETTERS in ascending order. Letters from 0xA0 to 0xFF print, all but
  // 0xA4 and 0xA5.
  return std::binary_search(std::begin(MACRO_LETTERS), std::end(MACRO_LETTERS), c);
}

void put_text(TexWriter& w, std::string_view text, bool chord) {
  const std::string letters = text_letters(text);
  size_t i = 0;
  while (i < letters.size()) {
    const size_t at = i;
    const char32_t c = next_letter(letters, &i);
    if (c < 0x80) {
      const char ch = static_cast<char>(c);
      // In a chord name # becomes \Zsh instead of the escaped \#.
      const char* tex = chord && ch == '#' ? "\\Zsh " : tex_of_ascii(ch);
      if (tex != nullptr) {
        w.put(tex);
      } else {
        w.put(ch);
      }
    } else if (i - at == 1 || printable_letter(c)) {
      // A byte that starts no UTF-8 letter is a Latin-1 letter, as the
      // macro file reads it.
      w.put(std::string_view(letters).substr(at, i - at));
    } else {
      // Any other letter is written as ? with a warning that gives its code point and the whole
      // text.
      w.diagnostics().tune_warning("the letter U+%04X in \"%s\" cannot be printed: ? printed",
                                   static_cast<unsigned>(c), letters.c_str());
      w.put('?');
    }
  }
}

void draw_text(TexWriter& w, const char* type, const std::string& string) {
  // With no type the string is written unchanged, and the line ends with %.
  if (type == nullptr) {
    w.print("%s%%\n", string.c_str());
    return;
  }
  // In lenient mode a Z field becomes a TeX message. Other fields set \<type>true and
  // \<type>string with their text escaped; an empty text sets only \<type>true to N.
  if (w.settings().lenient && std::strcmp(type, "Z") == 0) {
    w.write("\\message{", message_text(string), "}%\n");
    return;
  }
  if (w.settings().lenient) {
    if (string.empty()) {
      w.write("\\def\\", type, "true{N}\n");
      return;
    }
    w.write("\\def\\", type, "true{Y}\\def\\", type, "string{");
    // Under mine, the S field keeps its discography macros as they stand.
    if (w.settings().mine && std::strcmp(type, "S") == 0) {
      put_source_text(w, string);
    } else {
      put_text(w, string);
    }
    w.put("}\n");
    return;
  }
  if (std::strcmp(type, "Z") == 0) {
    w.print("\\message{%s}%%\n", string.c_str());
    return;
  }
  // Outside lenient mode the text is written unescaped, so an unescaped #, % or & stops the run
  // with an error; a backslash just before it lets it through.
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
  // Resets the per-tune flags and starts on stave 0; in_tune marks that a tune is open.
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
  // With inline graces a macro switches the grace group off, and in_notes is left as it was.
  if (w.state.inline_graces) {
    w.put("\\abcgraceoff%\n");
    return;
  }
  w.put("\\egrace%\n");
  w.state.in_notes = false;
}

void next_stave(TexWriter& w) {
  w.put("&");
  // & moves output to the next stave, so the slur level moves with it.
  go_to_stave(w, static_cast<int16_t>(w.state.stave + 1));
}

void go_to_stave(TexWriter& w, int16_t k) {
  std::vector<int16_t>& open = w.state.stave_slurs;
  if (!open.empty()) {
    // Stave numbers outside the vector are clamped onto its ends, so staves past its size share
    // the last slot.
    const auto at = [&](int16_t stave) -> int16_t& {
      return open[static_cast<size_t>(std::clamp<int>(stave, 0, static_cast<int>(open.size()) - 1))];
    };
    // The current stave's slur level is saved before the target stave's level is restored; nothing
    // is kept while stave_slurs is empty.
    at(w.state.stave) = w.state.slur_level;
    w.state.slur_level = at(k);
  }
  w.state.stave = k;
}

void put_slur_number(TexWriter& w, int level) {
  if (w.state.stave_slurs.empty()) {
    w.put_int(level);
    return;
  }
  // Example: level 2 on stave 1 gives 12, written as {12}; level 3 on stave 0 gives the single
  // digit 3.
  const int n = level + 10 * w.state.stave;
  if (n >= 10) {
    w.write('{', n, '}');
  } else {
    w.put_int(n);
  }
}

void close_open(TexWriter& w) {
  // Closing and reopening the notes group returns output to the first stave, so stave 0's slur
  // level is restored.
  w.put("\\enotes\\notes");
  go_to_stave(w, 0);
}
