#include "converter/reader/scanner.h"

#include <cstdio>

#include "common/int16.h"
#include "converter/music/key.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/reader/bars_lines.h"
#include "converter/reader/beam.h"
#include "converter/reader/chords_slurs.h"
#include "converter/reader/fields_marks.h"
#include "converter/reader/input.h"
#include "converter/reader/notes.h"
#include "converter/reader/output.h"
#include "converter/reader/symbols.h"
#include "converter/reader/syntax.h"
#include "converter/tex/tune.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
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

void write_trans(const std::string& text) {
  if (std::FILE* out = trans_state.Trans.get()) std::fputs(text.c_str(), out);
}

// Reads one element at `p` (the line's text from the element on) and runs
// its handler. Returns the element's length.
int scan_element(const char* p, const char* line_start) {
  SyntaxState& sx = syntax;
  sx.token_ptr = p;
  sx.token_length = 1;
  const char c = p[0];
  const int offset = trans_state.offset;
  int n = 0;
  switch (c) {
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
      process_note(16 + (c - 'C') + offset);
      break;
    case 'A':
    case 'B':
      process_note(21 + (c - 'A') + offset);
      break;
    case 'c':
    case 'd':
    case 'e':
    case 'f':
    case 'g':
      process_note(23 + (c - 'c') + offset);
      break;
    case 'a':
    case 'b':
      process_note(28 + (c - 'a') + offset);
      break;
    case 'z':
      process_note(REST);
      break;
    case ' ':
    case '\t': {
      while (is_blank(p[n])) ++n;
      if (p[n] == '%' || p[n] == '\n') {
        while (p[n] != '\n' && p[n] != '\0') ++n;
        sx.token_length = n;
        process_trailing();
      } else {
        sx.token_length = n;
        process_space();
      }
      break;
    }
    case '%':
      while (p[n] != '\n' && p[n] != '\0') ++n;
      if (p[n] == '\n' && line_start[0] == '%') ++n;
      sx.token_length = n;
      process_trailing();
      break;
    case '|':
      switch (p[1]) {
        case '|':
          sx.token_length = 2;
          process_bar(DOUBLE_BAR);
          break;
        case ']':
          sx.token_length = 2;
          process_bar(THIN_THICK_BAR);
          break;
        case ':':
          sx.token_length = 2;
          process_bar(START_REPEAT);
          break;
        case '1':
          sx.token_length = 2;
          process_bar(FIRST_ENDING);
          break;
        default:
          process_bar(SINGLE_BAR);
          break;
      }
      break;
    case ':':
      if (p[1] == '|' && p[2] == '2') {
        sx.token_length = 3;
        process_bar(SECOND_ENDING);
      } else if (p[1] == '|') {
        sx.token_length = 2;
        process_bar(END_REPEAT);
      } else if (p[1] == ':') {
        sx.token_length = 2;
        process_bar(DOUBLE_REPEAT);
      } else {
        abc_error("%s", "");
      }
      break;
    case '[':
      if (p[1] == '1' || p[1] == '2') {
        sx.token_length = 2;
        process_repeat(digit_run(p + 1, &n));
      } else if (p[1] == '|') {
        sx.token_length = 2;
        process_bar(THICK_THIN_BAR);
      } else {
        process_open_chord();
      }
      break;
    case ']':
      process_close_chord();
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
      process_length(value);
      break;
    }
    case '/':
      if (is_digit(p[1])) {
        int value = digit_run(p + 1, &n);
        sx.token_length = n + 1;
        process_divisor(value);
      } else if (p[1] == '/') {
        sx.token_length = 2;
        process_divisor(4);
      } else {
        process_divisor(2);
      }
      break;
    case '>':
    case '<':
      while (p[n] == c) ++n;
      sx.token_length = n;
      process_broken(c == '>' ? n : -n);
      break;
    case '+':
      process_open_close_chord();
      break;
    case 's':
      process_open_close_slur();
      break;
    case '*':
      process_justify();
      break;
    case '{':
      process_open_grace();
      break;
    case '}':
      process_close_grace();
      break;
    case '(':
      if (p[1] >= '1' && p[1] <= '9') {
        n = 1;
        while (is_digit(p[n]) || p[n] == ':') ++n;
        sx.token_length = n;
        process_tuplet(p + 1);
      } else {
        process_open_slur();
      }
      break;
    case ')':
      process_close_slur();
      break;
    case '-':
      process_tie();
      break;
    case '.':
    case 'u':
    case 'v':
    case '~':
      process_accent(c);
      break;
    case '^':
      if (p[1] == '^') {
        sx.token_length = 2;
        process_accidental(DOUBLE_SHARP);
      } else {
        process_accidental(SHARP);
      }
      break;
    case '_':
      if (p[1] == '_') {
        sx.token_length = 2;
        process_accidental(DOUBLE_FLAT);
      } else {
        process_accidental(FLAT);
      }
      break;
    case '=':
      process_accidental(NATURAL);
      break;
    case '\'':
      process_octaver(7);
      break;
    case ',':
      process_octaver(-7);
      break;
    case '"': {
      n = 1;
      while (p[n] != '"' && p[n] != '\0') ++n;
      if (p[n] != '"') abc_error("line ended mid gchord");
      sx.token_length = n + 1;
      std::string text(p + 1, static_cast<size_t>(n - 1));
      process_gchord(text);
      break;
    }
    case '\\':
      process_continuation();
      break;
    case '\n':
      process_newline();
      break;
    case '&':
      if (p[1] == '&') {
        sx.token_length = 2;
        process_ampersand(2);
      } else {
        process_ampersand(1);
      }
      break;
    default:
      if (c >= 'H' && c <= 'Z') {
        process_macro(c);
      } else {
        abc_error("unrecognised symbol");
      }
  }
  return sx.token_length;
}

