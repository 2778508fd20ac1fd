#include "converter/reader/scanner.h"

#include <cstring>
#include <string_view>

#include "common/int16.h"
#include "converter/reader/fields_marks.h"
#include "converter/reader/notes.h"
#include "converter/reader/other_voices.h"
#include "converter/reader/symbols.h"
#include "converter/tune/abc_text.h"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The value of the digit run at `p` (its length in `*length`) as a 16-bit
// number: an overlong run wraps like every number of the data model.
int digit_run(const char* p, int* length) {
  int16_t value = 0;
  int n = 0;
  while (is_digit(p[n])) {
    value = wrap16(value * 10 + (p[n] - '0'));
    ++n;
  }
  *length = n;
  return value;
}

// A line that holds only blanks and tabs before its newline (or nothing).
bool is_blank_line(const std::string& line) {
  for (char c : line) {
    if (c == '\n') return true;
    if (!is_blank(c)) return false;
  }
  return true;
}

// Leniently read: the length of an element at `p` that runs to the sign
// `close` (an inline field "[K:...]" to ']', a decoration "!name!" to '!'),
// both ends included, or 0 when the line ends before it closes.
int closed_length(const char* p, char close) {
  int n = 1;
  while (p[n] != close && p[n] != '\n' && p[n] != '\0') ++n;
  return p[n] == close ? n + 1 : 0;
}

// Leniently read: a chord name that `after` follows waits for the next
// note, as other ABC tools read it: blanks, a tuplet, the line's end, a
// continuation or a comment, or another chord name.
bool gchord_waits(const char* after) {
  switch (after[0]) {
    case ' ':
    case '\t':
    case '\n':
    case '\0':
    case '\\':
    case '%':
    case '"':
      return true;
    case '(':
      return after[1] >= '1' && after[1] <= '9';
    default:
      return false;
  }
}

// A decoration: the accent or macro letter it stands for, or, for one the
// converter does not draw, a warning and nothing.
void process_decoration(TuneReader& r, std::string_view name) {
  const char mark = decoration_mark(name);
  if (mark == '\0') {
    abc_warning(r.input.position(), "decoration !%.*s! skipped",
                static_cast<int>(name.size()), name.data());
    output_transpose(r);
  } else if (mark >= 'H' && mark <= 'Z') {
    process_macro(r, mark);
  } else {
    process_accent(r, mark);
  }
}

