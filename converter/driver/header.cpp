#include "converter/driver/header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/int16.h"
#include "converter/driver/log.h"
#include "converter/driver/run.h"
#include "converter/driver/text.h"
#include "converter/tune/abc_text.h"

namespace {

// Tried in this order against the text after a title's first comma.
constexpr const char* kArticles[] = {"The", "An",  "A",  "Na",  "Da",  "Le", "La",
                                     "Lo",  "Lou", "Un", "Une", "Les", "L'"};

constexpr int BANNER_WIDTH = 79;

// The length of the longest start of `text` that leaves no brace open and
// does not end in a backslash that would take what follows it; a brace
// after a backslash is no group brace.
size_t balanced_length(const std::string& text) {
  std::vector<size_t> open;  // where the braces still open begin
  size_t end = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      if (i + 1 == text.size()) end = i;
      ++i;
    } else if (text[i] == '{') {
      open.push_back(i);
    } else if (text[i] == '}' && !open.empty()) {
      open.pop_back();
    }
  }
  return open.empty() ? end : std::min(end, open.front());
}

// The banner: ten asterisks, a blank, the title and a blank, then asterisks,
// all within 79 characters. It goes into TeX as the argument of \message: a
// title cut to the width must not leave a brace open there, nor end in a
// backslash that takes the closing brace, or TeX reads on past the line; so
// the cut then falls before the first brace left open or that backslash.
std::string banner(const std::string& title) {
  std::string head(BANNER_WIDTH, '*');
  head[10] = ' ';
  std::string middle = (title + " ").substr(0, BANNER_WIDTH - 11);
  if (middle.size() < title.size() + 1) middle.resize(balanced_length(middle));
  head.replace(11, middle.size(), middle);
  return head;
}

// Asks for this tune's transposition under plain -t.
void ask_transposition(Run& run) {
  Transposition& t = run.transposition;
  std::string& answer = run.header.trans;
  t.transpose = 0;
  std::printf("  Transpose? ");
  std::fflush(stdout);
  if (!read_console_line(answer)) answer.clear();
  if (!answer.empty() && (answer[0] == '^' || answer[0] == '_')) {
    t = interval(answer);
  } else {
    t.transpose = read_int16(answer.c_str(), 0);
    t.offset = 0;
    check_transposition_range(t);
    if (t.transpose != 0) {
      std::printf("  Note offset? ");
      std::fflush(stdout);
      if (!read_console_line(answer)) answer.clear();
      t.offset = read_int16(answer.c_str(), 0);
      check_transposition_range(t);
    }
  }
}

// Copies a line to the transposed output while the tune is transposed.
void copy_if_transposed(Run& run, const std::string& line) {
  if (run.transposition.active()) run.transposed.copy_line(line);
}

// Reads the next header line into `xline`; the end of the input inside a
// header is an error in the input.
void next_header_line(Run& run, const char* message) {
  HeaderState& header = run.header;
  if (header.early_next < header.early.size()) {
    run.xline = header.early[header.early_next++];
    return;
  }
  if (!run.input.next_line(run.xline)) abc_error("%s", message);
}

void append_separated(std::string& field, const std::string& text) {
  if (!field.empty()) field += ", ";
  field += text;
}

