#include "converter/reader/tokenizer.h"

#include <array>
#include <cstring>
#include <string_view>

#include "common/int16.h"
#include "converter/reader/fields_marks.h"
#include "converter/reader/tune_reader.h"
#include "converter/tune/abc_text.h"

namespace {

// The value of the digit run at `p` (at least one digit) as a 16-bit
// number, an overlong run wrapping like every number of the data model;
// its length goes to `length`.
int digit_run(const char* p, int& length) {
  const char* end = p;
  const int16_t value = scan_digits(end);
  length = static_cast<int>(end - p);
  return value;
}

// The length of the run of `c` at `p`.
int run_of(const char* p, char c) {
  int n = 0;
  while (p[n] == c) ++n;
  return n;
}

// The length from `p` to the line's end (its newline not included).
int to_line_end(const char* p) {
  int n = 0;
  while (p[n] != '\n' && p[n] != '\0') ++n;
  return n;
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
// continuation or a comment, another chord name, or a grace group.
bool gchord_waits(const char* after) {
  switch (after[0]) {
    case '{':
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

Element make(ElementKind kind, const char* p, int length, int value = 0) {
  Element e;
  e.kind = kind;
  e.text = p;
  e.length = length;
  e.value = value;
  return e;
}

// A guitar chord at `p`: its text between the quotes, and its length.
// With `escapes` (the lenient reading), a backslash takes the character
// after it into the text, so "\"" is a quote of the text (as in "K\"onig").
Element gchord_at(const char* p, ElementKind kind, bool escapes = false) {
  int n = 1;
  while (p[n] != '"' && p[n] != '\0') {
    if (escapes && p[n] == '\\' && p[n + 1] != '\0' && p[n + 1] != '\n') ++n;
    ++n;
  }
  if (p[n] != '"') abc_error("line ended mid gchord");
  Element e = make(kind, p, n + 1);
  e.inner = std::string_view(p + 1, static_cast<size_t>(n - 1));
  return e;
}

// A decoration "!name!" (or "+name+") of `n` characters at `p`: the accent
// or macro letter whose mark the macro file draws, or one skipped.
Element decoration_at(const char* p, int n) {
  std::string_view name(p + 1, static_cast<size_t>(n - 2));
  const char mark = decoration_mark(name);
  if (mark == '\0') {
    Element e = make(ElementKind::kSkippedDecoration, p, n);
    e.inner = name;
    return e;
  }
  return make(mark >= 'H' && mark <= 'Z' ? ElementKind::kMacro : ElementKind::kAccent, p, n, mark);
}

// Leniently read: a bar line that the strict reading does not know, or
// none (0 length): ":|]" and ":]" end a repeat, ":|:" and ":||:" end one and
// start the next, "[|:" and "||:" start one, ".|" (dotted) and "[|]"
// (invisible) are single bar lines, "|2" begins a second ending. A ':' that begins none of these starts
// a repeat at the start of a line (the "|:" of the line before, split by
// the line end) and ends one elsewhere.
Element lenient_bar_at(const char* p, const char* line_start) {
  size_t length = 0;
  while (length < 4 && p[length] != '\0') ++length;
  const std::string_view rest(p, length);
  struct Form {
    std::string_view text;
    int type;
  };
  static constexpr Form FORMS[] = {
      {":||:", DOUBLE_REPEAT}, {":||2", SECOND_ENDING}, {":|:", DOUBLE_REPEAT}, {":|]", END_REPEAT},
      {":||", END_REPEAT},     {":]", END_REPEAT},     {"[|:", START_REPEAT},
      {"[|]", SINGLE_BAR},     {"||:", START_REPEAT},  {".|", SINGLE_BAR},
      {"|2", SECOND_ENDING},  // a second ending ends the repeat before it
  };
  for (const Form& f : FORMS) {
    if (rest.starts_with(f.text)) {
      return make(ElementKind::kBar, p, static_cast<int>(f.text.size()), f.type);
    }
  }
  if (p[0] == ':' && p[1] != '|' && p[1] != ':') {
    return make(ElementKind::kBar, p, 1, p == line_start ? START_REPEAT : END_REPEAT);
  }
  return make(ElementKind::kBar, p, 0);
}

// Leniently read: blanks that stand inside a tuplet, after its sign or
// before its last note (blanks after its last note end it, as they do
// strictly). They neither end its beam nor count as an element.
bool blanks_inside_tuplet(const TuneReader& r) {
  const SyntaxState& sx = r.syntax;
  if (sx.env[IN_TUPLET] == 0) return false;
  return sx.token == TOK_TUPLET || r.chords.tuplet_note_no + 1 < r.chords.tuplet_n_notes;
}

// Leniently read: blanks after a decoration, which belongs to the next note.
bool after_decoration(const TuneReader& r) {
  const int16_t token = r.syntax.token;
  return token == TOK_ACCENT || token == TOK_MACRO;
}

// Leniently read: a letter that other tools let a file define as a
// decoration (with U:), drawn by none of the macro file's marks.
bool is_user_symbol(const TuneReader& r, char c) {
  if (c < 'h' || c > 'w' || c == 'u' || c == 'v') return false;
  return c != 's' || !r.settings().old_slurs;
}

// The lenient reading's bar lines and brackets (see `lenient_element`):
// the bar lines the strict reading does not know, inline fields and a stray
// ']'.
bool lenient_bar_element(const TuneReader& r, const char* p, const char* line_start,
                         Element& e) {
  int n = 0;
  switch (p[0]) {
    case '[':
      if (p[1] == '|') {
        e = lenient_bar_at(p, line_start);
        return e.length > 0;
      }
      // An inline field of a letter that may change in the body; a voice
      // named inside a line is no such field.
      if (p[1] == '\0' || std::strchr("ABCDGIKLMNOPQRSUZmr", p[1]) == nullptr || p[2] != ':') {
        return false;
      }
      if ((n = closed_length(p, ']')) == 0) return false;
      e = make(ElementKind::kInlineField, p, n);
      e.inner = std::string_view(p + 1, static_cast<size_t>(n - 2));
      return true;
    case '|':
      // Most bar lines read strictly: only "||:" and "|2" are the lenient
      // reading's.
      if (!(p[1] == '|' && p[2] == ':') && p[1] != '2') return false;
      e = lenient_bar_at(p, line_start);
      return e.length > 0;
    case '.':
      if (p[1] != '|') return false;
      [[fallthrough]];
    case ':':
      e = lenient_bar_at(p, line_start);
      return e.length > 0;
    default:  // ']'
      if (r.syntax.env[IN_CHORD] != 0) return false;
      e = make(ElementKind::kSkipped, p, 1);
      return true;
  }
}

// The lenient reading's texts and marks (see `lenient_element`): chord names
// that wait for the next note, decorations and the old line-break marks.
bool lenient_mark_element(const TuneReader& r, const char* p, Element& e) {
  const SyntaxState& sx = r.syntax;
  int n = 0;
  switch (p[0]) {
    case '"': {
      e = gchord_at(p, ElementKind::kWaitingGchord, true);
      // After a sign that opens a note, the name waits for the note.
      const bool opened = sx.token == TOK_OPEN_SLUR || sx.token == TOK_ACCENT ||
                          sx.token == TOK_MACRO;
      if (opened || gchord_waits(p + e.length)) return true;
      e.kind = ElementKind::kGchord;
      return true;
    }
    case '!':
      if ((n = closed_length(p, '!')) != 0) {
        e = decoration_at(p, n);
        return true;
      }
      [[fallthrough]];
    case '$':
      // The old line-break mark, and the score's: at a line's end, the
      // line's end as a comment would be.
      n = 1;
      while (is_blank(p[n])) ++n;
      e = p[n] == '\n' || p[n] == '\0' || p[n] == '%'
              ? make(ElementKind::kTrailing, p, n + to_line_end(p + n))
              : make(ElementKind::kSkipped, p, 1);
      return true;
    default:  // '+'
      if (r.settings().old_chords || (n = closed_length(p, '+')) == 0) return false;
      e = decoration_at(p, n);
      return true;
  }
}

// Where the lenient reading cuts or names an element differently: blanks
// inside a chord or after a tuplet sign, inline fields, chord names that
// wait for the next note, decorations, ties after blanks, the bar lines and
// signs of today's files. Returns false where it reads as the strict
// reading does.
bool lenient_element(const TuneReader& r, const char* p, const char* line_start, Element& e) {
  const SyntaxState& sx = r.syntax;
  const bool in_chord = sx.env[IN_CHORD] != 0;
  int n = 0;
  if (sx.env[IN_GRACE] != 0 && (p[0] == '/' || is_digit(p[0]))) {
    // A grace note has no length of its own: "{/g}" (slashed) and "{g2}".
    while (p[n] == '/' || is_digit(p[n])) ++n;
    e = make(ElementKind::kSkipped, p, n);
    return true;
  }
  switch (p[0]) {
    case ' ':
    case '\t':
      if (!in_chord && !blanks_inside_tuplet(r) && !after_decoration(r)) return false;
      while (is_blank(p[n])) ++n;
      if (!in_chord && (p[n] == '\n' || p[n] == '%')) return false;
      e = make(in_chord ? ElementKind::kChordBlanks : ElementKind::kJoiningBlanks, p, n);
      return true;
    case ',':
    case '\'':
      // "(," and "('": a slur placed below or above.
      if (sx.token != TOK_OPEN_SLUR) return false;
      e = make(ElementKind::kSkipped, p, 1);
      return true;
    case '[':
    case '|':
    case '.':
    case ':':
    case ']':
      return lenient_bar_element(r, p, line_start, e);
    case '"':
    case '!':
    case '$':
    case '+':
      return lenient_mark_element(r, p, e);
    case '-':
      e = make(in_chord ? ElementKind::kSkipped : ElementKind::kTieAfterBlanks, p, 1);
      return true;
    case 'y':
      e = make(ElementKind::kSkipped, p, 1);
      return true;
    case '&': {
      // In a tune of one staff, the notes from '&' to the bar line overlay
      // the bar's; "&&" and a tune of several staves keep the strict sense.
      const Staves& staves = r.key().staves;
      if (p[1] == '&' || staves.treble + staves.bass > 1) return false;
      n = 1;
      while (p[n] != '|' && p[n] != '\n' && p[n] != '\0' && p[n] != '%') ++n;
      e = make(ElementKind::kOverlay, p, n);
      e.inner = std::string_view(p + 1, static_cast<size_t>(n - 1));
      return true;
    }
    case 'x':
      e = make(ElementKind::kInvisibleRest, p, 1, REST);
      return true;
    case '\xC2':
      if (p[1] != '\xA0') return false;
      e = make(ElementKind::kSkipped, p, 2);  // a no-break space
      return true;
    default:
      if (!is_user_symbol(r, p[0])) return false;
      e = make(ElementKind::kSkippedDecoration, p, 1);
      e.inner = std::string_view(p, 1);
      return true;
  }
}

// Blanks: between elements, or, before a comment or the newline, the
// line's trailing part up to its newline.
Element blanks_at(const char* p) {
  int n = 0;
  while (is_blank(p[n])) ++n;
  if (p[n] == '%' || p[n] == '\n') return make(ElementKind::kTrailing, p, n + to_line_end(p + n));
  return make(ElementKind::kSpace, p, n);
}

// A comment: to the line's end, and its newline too when the whole line is
// a comment.
Element comment_at(const char* p, const char* line_start) {
  int n = to_line_end(p);
  if (p[n] == '\n' && line_start[0] == '%') ++n;
  return make(ElementKind::kTrailing, p, n);
}

Element bar_at(const char* p) {
  switch (p[1]) {
    case '|':
      return make(ElementKind::kBar, p, 2, DOUBLE_BAR);
    case ']':
      return make(ElementKind::kBar, p, 2, THIN_THICK_BAR);
    case ':':
      return make(ElementKind::kBar, p, 2, START_REPEAT);
    case '1':
      return make(ElementKind::kBar, p, 2, FIRST_ENDING);
    default:
      return make(ElementKind::kBar, p, 1, SINGLE_BAR);
  }
}

Element colon_at(const char* p) {
  if (p[1] == '|' && p[2] == '2') return make(ElementKind::kBar, p, 3, SECOND_ENDING);
  if (p[1] == '|') return make(ElementKind::kBar, p, 2, END_REPEAT);
  if (p[1] == ':') return make(ElementKind::kBar, p, 2, DOUBLE_REPEAT);
  abc_error("%s", "");
}

Element bracket_at(const char* p) {
  int n = 0;
  if (p[1] == '1' || p[1] == '2') {
    int value = digit_run(p + 1, n);
    // The element is the bracket and its first digit.
    return make(ElementKind::kEnding, p, 2, value);
  }
  if (p[1] == '|') return make(ElementKind::kBar, p, 2, THICK_THIN_BAR);
  return make(ElementKind::kOpenChord, p, 1);
}

Element divisor_at(const char* p) {
  int n = 0;
  if (is_digit(p[1])) {
    int value = digit_run(p + 1, n);
    return make(ElementKind::kDivisor, p, n + 1, value);
  }
  if (p[1] == '/') return make(ElementKind::kDivisor, p, 2, 4);
  return make(ElementKind::kDivisor, p, 1, 2);
}

Element paren_at(const char* p) {
  if (p[1] < '1' || p[1] > '9') return make(ElementKind::kOpenSlur, p, 1);
  int n = 1;
  while (is_digit(p[n]) || p[n] == ':') ++n;
  Element e = make(ElementKind::kTuplet, p, n);
  e.inner = std::string_view(p + 1, static_cast<size_t>(n - 1));
  return e;
}

// The elements of one character that carry a fixed value.
struct Single {
  char c;  // the character; NUL for none
  ElementKind kind;
  int value;
};
constexpr Single SINGLES[] = {
    {'=', ElementKind::kAccidental, NATURAL}, {'\'', ElementKind::kOctaver, 7},
    {',', ElementKind::kOctaver, -7},         {'*', ElementKind::kJustification, 0},
    {'{', ElementKind::kOpenGrace, 0},        {'}', ElementKind::kCloseGrace, 0},
    {')', ElementKind::kCloseSlur, 0},        {'-', ElementKind::kTie, 0},
    {']', ElementKind::kCloseChord, 0},       {'\\', ElementKind::kContinuation, 0},
    {'\n', ElementKind::kNewline, 0},         {'.', ElementKind::kAccent, '.'},
    {'u', ElementKind::kAccent, 'u'},         {'v', ElementKind::kAccent, 'v'},
    {'~', ElementKind::kAccent, '~'},
};
// SINGLES by character, looked up at once.
constexpr auto SINGLE_OF = [] {
  std::array<Single, 256> table{};
  for (const Single& s : SINGLES) table[static_cast<unsigned char>(s.c)] = s;
  return table;
}();

// An element that begins with a sign other than a note letter, a digit or
// a bracket.
Element sign_at(const TuneReader& r, const char* p) {
  const bool doubled = p[1] == p[0];
  switch (p[0]) {
    case '>':
    case '<': {
      int n = run_of(p, p[0]);
      return make(ElementKind::kBroken, p, n, p[0] == '>' ? n : -n);
    }
    case '+':
      if (!r.settings().old_chords) abc_error("++ syntax obsolete; use [] or change settings file");
      return make(r.syntax.env[IN_CHORD] != 0 ? ElementKind::kCloseChord : ElementKind::kOpenChord,
                  p, 1);
    case 's':
      if (!r.settings().old_slurs) abc_error("ss syntax obsolete; use () or change settings file");
      return make(ElementKind::kOldSlur, p, 1);
    case '^':
      return make(ElementKind::kAccidental, p, doubled ? 2 : 1, doubled ? DOUBLE_SHARP : SHARP);
    case '_':
      return make(ElementKind::kAccidental, p, doubled ? 2 : 1, doubled ? DOUBLE_FLAT : FLAT);
    case '&':
      return make(doubled ? ElementKind::kFirstStave : ElementKind::kNextStave, p, doubled ? 2 : 1);
    default:
      break;
  }
  const Single& single = SINGLE_OF[static_cast<unsigned char>(p[0])];
  if (single.c != '\0') return make(single.kind, p, 1, single.value);
  if (p[0] >= 'H' && p[0] <= 'Z') return make(ElementKind::kMacro, p, 1, p[0]);
  abc_error("unrecognised symbol");
}

}  // namespace

// The characters that may begin an element the lenient reading cuts or
// names differently; a note letter, the commonest, never does.
constexpr auto MAY_BE_LENIENT = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view(" \t[]:|.\"!+-yx&$,'/\xC2")) table[c] = true;
  for (unsigned char c = '0'; c <= '9'; ++c) table[c] = true;  // lengths in grace groups
  for (unsigned char c = 'h'; c <= 'w'; ++c) table[c] = true;  // decoration letters
  return table;
}();

Element next_element(const TuneReader& r, const char* p, const char* line_start) {
  Element e;
  if (r.settings().lenient && MAY_BE_LENIENT[static_cast<unsigned char>(p[0])] &&
      lenient_element(r, p, line_start, e)) {
    return e;
  }
  const char c = p[0];
  if (letter_pitch(c) != 0) {
    return make(ElementKind::kNote, p, 1, letter_pitch(c) + r.transposition().offset);
  }
  int n = 0;
  switch (c) {
    case 'z':
      return make(ElementKind::kRest, p, 1, REST);
    case ' ':
    case '\t':
      return blanks_at(p);
    case '%':
      return comment_at(p, line_start);
    case '|':
      return bar_at(p);
    case ':':
      return colon_at(p);
    case '[':
      return bracket_at(p);
    case '"':
      return gchord_at(p, ElementKind::kGchord);
    case '/':
      return divisor_at(p);
    case '(':
      return paren_at(p);
    default:
      break;
  }
  if (c >= '1' && c <= '8') {
    int value = digit_run(p, n);
    return make(ElementKind::kLength, p, n, value);
  }
  return sign_at(r, p);
}