// Reads one element at `p` (the line's text from the element on) and runs
// its handler. Returns the element's length.
int scan_element(TuneReader& r, const char* p, const char* line_start) {
  SyntaxState& sx = r.syntax;
  sx.token_ptr = p;
  sx.token_length = 1;
  const char c = p[0];
  int n = 0;
  switch (c) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case 'a':
    case 'b':
    case 'c':
    case 'd':
    case 'e':
    case 'f':
    case 'g':
      process_note(r, letter_pitch(c) + r.transposition.offset);
      break;
    case 'z':
      process_note(r, REST);
      break;
    case ' ':
    case '\t': {
      while (is_blank(p[n])) ++n;
      if (r.settings.lenient && sx.env[IN_CHORD] != 0) {
        // Leniently, blanks inside a chord are passed over.
        sx.token_length = n;
        output_transpose(r);
        break;
      }
      if (p[n] == '%' || p[n] == '\n') {
        while (p[n] != '\n' && p[n] != '\0') ++n;
        sx.token_length = n;
        process_trailing(r);
      } else {
        sx.token_length = n;
        process_space(r);
      }
      break;
    }
    case '%':
      while (p[n] != '\n' && p[n] != '\0') ++n;
      if (p[n] == '\n' && line_start[0] == '%') ++n;
      sx.token_length = n;
      process_trailing(r);
      break;
    case '|':
      switch (p[1]) {
        case '|':
          sx.token_length = 2;
          process_bar(r, DOUBLE_BAR);
          break;
        case ']':
          sx.token_length = 2;
          process_bar(r, THIN_THICK_BAR);
          break;
        case ':':
          sx.token_length = 2;
          process_bar(r, START_REPEAT);
          break;
        case '1':
          sx.token_length = 2;
          process_bar(r, FIRST_ENDING);
          break;
        default:
          process_bar(r, SINGLE_BAR);
          break;
      }
      break;
    case ':':
      if (p[1] == '|' && p[2] == '2') {
        sx.token_length = 3;
        process_bar(r, SECOND_ENDING);
      } else if (p[1] == '|') {
        sx.token_length = 2;
        process_bar(r, END_REPEAT);
      } else if (p[1] == ':') {
        sx.token_length = 2;
        process_bar(r, DOUBLE_REPEAT);
      } else {
        abc_error("%s", "");
      }
      break;
    case '[':
      if (r.settings.lenient && p[1] != '\0' && std::strchr("KLMPQ", p[1]) != nullptr &&
          p[2] == ':' && (n = closed_length(p, ']')) > 0) {
        sx.token_length = n;
        std::string field(p + 1, static_cast<size_t>(n - 2));
        process_inline_field(r, field);
      } else if (p[1] == '1' || p[1] == '2') {
        sx.token_length = 2;
        process_repeat(r, digit_run(p + 1, &n));
      } else if (p[1] == '|') {
        sx.token_length = 2;
        process_bar(r, THICK_THIN_BAR);
      } else {
        process_open_chord(r);
      }
      break;
    case ']':
      process_close_chord(r);
      break;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8': {
      int value = digit_run(p, &n);
      sx.token_length = n;
      process_length(r, value);
      break;
    }
    case '/':
      if (is_digit(p[1])) {
        int value = digit_run(p + 1, &n);
        sx.token_length = n + 1;
        process_divisor(r, value);
      } else if (p[1] == '/') {
        sx.token_length = 2;
        process_divisor(r, 4);
      } else {
        process_divisor(r, 2);
      }
      break;
    case '>':
    case '<':
      while (p[n] == c) ++n;
      sx.token_length = n;
      process_broken(r, c == '>' ? n : -n);
      break;
    case '+':
      process_open_close_chord(r);
      break;
    case 's':
      process_open_close_slur(r);
      break;
    case '*':
      process_justify(r);
      break;
    case '{':
      process_open_grace(r);
      break;
    case '}':
      process_close_grace(r);
      break;
    case '(':
      if (p[1] >= '1' && p[1] <= '9') {
        n = 1;
        while (is_digit(p[n]) || p[n] == ':') ++n;
        sx.token_length = n;
        process_tuplet(r, p + 1);
      } else {
        process_open_slur(r);
      }
      break;
    case ')':
      process_close_slur(r);
      break;
    case '-':
      process_tie(r);
      break;
    case '.':
    case 'u':
    case 'v':
    case '~':
      process_accent(r, c);
      break;
    case '^':
      if (p[1] == '^') {
        sx.token_length = 2;
        process_accidental(r, DOUBLE_SHARP);
      } else {
        process_accidental(r, SHARP);
      }
      break;
    case '_':
      if (p[1] == '_') {
        sx.token_length = 2;
        process_accidental(r, DOUBLE_FLAT);
      } else {
        process_accidental(r, FLAT);
      }
      break;
    case '=':
      process_accidental(r, NATURAL);
      break;
    case '\'':
      process_octaver(r, 7);
      break;
    case ',':
      process_octaver(r, -7);
      break;
    case '"': {
      n = 1;
      while (p[n] != '"' && p[n] != '\0') ++n;
      if (p[n] != '"') abc_error("line ended mid gchord");
      sx.token_length = n + 1;
      std::string text(p + 1, static_cast<size_t>(n - 1));
      if (r.settings.lenient && gchord_waits(p + n + 1)) {
        defer_gchord(r, text);
      } else {
        process_gchord(r, text);
      }
      break;
    }
    case '\\':
      process_continuation(r);
      break;
    case '\n':
      process_newline(r);
      break;
    case '&':
      if (p[1] == '&') {
        sx.token_length = 2;
        process_ampersand(r, 2);
      } else {
        process_ampersand(r, 1);
      }
      break;
    case '!':
      if (r.settings.lenient && (n = closed_length(p, '!')) > 0) {
        sx.token_length = n;
        process_decoration(r, std::string_view(p + 1, static_cast<size_t>(n - 2)));
      } else {
        abc_error("unrecognised symbol");
      }
      break;
    default:
      if (c >= 'H' && c <= 'Z') {
        process_macro(r, c);
      } else {
        abc_error("unrecognised symbol");
      }
  }
  return sx.token_length;
}

// Sets up the tune: symbol 0, key, meter, tempo.
void start_tune(TuneReader& r) {
  const TuneHeader& header = r.header;
  new_symbol(r, BAR);
  r.bars.bar_start = &r.current()->u.bar;
  r.key.staves = Staves{0, 0};

  Tune& t = r.tune;
  t.key_field.string = "K:" + header.field('K');
  sharps_flats(&t.key_field, r.key, r.transposition, r.trans_out());
  r.write_trans(header.key_comment);
  t.meter_field.string = "M:" + header.field('M');
  set_base(&t.meter_field, r.meter);
  if (!header.field('L').empty()) set_dnl(header.field('L'), r.meter);
  if (!header.field('Q').empty()) {
    t.tempo_field.string = "Q:" + header.field('Q');
    t.tempo_field.info1 = r.meter.dnl;
  }
}

