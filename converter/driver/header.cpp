#include "converter/driver/header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/int16.h"
#include "converter/driver/log.h"
#include "converter/driver/text.h"
#include "converter/music/key.h"
#include "converter/music/voice_definition.h"
#include "converter/tune/abc_text.h"

namespace {

// Tried in this order against the text after a title's first comma.
constexpr const char* ARTICLES[] = {"The", "An",  "A",  "Na",  "Da",  "Le", "La",
                                     "Lo",  "Lou", "Un", "Une", "Les", "L'"};

// Reading one header: the run's loan, the header being filled, the line
// being treated and the lenient reading's early fields.
struct HeaderRead {
  const HeaderSetup& setup;
  std::string& xline;  // the line being treated
  TuneHeader& header;  // the header being read
  // Lenient: header fields met before the title, read after it in order.
  std::vector<std::string> early;
  size_t early_next = 0;  // the next of `early` to read
  char last_letter = '\0';  // lenient: the field a "+:" line goes on with

  bool index_kind() const { return setup.kind == OutputKind::kIndex; }
};

// A header text as plain text (the index's, the progress line's): without
// TeX's backslash sequences; leniently, the notation's escapes first read
// as the letters they name.
std::string plain_text(const HeaderRead& h, const std::string& text) {
  return detex(h.setup.settings.lenient ? text_letters(text) : text);
}

// Asks for this tune's transposition under plain -t.
void ask_transposition(Transposition& t, Diagnostics& diagnostics) {
  std::string answer;
  t.transpose = 0;
  diagnostics.progress("  Transpose? ");
  diagnostics.flush_progress();
  if (!read_console_line(answer)) answer.clear();
  if (!answer.empty() && (answer[0] == '^' || answer[0] == '_')) {
    t = interval(answer);
  } else {
    t.transpose = read_int16(answer.c_str(), 0);
    t.offset = 0;
    check_transposition_range(t);
    if (t.transpose != 0) {
      diagnostics.progress("  Note offset? ");
      diagnostics.flush_progress();
      if (!read_console_line(answer)) answer.clear();
      t.offset = read_int16(answer.c_str(), 0);
      check_transposition_range(t);
    }
  }
}

// Copies a line to the transposed output while the tune is transposed.
void copy_if_transposed(const HeaderRead& h, const std::string& line) {
  if (h.setup.transposed != nullptr && h.setup.transposition.active()) {
    h.setup.transposed->copy_line(line);
  }
}

// Reads the next line of the header's text into `line`; false at the
// input's end. Leniently, empty lines are passed over (collections lay
// their headers out with them; `after_empty` tells whether any was), and
// so are PostScript blocks from "%%beginps" to "%%endps".
bool next_text_line(const HeaderSetup& setup, std::string& line, bool& after_empty) {
  after_empty = false;
  if (!setup.input.next_line(line)) return false;
  if (!setup.settings.lenient) return true;
  for (;;) {
    if (line.starts_with("%%beginps")) {
      while (setup.input.next_line(line) && !line.starts_with("%%endps")) {
      }
    } else if (is_blank_line(line)) {
      after_empty = true;
    } else {
      return true;
    }
    if (!setup.input.next_line(line)) return false;
  }
}

// Leniently, the header ends at the input's end, or at an X: line after an
// empty line: the next tune's.
bool header_ends(const HeaderSetup& setup, bool more, const std::string& line, bool after_empty) {
  return setup.settings.lenient && (!more || (after_empty && line.starts_with("X:")));
}

// Leniently, the header ends without a K: line at the input's end or at
// the next tune's X: line: the tune has no body, and its key is C.
void end_without_key(HeaderRead& h, bool at_next_tune) {
  h.header.no_body = true;
  h.header.next_tune_follows = at_next_tune;
  h.xline = "K:\n";
}

// Reads the next header line into `xline`; the end of the input inside a
// header is an error in the input (leniently, the header's end). Returns
// false when the header ended.
bool next_header_line(HeaderRead& h, const char* message) {
  if (h.early_next < h.early.size()) {
    h.xline = h.early[h.early_next++];
    return true;
  }
  bool after_empty = false;
  const bool more = next_text_line(h.setup, h.xline, after_empty);
  if (header_ends(h.setup, more, h.xline, after_empty)) {
    end_without_key(h, more);
    return false;
  }
  if (!more) abc_error("%s", message);
  return true;
}

void append_separated(std::string& field, const std::string& text) {
  if (!field.empty()) field += ", ";
  field += text;
}

// Lenient: a further N: line joins the notes before it, after a blank when
// they end a sentence or a clause, else after "; ".
void append_note(std::string& field, const std::string& text) {
  if (text.empty()) return;
  if (!field.empty()) {
    field += std::strchr(".,;:!?", field.back()) != nullptr ? " " : "; ";
  }
  field += text;
}

// A D: field (discography) under the `mine` setting.
void discography(HeaderRead& h, const std::string& line, const std::string& text) {
  std::string& s = h.header.field('S');
  if (h.index_kind()) {
    if (s.empty()) s = " ";
    size_t n = (text.size() >= 5 && text[4] == '_') ? 4 : 5;
    s += ":" + text.substr(0, n);
    return;
  }
  if (!s.empty()) s += ", ";
  s += "{\\" + text.substr(0, 2) + "}";
  if (line.size() > 7) s += " -- " + line.substr(7);
}

// A further title: its index form (after the `mine` setting's discography
// of the title before) or its display form.
void further_title(HeaderRead& h, const std::string& text) {
  TuneHeader& header = h.header;
  std::vector<std::string>& titles = header.titles;
  count_title(h.setup.counts);
  header.written_titles.push_back(text);
  if (!h.index_kind()) {
    titles.push_back(article(text));
    return;
  }
  if (h.setup.settings.mine && !header.field('S').empty()) {
    titles.back() += header.field('S');
    header.field('S').clear();
  }
  titles.push_back(plain_text(h, text));
}

// A header field other than "BEGILMNOPQR", its line already stripped.
void header_field(HeaderRead& h, char letter, const std::string& line) {
  std::string text = line.substr(2);
  TuneHeader& header = h.header;
  const bool index_kind = h.index_kind();
  switch (letter) {
    case 'T':
      further_title(h, text);
      break;
    case 'A':
      if (index_kind) {
        header.field('A') = plain_text(h, text);
        header.titles.back() += " (" + header.field('A') + ")";
      } else {
        header.field('A') = text;
      }
      break;
    case 'C':
      if (h.setup.settings.lenient) {
        // Every composer line prints.
        append_separated(header.field('C'), index_kind ? plain_text(h, text) : text);
      } else {
        header.field('C') = index_kind ? plain_text(h, text) : text;
      }
      break;
    case 'S':
      if (!index_kind) append_separated(header.field('S'), text);
      break;
    case 'D':
      if (h.setup.settings.mine) discography(h, line, text);
      break;
    case 'Z':
      header.field('Z') = plain_text(h, text);
      if (h.setup.watcher != nullptr) h.setup.watcher->z_field(header.field('Z'));
      break;
    case 'V':
      // Leniently, a voice's definition: its clef is read with the tune.
      if (h.setup.settings.lenient) {
        header.voices.push_back(read_voice_definition(text));
        break;
      }
      [[fallthrough]];
    default:
      h.setup.diagnostics.warning("ignoring %c field in header", letter);
  }
}

// A field of the letters "BEGILMNOPQR", its line not stripped: the text
// replaces what the header held, but leniently notes (N:) add up.
void plain_field(HeaderRead& h, char letter, const std::string& line) {
  std::string text = stripcpy(std::string_view(line).substr(2));
  if (letter == 'N' && h.setup.settings.lenient) {
    append_note(h.header.field('N'), text);
  } else {
    h.header.field(letter) = std::move(text);
  }
}

// Lenient: whether the line is a field of a lower-case letter ("r:", a
// remark; "m:", "s:") or a continuation "+:", which the header passes over
// or adds to the field before it.
bool is_lower_field(std::string_view line) {
  return line.size() >= 2 && ((line[0] >= 'a' && line[0] <= 'z') || line[0] == '+') &&
         line[1] == ':';
}

// Lenient: a "+:" line goes on with the text of the field before it.
void continue_field(HeaderRead& h, const std::string& line) {
  std::string text = stripcpy(std::string_view(line).substr(2));
  const char letter = h.last_letter;
  if (text.empty() || letter == '\0') return;
  std::string* field = nullptr;
  if (letter == 'T') {
    field = &h.header.titles.back();
    std::string& written = h.header.written_titles.back();
    if (!written.empty()) written += ' ';
    written += text;
  } else if (std::strchr("ABCDGNORSZ", letter) != nullptr) {
    field = &h.header.field(letter);
  }
  if (field == nullptr) return;
  if (!field->empty()) *field += ' ';
  *field += text;
}

// Passes over the free text lines after an H: field, up to the next field
// line, which is left in `xline` to be treated next.
void skip_history(HeaderRead& h) {
  for (;;) {
    next_header_line(h, "unrecognised line");
    if (h.xline.size() >= 2 && h.xline[1] == ':') return;
    copy_if_transposed(h, h.xline);
  }
}

// The fields the header starts from: the file's, and the number.
void start_fields(HeaderRead& h) {
  TuneHeader& header = h.header;
  const FileDefaults& file = h.setup.file;
  header.field('F') = file.basename;
  header.field('M') = file.meter;
  header.field('O') = file.origin;
  header.field('R') = file.rhythm;
  header.field('X') = stripcpy(header.number);
}

// Reads the title line after the X: line into `title`. Leniently, comment
// lines (directives "%%...") and header fields may stand before the title:
// the comments are passed over (kept in the transposed copy of the X:
// line), the fields read after it; and a tune may have no title, its key
// line then ending the header. Returns whether the tune has no title.
bool read_title_line(HeaderRead& h, std::string& title) {
  const HeaderSetup& setup = h.setup;
  const bool lenient = setup.settings.lenient;
  bool after_empty = false;
  bool more = next_text_line(setup, title, after_empty);
  while (more && lenient &&
         (is_comment(title) || (is_field(title) && std::strchr("KTX", title[0]) == nullptr))) {
    if (is_comment(title)) {
      score_line(title, h.header.score);
      if (setup.transposed != nullptr) h.xline += title;
    } else {
      h.early.push_back(title);
    }
    more = next_text_line(setup, title, after_empty);
  }
  if (header_ends(setup, more, title, after_empty)) {
    // A header that ends before its key: no title, no body.
    end_without_key(h, more);
    title = "T:";
    return true;
  }
  const bool untitled = more && lenient && title.starts_with("K:");
  if (untitled) {
    h.early.push_back(title);
    title = "T:";
  }
  if (!more || !title.starts_with("T:")) abc_error("T: field should follow X: field");
  if (setup.transposed != nullptr && !untitled) h.xline += title;
  return untitled;
}

// The first title: read, shown in the progress line and the banner; then
// the transposition is asked for and the X: and title lines copied.
void first_title(HeaderRead& h) {
  const HeaderSetup& setup = h.setup;
  std::string full_title;
  read_title_line(h, full_title);
  std::string tail;
  strip(full_title, tail);
  std::string text = full_title.substr(2);
  std::vector<std::string>& titles = h.header.titles;
  if (h.index_kind()) {
    titles.push_back(plain_text(h, text));
    full_title = article(titles[0]);
  } else {
    titles.push_back(article(text));
    full_title = plain_text(h, titles[0]);
  }
  h.header.written_titles.push_back(text);
  // The lenient reading's messages name the tune as this line does.
  if (setup.settings.lenient) setup.diagnostics.name_tune(full_title);
  setup.diagnostics.progress(" processing \"%s%4d %s\"\n", setup.file.basename.c_str(), setup.x,
                             full_title.c_str());
  // On a terminal the line shows before the tune's work; in a file it waits
  // in the buffer with the rest.
  if (setup.console_is_terminal) setup.diagnostics.flush_progress();
  if (setup.watcher != nullptr) setup.watcher->title_read(full_title);
  if (setup.ask_transposition) ask_transposition(setup.transposition, setup.diagnostics);
  copy_if_transposed(h, h.xline);
}

// The fields after the title, up to the K: line, which is left in `xline`.
void fields_to_key(HeaderRead& h) {
  std::string tail;
  if (h.header.no_body || !next_header_line(h, "unrecognised line")) return;
  while (!h.xline.starts_with("K:")) {
    const std::string& line = h.xline;
    copy_if_transposed(h, line);
    const bool lenient = h.setup.settings.lenient;
    if (!is_field(line)) {
      if (lenient && is_lower_field(line)) {
        if (line[0] == '+') continue_field(h, line);
      } else if (!is_comment(line)) {
        abc_error("unrecognised line");
      } else if (lenient) {
        score_line(line, h.header.score);
      }
    } else if (std::strchr("BEGILMNOPQR", line[0]) != nullptr) {
      h.last_letter = line[0];
      plain_field(h, line[0], line);
    } else if (line[0] == 'H') {
      skip_history(h);
      continue;
    } else {
      h.last_letter = line[0];
      strip(h.xline, tail);
      header_field(h, h.xline[0], h.xline);
    }
    if (!next_header_line(h, "unrecognised line")) return;
  }
}

// Lenient: the K: line's settings after its key ("clef=bass") are kept
// apart, and go on after the key in the transposed copy; a K: line without
// a key ("K:none", "K:clef=bass", "K:") is in C.
void key_line(TuneHeader& header) {
  KeyText key = read_key_text(header.field('K'));
  header.key_settings = key.settings;
  if (!header.key_settings.empty()) header.key_comment.insert(0, " " + header.key_settings);
  header.field('K') = key.none ? "C" : key.key;
}

}  // namespace

