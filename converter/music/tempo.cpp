#include "converter/music/tempo.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "common/int16.h"
#include "converter/tune/abc_text.h"

namespace {

// Reads a beat "n/d" or "Cn" (n units of `unit`; `count`, when given, is
// n and stays as it is for "C") at `p`; 0 when there is none.
int16_t read_beat(const char*& p, int16_t unit, int16_t& count) {
  const char* q = p;
  if (*q == 'C') {
    ++q;
    if (is_digit(*q)) count = scan_digits(q);
    p = q;
    return wrap16(unit * count);
  }
  if (!is_digit(*q)) return 0;
  int16_t n = scan_digits(q);
  if (*q != '/' || !is_digit(q[1])) return 0;
  ++q;
  int16_t d = scan_digits(q);
  if (d <= 0 || n <= 0 || (32 * n) % d != 0 || 32 * n / d > 96) return 0;
  p = q;
  return static_cast<int16_t>(32 * n / d);
}

// Reads at `p` the beats, '=' and the beats per minute (or "C", the tempo
// before for a new beat) into `tempo`, and moves `p` past them; false,
// changing nothing, when there is no such mark there.
bool read_mark(const char*& p, int16_t unit, TempoMark& tempo) {
  const char* q = p;
  std::vector<int16_t> beats;
  // The count of units of "C" carries to a "C" after '=' without one, as
  // the strict reading takes it ("C2=C").
  int16_t count = 1;
  while (int16_t beat = read_beat(q, unit, count)) {
    beats.push_back(beat);
    q = skip_blanks(q);
  }
  if (beats.empty() || *q != '=') return false;
  q = skip_blanks(q + 1);
  bool relative = false;
  int16_t bpm = 0, new_beat = 0;
  if (*q == 'C') {
    relative = true;
    new_beat = read_beat(q, unit, count);
  } else if (is_digit(*q)) {
    bpm = scan_digits(q);
  } else {
    return false;
  }
  if (*q != '\0' && *q != ' ' && *q != '\t' && *q != '"') return false;
  tempo.beats = std::move(beats);
  tempo.relative = relative;
  tempo.bpm = bpm;
  tempo.new_beat = new_beat;
  p = q;
  return true;
}

// A text of the tempo without its quotes, blanks at its ends left out.
std::string unquoted(std::string_view text) {
  std::string t;
  for (char c : text) {
    if (c != '"') t += c;
  }
  return std::string(trimmed(t));
}

}  // namespace

TempoMark read_tempo_mark(std::string_view text_in, int16_t unit) {
  TempoMark tempo;
  const std::string text(text_in);
  const char* start = text.c_str();
  bool quoted = false;
  const char* lone_number = nullptr;  // the one word outside quotes, when a number
  int words_outside = 0;
  for (const char* p = start; *p != '\0';) {
    if (*p == '"') quoted = !quoted;
    const bool word_start = !quoted && *p != ' ' && *p != '\t' && *p != '"' &&
                            (p == start || p[-1] == ' ' || p[-1] == '\t' || p[-1] == '"');
    if (word_start) {
      const char* end = p;
      if (read_mark(end, unit, tempo)) {
        tempo.before = unquoted(std::string_view(start, static_cast<size_t>(p - start)));
        tempo.after = unquoted(end);
        return tempo;
      }
      ++words_outside;
      const char* q = p;
      scan_digits(q);
      if (q != p && (*q == '\0' || *q == ' ' || *q == '\t' || *q == '"')) lone_number = p;
    }
    ++p;
  }
  if (words_outside == 1 && lone_number != nullptr) {
    const char* q = lone_number;
    tempo.beats.push_back(unit);
    tempo.bpm = scan_digits(q);
    tempo.before = unquoted(std::string_view(start, static_cast<size_t>(lone_number - start)));
    tempo.after = unquoted(q);
    return tempo;
  }
  tempo.before = unquoted(text);
  return tempo;
}


StrictTempo read_strict_tempo(std::string_view text_in, int16_t unit) {
  StrictTempo t;
  const std::string text(text_in);
  const char* str = skip_blanks(text.c_str());
  int16_t length = 1;
  int ctr = 0;
  if (str[0] == 'C') {
    ctr = 1;
    if (is_digit(str[1])) {
      length = read_int16(str + 1);
      ctr = length > 9 ? 3 : 2;
    }
    t.length = wrap16(unit * length);
    if (str[ctr] != '=') return t;
    ++ctr;
  } else if (str[0] == '1' && str[1] == '/') {
    const int16_t d = read_int16(str + 2);
    if (d == 0) return t;
    t.length = wrap16(32 / d);
    // The denominator's digits, as the beat's length tells them.
    ctr = t.length <= 2 ? 4 : 3;
    if (str[ctr] != '=') return t;
    ++ctr;
  } else {
    t.length = unit;
  }
  if (str[ctr] == 'C') {
    ++ctr;
    if (is_digit(str[ctr])) length = read_int16(str + ctr);
    t.relative = true;
    t.new_beat = wrap16(unit * length);
    if (t.new_beat == 0) return t;
  } else if (is_digit(str[ctr])) {
    t.bpm = read_int16(str + ctr);
  } else {
    return t;
  }
  t.valid = true;
  return t;
}

void read_tempo_field(Field& field) {
  const std::string_view text =
      std::string_view(field.string).substr(std::min<size_t>(2, field.string.size()));
  auto value = std::make_shared<FieldText>();
  value->tempo.strict = read_strict_tempo(text, field.info1);
  value->tempo.mark = read_tempo_mark(text, field.info1);
  field.value = std::move(value);
}
