#include "converter/music/key.h"

#include <cstdio>
#include <cstring>

#include "common/error.h"
#include "converter/tune/diagnostics.h"

namespace {

constexpr char key_letter[] = "FCGDAEB";

struct Mode {
  const char* word;  // compared case-blind over its first three characters
  int16_t change;    // added to the number of sharps
};

constexpr Mode MODES[] = {{"Lyd", 1},  {"Maj", 0},  {"Ion", 0},
                           {"Mix", -1}, {"Dor", -2}, {"Min", -3},
                           {"Aeo", -3}, {"Phr", -4}, {"Loc", -5}};

// Writes `text` to the transposed copy, when one is written.
void write_trans(TransposedText* out, std::string_view text) {
  if (out != nullptr) out->write(text);
}

// Moves `*c` over blanks in `s`, copying each.
void ignore_space(const char* s, int* c, TransposedText* out) {
  while (s[*c] == ' ') {
    write_trans(out, " ");
    ++*c;
  }
}

// Moves `*c` over letters in `s`, copying each.
void ignore_alpha(const char* s, int* c, TransposedText* out) {
  while ((s[*c] >= 'A' && s[*c] <= 'Z') || (s[*c] >= 'a' && s[*c] <= 'z')) {
    write_trans(out, std::string_view(s + *c, 1));
    ++*c;
  }
}

// Moves `*sharps` seven up for a '#' at s[*i], seven down for a 'b', and
// `*i` past it; anything else is left as it is.
void read_sharp_or_flat(const std::string& s, size_t* i, int* sharps) {
  if (*i < s.size() && s[*i] == '#') {
    *sharps += 7;
    ++*i;
  } else if (*i < s.size() && s[*i] == 'b') {
    *sharps -= 7;
    ++*i;
  }
}

// The change of the mode word at `s`, or no change when `s` names no mode.
bool read_mode(const char* s, int16_t* change) {
  for (const Mode& m : MODES) {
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
void read_accidental(const char* s, int* i, KeyState& state, const Transposition& t,
                     TransposedText* out) {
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
  // The accidental is spelt on a note of the letter, in the octave of "c".
  Note spelt;
  spelt.iaccidental = code;
  char letter = s[*i];
  if (letter < 'a' || letter > 'g') {
    abc_error("unrecognised accidental '%c'in key string", letter);
  }
  int pitch = letter_pitch(letter) + t.offset;
  if (t.active()) {
    transpose_accidental(spelt, pitch, t.transpose);
    while (pitch > 29) pitch -= 7;
    while (pitch < 23) pitch += 7;
    spelt.pitch = static_cast<int16_t>(pitch);
    if (out != nullptr) write_transposed_note(spelt, 0, *out);
  }
  state.global_accidentals[((pitch % 7) + 7) % 7] = spelt.iaccidental;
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
  read_sharp_or_flat(s, &k, &sharps);
  *s_f = sharps;
  *i = k;
  return true;
}

int mystrncasecmp(const char* s1, const char* s2, int n) {
  if (n > 98) g_error("string too long in mystrncasecmp");
  // As strncmp on the lower-cased texts, each read no further than its end.
  bool ended1 = false, ended2 = false;
  for (int i = 0; i < n; ++i) {
    ended1 = ended1 || s1[i] == '\0';
    ended2 = ended2 || s2[i] == '\0';
    unsigned char a = ended1 ? 0 : static_cast<unsigned char>(lower(s1[i]));
    unsigned char b = ended2 ? 0 : static_cast<unsigned char>(lower(s2[i]));
    if (a != b) return a - b;
    if (a == 0) return 0;
  }
  return 0;
}

void sharps_flats(Field* key, KeyState& state, const Transposition& t,
                  TransposedText* out) {
  const std::string& str = key->string;
  const bool is_key = !str.empty() && str[0] == 'K';
  const size_t base = str.size() < 2 ? str.size() : 2;  // where the text begins
  const char* s = str.c_str() + base;
  int i = 0;
  if (is_key) write_trans(out, "K:");
  ignore_space(s, &i, out);
  size_t at = base + static_cast<size_t>(i);
  int sharps = 0;
  if (!read_root(str, &at, &sharps)) {
    if (s[i] != 'H' || (s[i + 1] != 'p' && s[i + 1] != 'P')) {
      std::printf("Key not recognised - using C\n");
      state.staves = Staves{0, 1};
      key->info1 = t.transpose;
      return;
    }
    // A pipe key, "Hp" or "HP": two sharps, and a '#' or 'b' as after a tonic.
    sharps = 2;
    key->info2 = s[i + 1] == 'p' ? 1 : 2;
    at += 2;
    read_sharp_or_flat(str, &at, &sharps);
  }
  i = static_cast<int>(at - base);
  int16_t s_f = static_cast<int16_t>(sharps);
  if (t.active()) write_trans(out, key_name(s_f + t.transpose));
  ignore_space(s, &i, out);
  int16_t change = 0;
  if (read_mode(s + i, &change)) {
    s_f = static_cast<int16_t>(s_f + change);
    ignore_alpha(s, &i, out);
  }
  ignore_space(s, &i, out);
  if (s[i] >= '0' && s[i] <= '9' && s[i + 1] == '&' && s[i + 2] >= '0' &&
      s[i + 2] <= '9') {
    state.staves.bass = static_cast<int16_t>(s[i] - '0');
    state.staves.treble = static_cast<int16_t>(s[i + 2] - '0');
    write_trans(out, std::string_view(s + i, 3));
  } else {
    state.staves = Staves{0, 1};
  }
  for (int16_t& a : state.global_accidentals) a = NO_ACCIDENTAL;
  while (s[i] != '\n' && s[i] != '\0') {
    ignore_space(s, &i, out);
    if (s[i] == '\0') break;
    if ((s[i] == '_' || s[i] == '=' || s[i] == '^') && s[i + 1] != '\0')
      read_accidental(s, &i, state, t, out);
    ++i;
  }
  key->info1 = static_cast<int16_t>(s_f + t.transpose);
}

int16_t transpose_root(const std::string& root, const Transposition& t, TransposedText* out) {
  size_t at = 0;
  int sharps = 0;
  if (!read_root(root, &at, &sharps)) {
    std::printf("Gchord not recognised - using C\n");
    return t.transpose;
  }
  const int16_t moved = static_cast<int16_t>(sharps + t.transpose);
  if (t.active()) write_trans(out, key_name(moved));
  return moved;
}