std::string article(const std::string& s) {
  size_t comma = s.find(',');
  if (comma == std::string::npos) return s;
  // "\," is TeX's thin space, not a comma: moving the article would leave
  // the backslash at the title's end, where it takes TeX's closing brace.
  if (comma > 0 && s[comma - 1] == '\\') return s;
  std::string rest = comma + 2 <= s.size() ? s.substr(comma + 2) : std::string();
  for (const char* word : ARTICLES) {
    if (rest != word) continue;
    std::string t = word;
    if (t.back() != '\'') t += ' ';
    return t + s.substr(0, comma);
  }
  return s;
}

std::string plain_title(const std::string& text, bool lenient) {
  return std::string(trimmed(detex(lenient ? text_letters(text) : text)));
}

std::string detex(const std::string& s) {
  std::string t;
  size_t i = 0, n = s.size();
  while (i < n) {
    if (s[i] != '\\') {
      t += s[i++];
      continue;
    }
    ++i;  // the backslash
    if (i >= n) break;
    if (s[i] == '&') {
      t += s[i++];
      continue;
    }
    ++i;  // the character after it
    if (i < n && s[i] == ' ') ++i;
    if (i >= n) break;
    t += s[i++];  // copied unexamined
  }
  return t;
}

void read_header(std::string& xline, const HeaderSetup& setup, TuneHeader& header) {
  header.clear();
  HeaderRead h{setup, xline, header, {}, 0};
  h.header.number.assign(xline, 2);
  setup.diagnostics.begin_tune(h.header.number);
  first_title(h);
  start_fields(h);
  fields_to_key(h);
  strip(xline, h.header.key_comment);
  h.header.field('K').assign(xline, 2);
  if (setup.settings.lenient) key_line(h.header);
}

void take_later_fields(const HeaderSetup& setup, TuneHeader& header) {
  std::string line;
  HeaderRead h{setup, line, header, {}, 0};
  for (const std::string& field : header.later_fields) {
    line = field;
    if (std::strchr("BGNOR", line[0]) != nullptr) {
      plain_field(h, line[0], line);
    } else {
      header_field(h, line[0], line);
    }
  }
  header.later_fields.clear();
}