// Ends the tune: closes the last beam, completes the last note, marks the
// end of the piece, counts the beam groups and keeps the staves.
void finish_tune(TuneReader& r) {
  end_beam(r);
  complete_last_note(r);
  Symbol* last = r.current();
  last->newline = END_OF_PIECE;
  if (r.settings.justification) last->justify = true;
  process_beams(r.tune.symbols.size(), r.tune.symbols.first());
  r.tune.staves = r.key.staves;
}

// A field line or a backslash line of the body.
void read_field_line(TuneReader& r, std::string& line) {
  r.syntax.token_ptr = line.c_str();
  r.syntax.token_length = static_cast<int>(line.size());
  process_field(r, line);
  if (r.nbars != 0 && line.size() >= 2 && line[1] == ':') {
    if (line[0] == 'L') r.index_length = line.substr(2);
    if (line[0] == 'M') r.index_meter = line.substr(2);
  }
}

// Leniently read: lines of the body that are passed over whole, copied to
// the transposed text as they stand: lyrics lines "w:", voice lines "V:",
// and every line of a voice after the first (with one warning a tune); in
// a transposed tune those are read for their transposed copy alone.
bool lenient_skips(TuneReader& r, std::string& line) {
  const bool lyrics = line.starts_with("w:");
  if (line.starts_with("V:")) {
    size_t start = 2;
    while (start < line.size() && is_blank(line[start])) ++start;
    size_t end = start;
    while (end < line.size() && !is_blank(line[end]) && line[end] != '\n' &&
           line[end] != '%') {
      ++end;
    }
    std::string name = line.substr(start, end - start);
    if (r.first_voice.empty()) r.first_voice = name;
    const bool other = name != r.first_voice;
    if (other && !r.other_voice_warned) {
      abc_warning(r.input.position(), "voice %s skipped: only the first voice is converted",
                  name.c_str());
      r.other_voice_warned = true;
    }
    r.other_voice = other;
  } else if (!r.other_voice && !lyrics) {
    return false;
  } else if (r.other_voice && r.transpose && !lyrics) {
    if (!r.other_voices) r.other_voices = std::make_unique<OtherVoices>(r);
    TuneReader& voice = r.other_voices->reader;
    voice.bars.fbar_total = frac{0, 1};
    voice.bars.bar_no = 0;
    if (line[0] == '\\' || is_field(line)) {
      read_field_line(voice, line);
    } else {
      scan_music_line(voice, line);
    }
    return true;
  }
  r.syntax.token_ptr = line.c_str();
  r.syntax.token_length = static_cast<int>(line.size());
  output_transpose(r);
  return true;
}

}  // namespace

void scan_music_line(TuneReader& r, const std::string& line) {
  r.bars.continuation = false;
  const char* start = line.c_str();
  const char* p = start;
  while (*p != '\0') {
    if (r.nbars == 0 && r.nbars_wanted != 0) break;
    p += scan_element(r, p, start);
  }
  if (!r.input.just_comment()) {
    SyntaxState& sx = r.syntax;
    if (r.nbars != 0 && !sx.current_bar.empty() && r.bars.bar_no < 3) {
      sx.bar[r.bars.bar_no] = sx.current_bar;
    }
    r.nbars = 0;
  }
}

void read_tune(TuneReader& r) {
  start_tune(r);
  std::string line;
  while (r.input.next_line(line)) {
    r.bars.fbar_total = frac{0, 1};
    r.bars.bar_no = 0;
    if (is_blank_line(line)) {
      r.syntax.token_ptr = line.c_str();
      r.syntax.token_length = static_cast<int>(line.size());
      output_transpose(r);
      if (r.transposed != nullptr) r.transposed->nblanks = 1;
      break;
    }
    if (r.kind == OutputKind::kIndex && r.nbars == 0) continue;
    if (r.settings.lenient && lenient_skips(r, line)) continue;
    if (line[0] == '\\' || is_field(line)) {
      read_field_line(r, line);
      continue;
    }
    scan_music_line(r, line);
  }
  finish_tune(r);
}

std::string opening_bars(const TuneReader& r) {
  const std::string* bar = r.syntax.bar;
  switch (r.nbars_wanted) {
    case 1:
      return bar[1];
    case 2:
      return bar[1] + bar[2];
    case 3:
      return bar[0] + bar[1];
    case 4:
      return bar[0] + bar[1] + bar[2];
    default:
      return std::string();
  }
}