// Sets up the tune: output kind, fresh state, symbol 0, key, meter, tempo.
void start_tune(Record* entry, const std::string& key_comment, int output_type, int nbars,
                TuneFields* f) {
  output.type = static_cast<int16_t>(output_type);
  output.transpose = (trans_state.offset != 0 || trans_state.transpose != 0) ? 1 : 0;
  output.nbars = static_cast<int16_t>(nbars);
  output.warnings = (output_type == TEX_OUTPUT || output_type == INDEX_OUTPUT) ? 1 : 0;
  reset_reader();
  new_symbol(BAR);
  bar_state.bar_start = &symbols.current->u.bar;
  key_state.treble = 0;
  key_state.bass = 0;

  *f = TuneFields{};
  f->key_field.string = "K:" + entry->field('K');
  sharps_flats(&f->key_field);
  if (output.transpose) write_trans(key_comment);
  f->meter_field.string = "M:" + entry->field('M');
  set_base(&f->meter_field);
  if (!entry->field('L').empty()) set_dnl(entry->field('L'));
  if (!entry->field('Q').empty()) {
    f->tempo_field.string = "Q:" + entry->field('Q');
    f->tempo_field.info1 = meter_state.dnl;
  }
}

// Ends the tune: closes the last beam, completes the last note, marks the
// end of the piece and counts the beam groups. Returns the symbol count.
int finish_tune() {
  end_beam();
  complete_last_note();
  Symbol* last = symbols.current;
  last->newline = END_OF_PIECE;
  if (settings.justification) last->justify = 1;
  ++symbols.n_symbols;
  process_beams(symbols.n_symbols, first_symbol());
  return symbols.n_symbols;
}

// A field line or a backslash line of the body.
void read_field_line(std::string& line, Record* entry) {
  syntax.token_ptr = line.c_str();
  syntax.token_length = static_cast<int>(line.size());
  process_field(line);
  if (output.nbars != 0 && line.size() >= 2 && line[1] == ':') {
    if (line[0] == 'L') entry->field('L') = line.substr(2);
    if (line[0] == 'M') entry->field('M') = line.substr(2);
  }
}

}  // namespace

void reset_reader() {
  release_symbols();
  reset_syntax();
  reset_beam();
  reset_bars();
  reset_notes();
  reset_chords_slurs();
  reset_fields_marks();
  trans_state.tnote = 0;
  trans_state.toctave = 0;
}

void scan_music_line(const std::string& line, int nbars) {
  bar_state.continuation = 0;
  const char* start = line.c_str();
  const char* p = start;
  while (*p != '\0') {
    if (output.nbars == 0 && nbars != 0) break;
    p += scan_element(p, start);
  }
  if (!input_state.just_comment) {
    SyntaxState& sx = syntax;
    if (output.nbars != 0 && !sx.current_bar.empty() && bar_state.bar_no < 3) {
      sx.bar[bar_state.bar_no] = sx.current_bar;
    }
    output.nbars = 0;
  }
}

int read_tune(Record* entry, const std::string& key_comment, int output_type, int nbars,
              TuneFields* fields) {
  start_tune(entry, key_comment, output_type, nbars, fields);
  std::string line;
  while (getsIn(line)) {
    bar_state.fbar_total = frac{0, 1};
    bar_state.bar_no = 0;
    if (is_blank_line(line)) {
      syntax.token_ptr = line.c_str();
      syntax.token_length = static_cast<int>(line.size());
      output_transpose();
      trans_state.nblanks = 1;
      break;
    }
    if (output.type == INDEX_OUTPUT && output.nbars == 0) continue;
    if (line[0] == '\\' || is_field(line)) {
      read_field_line(line, entry);
      continue;
    }
    scan_music_line(line, nbars);
  }
  return finish_tune();
}

std::string opening_bars(int nbars) {
  const std::string* bar = syntax.bar;
  switch (nbars) {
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

void process_abc(const std::vector<std::string>& title, int titles, Record* entry,
                 const std::string& key_comment, std::string& bars, int output_type,
                 int nbars) {
  TuneFields f;
  int count = read_tune(entry, key_comment, output_type, nbars, &f);
  if (output.type == TEX_OUTPUT) {
    tune2tex(title, titles, entry, count, first_symbol(), &f.key_field, &f.meter_field,
             &f.tempo_field);
  } else if (nbars != 0) {
    bars = opening_bars(nbars);
  }
  release_symbols();
}
