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

bool score_line(std::string_view line, ScoreLayout& layout) {
  for (const std::string_view word : {std::string_view("%%score"), std::string_view("%%staves")}) {
    if (line.starts_with(word) && line.size() > word.size() && is_blank(line[word.size()])) {
      layout = read_score_layout(stripcpy(line.substr(word.size())));
      return true;
    }
  }
  return false;
}

std::string stripcpy(std::string_view in) {
  size_t cut = cut_point(in);
  return std::string(cut == std::string_view::npos ? in : in.substr(0, cut));
}

bool is_blank_line(std::string_view line) {
  for (char c : line) {
    if (c == '\n') return true;
    if (!is_blank(c)) return false;
  }
  return true;
}

std::string left_trimmed(std::string_view in) {
  const size_t start = in.find_first_not_of(" \t");
  return std::string(start == std::string_view::npos ? std::string_view() : in.substr(start));
}

std::string_view trimmed(std::string_view in) {
  const size_t start = in.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return in.substr(start, in.find_last_not_of(" \t") + 1 - start);
}

namespace {

// The accented letters of the text escapes: a mark, the name the letters'
// entities end with ("&eacute;"), the letters it takes and, in the same
// order, the letters it makes.
struct Accent {
  char mark;
  std::string_view entity;
  std::string_view bases;
  std::u32string_view letters;
};
constexpr Accent ACCENTS[] = {
    {'`', "grave", "AEIOUaeiou", U"ÀÈÌÒÙàèìòù"},
    {'\'', "acute", "AEIOUYaeiouyCcLlNnRrSsZz", U"ÁÉÍÓÚÝáéíóúýĆćĹĺŃńŔŕŚśŹź"},
    {'^', "circ", "AEIOUaeiouCcGgHhJjSsWwYy", U"ÂÊÎÔÛâêîôûĈĉĜĝĤĥĴĵŜŝŴŵŶŷ"},
    {'"', "uml", "AEIOUYaeiouy", U"ÄËÏÖÜŸäëïöüÿ"},
    {'~', "tilde", "ANOanoIiUu", U"ÃÑÕãñõĨĩŨũ"},
    {'c', "cedil", "CcGgKkLlNnRrSsTt", U"ÇçĢģĶķĻļŅņŖŗŞşŢţ"},
    {'a', "ring", "AaUu", U"ÅåŮů"},
    {'o', "slash", "Oo", U"Øø"},
    {'u', "breve", "AaEeGgIiOoUu", U"ĂăĔĕĞğĬĭŎŏŬŭ"},
    {'v', "caron", "CcDdEeNnRrSsTtZz", U"ČčĎďĚěŇňŘřŠšŤťŽž"},
    {'H', "dblac", "OoUu", U"ŐőŰű"},
    {';', "ogon", "AaEeIiUu", U"ĄąĘęĮįŲų"},
    {'=', "macr", "AaEeIiOoUu", U"ĀāĒēĪīŌōŪū"},
    {'.', "dot", "CcEeGgIZz", U"ĊċĖėĠġİŻż"},
};

// Two-letter escapes that are letters of their own: "\ss", "\ae" and the
// rest; "\AA" and "\OO" as the capitals of "\aa" and "\oo".
struct Named {
  std::string_view name;
  char32_t letter;
};
constexpr Named LIGATURES[] = {
    {"ss", U'ß'}, {"ae", U'æ'}, {"AE", U'Æ'}, {"oe", U'œ'},
    {"OE", U'Œ'}, {"AA", U'Å'}, {"OO", U'Ø'},
};

// Named entities other than the accented letters.
constexpr Named ENTITIES[] = {
    {"amp", U'&'},      {"lt", U'<'},      {"gt", U'>'},       {"quot", U'"'},
    {"apos", U'\''},    {"nbsp", U'\u00A0'}, {"szlig", U'ß'},  {"aelig", U'æ'},
    {"AElig", U'Æ'},    {"oelig", U'œ'},   {"OElig", U'Œ'},    {"eth", U'ð'},
    {"ETH", U'Ð'},      {"thorn", U'þ'},   {"THORN", U'Þ'},    {"copy", U'©'},
    {"reg", U'®'},      {"deg", U'°'},     {"laquo", U'«'},    {"raquo", U'»'},
    {"iexcl", U'¡'},    {"iquest", U'¿'},  {"sect", U'§'},     {"para", U'¶'},
    {"middot", U'·'},   {"times", U'×'},   {"divide", U'÷'},   {"plusmn", U'±'},
    {"micro", U'µ'},    {"pound", U'£'},   {"cent", U'¢'},     {"frac12", U'½'},
    {"frac14", U'¼'},   {"frac34", U'¾'},  {"sup1", U'¹'},     {"sup2", U'²'},
    {"sup3", U'³'},     {"ndash", U'–'},   {"mdash", U'—'},    {"lsquo", U'‘'},
    {"rsquo", U'’'},    {"ldquo", U'“'},   {"rdquo", U'”'},    {"hellip", U'…'},
    {"bull", U'•'},     {"euro", U'€'},    {"dotless", U'ı'},  {"Lstrok", U'Ł'},
    {"lstrok", U'ł'},
};

// The letter of mark `mark` on `base`, or 0.
char32_t accented(char mark, char base) {
  for (const Accent& a : ACCENTS) {
    if (a.mark != mark) continue;
    size_t at = a.bases.find(base);
    return at == std::string_view::npos ? 0 : a.letters[at];
  }
  return 0;
}

// The letter of the entity name `name` (between '&' and ';'), or 0.
char32_t entity_letter(std::string_view name) {
  for (const Named& n : ENTITIES) {
    if (n.name == name) return n.letter;
  }
  if (name.size() < 2) return 0;
  for (const Accent& a : ACCENTS) {
    if (name.substr(1) == a.entity) return accented(a.mark, name[0]);
  }
  return 0;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_letter_code(char32_t c) {
  return c != 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The number of exactly `n` digits in base `base` at the start of `text`,
// or 0 when there are fewer.
char32_t fixed_number(std::string_view text, size_t n) {
  if (text.size() < n) return 0;
  char32_t c = 0;
  for (size_t i = 0; i < n; ++i) {
    int d = hex_digit(text[i]);
    if (d < 0) return 0;
    c = c * 16 + static_cast<char32_t>(d);
  }
  return is_letter_code(c) ? c : 0;
}

// The escape at the start of `text` (a backslash or '&'): its letter and
// its length, or a letter 0 when the text starts with no escape.
struct Escape {
  char32_t letter = 0;
  size_t length = 0;
};

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The letters of TeX's accents, written as older files write them: a
// mark's letter in braces ("\'{e}", "\c{c}", "\'{\i}"), a dotless i
// after a sign ("\'\i"), a blank after a mark that is a letter ("\c c",
// "\v s"); "\o", "\O", "\l", "\L" and "\i" before no letter.
Escape tex_accent(std::string_view t) {
  const char c = t[1];
  char32_t letter = 0;
  if (t.substr(2, 4) == "{\\i}" && (letter = accented(c, 'i')) != 0) return {letter, 6};
  if (t.size() >= 5 && t[2] == '{' && t[4] == '}' && (letter = accented(c, t[3])) != 0) {
    return {letter, 5};
  }
  if (!is_ascii_letter(c) && t.substr(2, 2) == "\\i" && (letter = accented(c, 'i')) != 0) {
    return {letter, 4};
  }
  if (is_ascii_letter(c) && t.size() >= 4 && t[2] == ' ' && (letter = accented(c, t[3])) != 0) {
    return {letter, 4};
  }
  if (t.size() == 2 || !is_ascii_letter(t[2])) {
    constexpr Named SINGLE_LETTERS[] = {
        {"o", U'ø'}, {"O", U'Ø'}, {"l", U'ł'}, {"L", U'Ł'}, {"i", U'ı'},
    };
    for (const Named& n : SINGLE_LETTERS) {
      if (n.name[0] == c) return {n.letter, 2};
    }
  }
  return {};
}

Escape backslash_escape(std::string_view t) {
  if (t.size() < 2) return {};
  const char c = t[1];
  const Escape tex = tex_accent(t);
  if (tex.letter != 0) return tex;
  if (std::string_view("\\&#%$_{}~").find(c) != std::string_view::npos && c != '\0') {
    // "\~n" is a letter with a tilde; "\~" before anything else a tilde.
    if (c != '~' || t.size() < 3 || accented('~', t[2]) == 0) return {static_cast<char32_t>(c), 2};
  }
  if (c == 'u' && fixed_number(t.substr(2), 4) != 0) return {fixed_number(t.substr(2), 4), 6};
  if (c == 'U' && fixed_number(t.substr(2), 8) != 0) return {fixed_number(t.substr(2), 8), 10};
  if (t.size() < 3) return {};
  for (const Named& n : LIGATURES) {
    if (t.substr(1, 2) == n.name) return {n.letter, 3};
  }
  char32_t letter = accented(c, t[2]);
  return letter != 0 ? Escape{letter, 3} : Escape{};
}

Escape entity_escape(std::string_view t) {
  size_t semi = t.find(';');
  if (semi == std::string_view::npos || semi < 2 || semi > 10) return {};
  std::string_view name = t.substr(1, semi - 1);
  if (name[0] != '#') return {entity_letter(name), semi + 1};
  const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
  std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return {};
  char32_t c = 0;
  for (char d : digits) {
    int v = hex ? hex_digit(d) : (d >= '0' && d <= '9' ? d - '0' : -1);
    if (v < 0) return {};
    c = c * (hex ? 16 : 10) + static_cast<char32_t>(v);
  }
  return is_letter_code(c) ? Escape{c, semi + 1} : Escape{};
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t next_letter(std::string_view text, size_t* at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const size_t i = *at;
  const unsigned char lead = byte(i);
  const size_t n = lead >= 0xF5 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  char32_t c = n == 4 ? lead & 0x07 : n == 3 ? lead & 0x0F : n == 2 ? lead & 0x1F : lead;
  if (n > 1 && i + n <= text.size()) {
    bool whole = true;
    for (size_t k = 1; k < n && whole; ++k) {
      whole = (byte(i + k) & 0xC0) == 0x80;
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms and surrogates are no letters: the lead is a byte.
    const char32_t least = n == 3 ? 0x800 : n == 4 ? 0x10000 : 0x80;
    if (whole && c >= least && is_letter_code(c)) {
      *at = i + n;
      return c;
    }
  }
  *at = i + 1;
  return lead;
}

std::string text_letters(std::string_view text) {
  // Most texts hold no escape: they are their own letters.
  bool escapes = false;
  for (const char c : text) escapes = escapes || c == '\\' || c == '&';
  if (!escapes) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    Escape e;
    if (c == '\\') e = backslash_escape(text.substr(i));
    if (c == '&') e = entity_escape(text.substr(i));
    if (c == '{' && i + 1 < text.size() && text[i + 1] == '\\') {
      // A group of one escape, "{\'e}", is its letter.
      e = backslash_escape(text.substr(i + 1));
      const size_t close = i + 1 + e.length;
      e = e.letter != 0 && close < text.size() && text[close] == '}' ? Escape{e.letter, e.length + 2}
                                                                      : Escape{};
    }
    if (e.letter == 0) {
      out += c;
      ++i;
      continue;
    }
    append_utf8(out, e.letter);
    i += e.length;
    // TeX's empty group after a letter's control word ("\ss{}") ends it.
    if (c == '\\' && is_ascii_letter(text[i - 1]) && text.substr(i, 2) == "{}") i += 2;
  }
  return out;
}