// A D: field (discography) under the `mine` setting.
void discography(Run& run, const std::string& line, const std::string& text) {
  std::string& s = run.entry.field('S');
  if (run.index_kind()) {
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
void header_field(Run& run, char letter, const std::string& line) {
  std::string text = line.substr(2);
  Record& entry = run.entry;
  HeaderState& header = run.header;
  std::vector<std::string>& title = header.title;
  const bool index_kind = run.index_kind();
  switch (letter) {
    case 'T':
      count_title(run.counts);
      if (index_kind) {
        if (run.settings.mine && !entry.field('S').empty()) {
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
      if (index_kind) {
        entry.field('A') = detex(text);
        title.back() += " (" + entry.field('A') + ")";
      } else {
        entry.field('A') = text;
      }
      break;
    case 'C':
      entry.field('C') = index_kind ? detex(text) : text;
      break;
    case 'S':
      if (!index_kind) append_separated(entry.field('S'), text);
      break;
    case 'D':
      if (run.settings.mine) discography(run, line, text);
      break;
    case 'Z':
      entry.field('Z') = detex(text);
      if (!index_kind) draw_text(*run.tex, "Z", entry.field('Z'));
      break;
    default:
      abc_warning(run.input.position(), "ignoring %c field in header", letter);
  }
}

// Passes over the free text lines after an H: field, up to the next field
// line, which is left in `xline` to be treated next.
void skip_history(Run& run) {
  for (;;) {
    next_header_line(run, "unrecognised line");
    if (run.xline.size() >= 2 && run.xline[1] == ':') return;
    copy_if_transposed(run, run.xline);
  }
}

void start_record(Run& run) {
  Record& entry = run.entry;
  for (std::string& f : entry.fields) f.clear();
  entry.bars.clear();
  entry.field('F') = run.basename;
  entry.field('M') = run.dflt_meter;
  entry.field('O') = run.dflt_origin;
  entry.field('R') = run.dflt_rhythm;
  entry.field('X') = stripcpy(run.header.number);
}

}  // namespace

std::string article(const std::string& s) {
  size_t comma = s.find(',');
  if (comma == std::string::npos) return s;
  // "\," is TeX's thin space, not a comma: moving the article would leave
  // the backslash at the title's end, where it takes TeX's closing brace.
  if (comma > 0 && s[comma - 1] == '\\') return s;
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

void read_header(Run& run) {
  std::string& xline = run.xline;
  HeaderState& header = run.header;
  const bool index_kind = run.index_kind();
  header.number = xline.substr(2);
  header.title.clear();

  // The title line.
  std::string& full_title = header.full_title;
  bool more = run.input.next_line(full_title);
  // Leniently, comment lines (directives "%%...") and header fields may stand
  // before the title: the comments are passed over, the fields read after it
  // (in the transposed copy too).
  header.early.clear();
  header.early_next = 0;
  while (more && run.settings.lenient &&
         (is_comment(full_title) ||
          (is_field(full_title) && std::strchr("KTX", full_title[0]) == nullptr))) {
    if (is_comment(full_title)) {
      if (run.copies_transposed()) xline += full_title;
    } else {
      header.early.push_back(full_title);
    }
    more = run.input.next_line(full_title);
  }
  // Leniently, a tune may have no title: its key line then ends the header.
  const bool untitled = more && run.settings.lenient && full_title.starts_with("K:");
  if (untitled) {
    header.early.push_back(full_title);
    full_title = "T:";
  }
  if (!more || !full_title.starts_with("T:")) {
    abc_error("T: field should follow X: field");
  }
  if (run.copies_transposed() && !untitled) xline += full_title;
  std::string tail;
  strip(full_title, tail);
  std::string text = full_title.substr(2);
  if (index_kind) {
    header.title.push_back(detex(text));
    full_title = article(header.title[0]);
  } else {
    header.title.push_back(article(text));
    full_title = detex(header.title[0]);
  }
  std::printf(" processing \"%s%4d %s\"\n", run.basename.c_str(), run.selection.x,
              full_title.c_str());
  // On a terminal the line shows before the tune's work; in a file it waits
  // in the buffer with the rest.
  if (run.console_is_terminal) std::fflush(stdout);
  if (!index_kind) draw_text(*run.tex, "Z", banner(full_title));
  if (run.options.transpose_mode == TransposeMode::kAskPerTune) ask_transposition(run);
  copy_if_transposed(run, xline);

  start_record(run);
  header.titles = 1;

  // The fields up to the K: line.
  next_header_line(run, "unrecognised line");
  while (!xline.starts_with("K:")) {
    copy_if_transposed(run, xline);
    if (!is_field(xline)) {
      if (!is_comment(xline)) abc_error("unrecognised line");
    } else if (std::strchr("BEGILMNOPQR", xline[0]) != nullptr) {
      run.entry.field(xline[0]) = stripcpy(std::string_view(xline).substr(2));
    } else if (xline[0] == 'H') {
      skip_history(run);
      continue;
    } else {
      strip(xline, tail);
      header_field(run, xline[0], xline);
    }
    next_header_line(run, "unrecognised line");
  }
  strip(xline, header.key_comment);
  run.entry.field('K') = xline.substr(2);
}
