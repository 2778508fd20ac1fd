#include "converter/driver/header.h"

#include <cstdio>
#include <cstring>

#include "common/int16.h"
#include "converter/driver/driver.h"
#include "converter/driver/log.h"
#include "converter/driver/text.h"
#include "converter/music/transpose.h"
#include "converter/reader/input.h"
#include "converter/tex/output.h"

HeaderState header;

namespace {

// Tried in this order against the text after a title's first comma.
constexpr const char* kArticles[] = {"The", "An", "A",  "Na",  "Da",  "Le", "La",
                                     "Lo",  "Lou", "Un", "Une", "Les", "L'"};

constexpr int BANNER_WIDTH = 79;

bool index_kind() { return driver.f == 'i'; }

bool transposing() { return trans_state.offset != 0 || trans_state.transpose != 0; }

// The banner: ten asterisks, a blank, the title and a blank, then asterisks,
// all within 79 characters.
std::string banner(const std::string& title) {
  std::string head(BANNER_WIDTH, '*');
  head[10] = ' ';
  std::string middle = (title + " ").substr(0, BANNER_WIDTH - 11);
  head.replace(11, middle.size(), middle);
  return head;
}

// Asks for this tune's transposition under plain -t.
void ask_transposition() {
  trans_state.transpose = 0;
  std::printf("  Transpose? ");
  std::fflush(stdout);
  if (!read_console_line(header.trans)) header.trans.clear();
  if (!header.trans.empty() && (header.trans[0] == '^' || header.trans[0] == '_')) {
    interval(header.trans);
  } else {
    trans_state.transpose = read_int16(header.trans.c_str(), 0);
    trans_state.offset = 0;
    check_transposition_range();
    if (trans_state.transpose != 0) {
      std::printf("  Note offset? ");
      std::fflush(stdout);
      if (!read_console_line(header.trans)) header.trans.clear();
      trans_state.offset = read_int16(header.trans.c_str(), 0);
      check_transposition_range();
    }
  }
}

// Reads the next header line into `xline`; the end of the input inside a
// header is an error in the input.
void next_header_line(const char* message) {
  if (!getsIn(driver.xline)) abc_error("%s", message);
}

void append_separated(std::string& field, const std::string& text) {
  if (!field.empty()) field += ", ";
  field += text;
}

// A D: field (discography) under the `mine` setting.
void discography(const std::string& line, const std::string& text) {
  std::string& s = driver.entry.field('S');
  if (index_kind()) {
    if (s.empty()) s = " ";
    size_t n = (text.size() >= 5 && text[4] == '_') ? 4 : 5;
    s += ":" + text.substr(0, n);
    return;
  }
  if (!s.empty()) s += ", ";
  s += "{\\" + text.substr(0, 2) + "}";
  if (line.size() > 7) s += " -- " + line.substr(7);
}

// A header field other than "BEGILMNOPQR", its line already stripped.
void header_field(char letter, const std::string& line) {
  std::string text = line.substr(2);
  Record& entry = driver.entry;
  std::vector<std::string>& title = header.title;
  switch (letter) {
    case 'T':
      count_title();
      if (index_kind()) {
        if (settings.mine && !entry.field('S').empty()) {
          title.back() += entry.field('S');
          entry.field('S').clear();
        }
        title.push_back(detex(text));
      } else {
        title.push_back(article(text));
      }
      ++header.titles;
      break;
    case 'A':
      if (index_kind()) {
        entry.field('A') = detex(text);
        title.back() += " (" + entry.field('A') + ")";
      } else {
        entry.field('A') = text;
      }
      break;
    case 'C':
      entry.field('C') = index_kind() ? detex(text) : text;
      break;
    case 'S':
      if (!index_kind()) append_separated(entry.field('S'), text);
      break;
    case 'D':
      if (settings.mine) discography(line, text);
      break;
    case 'Z':
      entry.field('Z') = detex(text);
      if (!index_kind()) draw_text("Z", entry.field('Z'));
      break;
    default:
      abc_warning("ignoring %c field in header", letter);
  }
}

// Passes over the free text lines after an H: field, up to the next field
// line, which is left in `xline` to be treated next.
void skip_history() {
  for (;;) {
    next_header_line("unrecognised line");
    if (driver.xline.size() >= 2 && driver.xline[1] == ':') return;
    if (transposing()) output_transline(driver.xline);
  }
}

void start_record() {
  Record& entry = driver.entry;
  for (std::string& f : entry.fields) f.clear();
  entry.present.fill(true);
  entry.bars.clear();
  entry.field('F') = driver.basename;
  entry.field('M') = driver.dflt_meter;
  entry.field('O') = driver.dflt_origin;
  entry.field('R') = driver.dflt_rhythm;
  entry.field('X') = stripcpy(header.number);
}

}  // namespace

std::string article(const std::string& s) {
  size_t comma = s.find(',');
  if (comma == std::string::npos) return s;
  std::string rest = comma + 2 <= s.size() ? s.substr(comma + 2) : std::string();
  for (const char* word : kArticles) {
    if (rest != word) continue;
    std::string t = word;
    if (t.back() != '\'') t += ' ';
    return t + s.substr(0, comma);
  }
  return s;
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

void read_header() {
  std::string& xline = driver.xline;
  header.number = xline.substr(2);
  header.title.clear();

  // The title line.
  std::string& full_title = header.full_title;
  if (!getsIn(full_title) || !full_title.starts_with("T:")) {
    abc_error("T: field should follow X: field");
  }
  if (driver.trnsps != 0) xline += full_title;
  std::string tail;
  strip(full_title, tail);
  std::string text = full_title.substr(2);
  if (index_kind()) {
    header.title.push_back(detex(text));
    full_title = article(header.title[0]);
  } else {
    header.title.push_back(article(text));
    full_title = detex(header.title[0]);
  }
  std::printf(" processing \"%s%4d %s\"\n", driver.basename.c_str(), driver.selection.x,
              full_title.c_str());
  std::fflush(stdout);
  if (!index_kind()) {
    header.head = banner(full_title);
    draw_text("Z", header.head);
  }
  if (driver.trnsps == 1) ask_transposition();
  if (transposing()) output_transline(xline);

  start_record();
  header.titles = 1;

  // The fields up to the K: line.
  next_header_line("unrecognised line");
  while (!xline.starts_with("K:")) {
    if (transposing()) output_transline(xline);
    if (!is_field(xline)) {
      if (!is_comment(xline)) abc_error("unrecognised line");
    } else if (std::strchr("BEGILMNOPQR", xline[0]) != nullptr) {
      driver.entry.field(xline[0]) = stripcpy(std::string_view(xline).substr(2));
    } else if (xline[0] == 'H') {
      skip_history();
      continue;
    } else {
      strip(xline, tail);
      header_field(xline[0], xline);
    }
    next_header_line("unrecognised line");
  }
  strip(xline, header.key_comment);
  driver.entry.field('K') = xline.substr(2);
}
