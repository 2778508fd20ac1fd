#include "converter/music/key.h"

#include <cstdio>
#include <cstring>

#include "common/error.h"
#include "converter/music/transpose.h"
#include "converter/reader/input.h"
#include "converter/reader/symbols.h"

KeyState key_state;

const char* const Key_array[22] = {"Fb", "Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F",
                                   "C",  "G",  "D",  "A",  "E",  "B",  "F#", "C#",
                                   "G#", "D#", "A#", "E#", "B#", ""};
const char* const* const Key = Key_array + 8;

namespace {

constexpr char key_letter[] = "FCGDAEB";

struct Mode {
  const char* word;  // compared case-blind over its first three characters
  int16_t change;    // added to the number of sharps
};

constexpr Mode kModes[] = {{"Lyd", 1},  {"Maj", 0},  {"Ion", 0},
                           {"Mix", -1}, {"Dor", -2}, {"Min", -3},
                           {"Aeo", -3}, {"Phr", -4}, {"Loc", -5}};

bool transposing() {
  return trans_state.transpose != 0 || trans_state.offset != 0;
}

void write_trans(const char* text) {
  if (!transposing()) return;
  if (std::FILE* out = trans_state.Trans.get()) std::fputs(text, out);
}

void write_trans_char(char c) {
  if (!transposing()) return;
  if (std::FILE* out = trans_state.Trans.get()) std::fputc(c, out);
}

// The change of the mode word at `s`, or no change when `s` names no mode.
bool read_mode(const char* s, int16_t* change) {
  for (const Mode& m : kModes) {
    if (mystrncasecmp(s, m.word, 3) == 0) {
      *change = m.change;
      return true;
    }
  }
  if (s[0] == 'm') {
    *change = -3;
    return true;
  }
  return false;
}

// Reads one explicit accidental at s[*i] (the sign) into the global
// accidentals; `*i` is left on its note letter.
void read_accidental(const char* s, int* i) {
  char sign = s[*i];
  ++*i;
  int16_t code = NATURAL;
  if (sign == '^') {
    code = SHARP;
    if (s[*i] == '^' && s[*i + 1] != '\0') {
      code = DOUBLE_SHARP;
      ++*i;
    }
  } else if (sign == '_') {
    code = FLAT;
    if (s[*i] == '_' && s[*i + 1] != '\0') {
      code = DOUBLE_FLAT;
      ++*i;
    }
  }
  Note dummy;
  dummy.iaccidental = code;
  symbols.note = &dummy;
  char letter = s[*i];
  int pitch = 0;
  if (letter == 'a' || letter == 'b') {
    pitch = letter - 69 + trans_state.offset;
  } else if (letter >= 'c' && letter <= 'g') {
    pitch = letter - 76 + trans_state.offset;
  } else {
    symbols.note = nullptr;
    abc_error("unrecognised accidental '%c'in key string", letter);
  }
  if (transposing()) {
    transpose_accidental(pitch);
    while (pitch > 29) pitch -= 7;
    while (pitch < 23) pitch += 7;
    dummy.pitch = static_cast<int16_t>(pitch);
    transpose_note();
  }
  key_state.global_accidentals[((pitch % 7) + 7) % 7] = dummy.iaccidental;
  symbols.note = nullptr;
}

}  // namespace

const char* key_name(int k) {
  if (k < KEY_MIN || k > KEY_MAX) abc_error("transposed key out of range");
  return Key[k];
}

bool read_root(const std::string& s, size_t* i, int* s_f) {
  size_t k = *i;
  if (k >= s.size() || s[k] < 'A' || s[k] > 'G') return false;
  int sharps = static_cast<int>(std::strchr(key_letter, s[k]) - key_letter) - 1;
  ++k;
  if (k < s.size() && s[k] == '#') {
    sharps += 7;
    ++k;
  } else if (k < s.size() && s[k] == 'b') {
    sharps -= 7;
    ++k;
  }
  *s_f = sharps;
  *i = k;
  return true;
}

void ignore_space(const char* s, int* c) {
  while (s[*c] == ' ') {
    write_trans(" ");
    ++*c;
  }
}

void ignore_alpha(const char* s, int* c) {
  while ((s[*c] >= 'A' && s[*c] <= 'Z') || (s[*c] >= 'a' && s[*c] <= 'z')) {
    write_trans_char(s[*c]);
    ++*c;
  }
}

int mystrncasecmp(const char* s1, const char* s2, int n) {
  if (n > 98) g_error("string too long in mystrncasecmp");
  char a[99] = {};
  char b[99] = {};
  for (int i = 0; i < n && s1[i] != '\0'; ++i) a[i] = lower(s1[i]);
  for (int i = 0; i < n && s2[i] != '\0'; ++i) b[i] = lower(s2[i]);
  return std::strncmp(a, b, static_cast<size_t>(n < 0 ? 0 : n));
}

void sharps_flats(Field* key) {
  const std::string& str = key->string;
  const bool is_key = !str.empty() && str[0] == 'K';
  const bool is_root = !str.empty() && str[0] == 'G';
  const char* s = str.size() >= 2 ? str.c_str() + 2 : "";
  int i = 0;
  int16_t s_f = 0;
  if (is_key) write_trans("K:");
  ignore_space(s, &i);
  const char* tonic = s[i] != '\0' ? std::strchr(key_letter, s[i]) : nullptr;
  if (tonic != nullptr) {
    s_f = static_cast<int16_t>(tonic - key_letter - 1);
  } else if (s[i] == 'H' && (s[i + 1] == 'p' || s[i + 1] == 'P')) {
    s_f = 2;
    key->info2 = s[i + 1] == 'p' ? 1 : 2;
    ++i;
  } else {
    if (is_root) {
      std::printf("Gchord not recognised - using C\n");
    } else {
      std::printf("Key not recognised - using C\n");
      key_state.bass = 0;
      key_state.treble = 1;
    }
    key->info1 = trans_state.transpose;
    return;
  }
  ++i;
  if (s[i] == '#') {
    s_f += 7;
    ++i;
  } else if (s[i] == 'b') {
    s_f -= 7;
    ++i;
  }
  if (transposing()) write_trans(key_name(s_f + trans_state.transpose));
  ignore_space(s, &i);
  int16_t change = 0;
  if (read_mode(s + i, &change)) {
    s_f = static_cast<int16_t>(s_f + change);
    ignore_alpha(s, &i);
  }
  if (is_root) {
    key->info1 = static_cast<int16_t>(s_f + trans_state.transpose);
    return;
  }
  ignore_space(s, &i);
  if (s[i] >= '0' && s[i] <= '9' && s[i + 1] == '&' && s[i + 2] >= '0' &&
      s[i + 2] <= '9') {
    key_state.bass = static_cast<int16_t>(s[i] - '0');
    key_state.treble = static_cast<int16_t>(s[i + 2] - '0');
    for (int k = 0; k < 3; ++k) write_trans_char(s[i + k]);
  } else {
    key_state.bass = 0;
    key_state.treble = 1;
  }
  for (int16_t& a : key_state.global_accidentals) a = NO_ACCIDENTAL;
  while (s[i] != '\n' && s[i] != '\0') {
    ignore_space(s, &i);
    if (s[i] == '\0') break;
    if ((s[i] == '_' || s[i] == '=' || s[i] == '^') && s[i + 1] != '\0')
      read_accidental(s, &i);
    ++i;
  }
  key->info1 = static_cast<int16_t>(s_f + trans_state.transpose);
}
