#include "converter/music/key.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/error.h"
#include "common/int16.h"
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
                  TransposedText* out, Diagnostics& diagnostics) {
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
      diagnostics.message("Key not recognised - using C");
      state.staves = Staves{0, 1};
      key->info1 = t.transpose;
      state.signature = *key;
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
  state.signature = *key;
}

int16_t transpose_root(const std::string& root, const Transposition& t, TransposedText* out,
                       Diagnostics& diagnostics) {
  size_t at = 0;
  int sharps = 0;
  if (!read_root(root, &at, &sharps)) {
    diagnostics.message("Gchord not recognised - using C");
    return t.transpose;
  }
  const int16_t moved = static_cast<int16_t>(sharps + t.transpose);
  if (t.active()) write_trans(out, key_name(moved));
  return moved;
}

namespace {

// The words of a K: or V: text: runs of characters between blanks, a
// quoted part (name="Bass part") kept whole with its blanks.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    const size_t start = i;
    bool quoted = false;
    while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
      if (text[i] == '"') quoted = !quoted;
      ++i;
    }
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string lowered(std::string_view s) {
  std::string t(s);
  for (char& c : t) c = lower(c);
  return t;
}

// A clef of ABC 2.1 by its letter and the stave line it stands on.
struct ClefName {
  const char* name;
  char letter;  // 'G', 'C' or 'F'
  int line;     // counted from the bottom
};

constexpr ClefName CLEF_NAMES[] = {
    {"treble", 'G', 2},  {"alto", 'C', 3},         {"tenor", 'C', 4},  {"bass", 'F', 4},
    {"baritone", 'F', 3}, {"soprano", 'C', 1},     {"mezzosoprano", 'C', 2},
    {"mezzo", 'C', 2},   {"subbass", 'F', 5},      {"perc", 'G', 2},   {"percussion", 'G', 2},
    {"drum", 'G', 2},    {"none", 'G', 2},
};

// MusiXTeX's number of a clef letter on a stave line.
int16_t clef_code(char letter, int line) {
  switch (letter) {
    case 'G':
      return line == 1 ? 9 : 0;
    case 'C':
      return static_cast<int16_t>(line >= 1 && line <= 4 ? line : 4);
    default:  // 'F'
      return static_cast<int16_t>(line == 3 ? 5 : line == 5 ? 7 : 6);
  }
}

// Reads a clef's name ("bass", "treble-8", "alto1", and after "clef=" also
// "G2", "F") into `s`; false, leaving `s` as it was, for any other word.
bool read_clef_name(std::string_view word, bool letters_too, ClefSettings& s) {
  const std::string w = lowered(word);
  size_t at = 0;
  char letter = '\0';
  int line = 0;
  for (const ClefName& n : CLEF_NAMES) {
    const size_t length = std::strlen(n.name);
    if (w.compare(0, length, n.name) == 0 && length > at) {
      at = length;
      letter = n.letter;
      line = n.line;
    }
  }
  if (at == 0 && letters_too && !w.empty() && std::strchr("gcf", w[0]) != nullptr) {
    at = 1;
    letter = static_cast<char>(w[0] - 'a' + 'A');
    line = letter == 'G' ? 2 : letter == 'C' ? 3 : 4;
  }
  if (at == 0) return false;
  if (at < w.size() && w[at] >= '1' && w[at] <= '5') line = w[at++] - '0';
  int16_t eight = 0;
  if (at + 2 == w.size() && w[at + 1] == '8') {
    if (w[at] == '+' || w[at] == '^') eight = 1;
    if (w[at] == '-' || w[at] == '_') eight = -1;
    if (eight != 0) at += 2;
  }
  if (at != w.size()) return false;
  s.clef_given = true;
  s.clef = clef_code(letter, line);
  s.eight = eight;
  return true;
}

// The pitch of a note written as in ABC ("d,", "B", "c'"), or 0.
int16_t read_pitch(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::strchr("^_=", text[i]) != nullptr) ++i;
  if (i >= text.size()) return 0;
  int pitch = letter_pitch(text[i]);
  if (pitch == 0) return 0;
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\'') {
      pitch += 7;
    } else if (text[i] == ',') {
      pitch -= 7;
    } else {
      return 0;
    }
  }
  return pitch > 0 && pitch < 60 ? static_cast<int16_t>(pitch) : 0;
}

// Whether `word` is a setting `name=value`: letters, then '='.
bool is_setting(std::string_view word) {
  size_t equals = word.find('=');
  if (equals == 0 || equals == std::string_view::npos) return false;
  for (size_t i = 0; i < equals; ++i) {
    const char c = word[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
  }
  return true;
}

// Whether the key's word at `index` of the K: text is a setting or a
// clef's name alone rather than part of the key.
bool is_key_setting(std::string_view word, size_t index) {
  if (is_setting(word)) return true;
  if (index == 0 && lowered(word) == "none") return false;
  ClefSettings s;
  return read_clef_name(word, false, s);
}

}  // namespace

void split_key_settings(std::string_view text, std::string& key, std::string& settings) {
  key.clear();
  settings.clear();
  // Most keys are one word that begins with the tonic ("G", "Dmix"), and
  // no setting is such a word but a clef's name written with a capital
  // ("Alto", "Bass", "Baritone"), left to the full reading.
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  const char second = start + 1 < text.size() ? lower(text[start + 1]) : '\0';
  const bool clef_like = start < text.size() && ((text[start] == 'A' && second == 'l') ||
                                                 (text[start] == 'B' && second == 'a'));
  if (start < text.size() && text[start] >= 'A' && text[start] <= 'G' && !clef_like) {
    bool one_word = true;
    for (size_t i = start; i < text.size() && one_word; ++i) {
      one_word = text[i] != ' ' && text[i] != '\t' && text[i] != '=';
    }
    if (one_word) {
      key.assign(text);
      return;
    }
  }
  const std::vector<std::string_view> words = words_of(text);
  size_t first_setting = words.size();
  for (size_t i = 0; i < words.size(); ++i) {
    if (is_key_setting(words[i], i)) {
      first_setting = i;
      break;
    }
  }
  if (first_setting == words.size()) {
    key.assign(text);
    return;
  }
  // The key: the text before the first setting, and the key's words after it.
  const size_t cut = static_cast<size_t>(words[first_setting].data() - text.data());
  key.assign(text.substr(0, cut));
  while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
  for (size_t i = first_setting; i < words.size(); ++i) {
    std::string& part = is_key_setting(words[i], i) ? settings : key;
    if (!part.empty()) part += ' ';
    part += words[i];
  }
}

bool names_key(std::string_view key) {
  size_t i = 0;
  while (i < key.size() && (key[i] == ' ' || key[i] == '\t')) ++i;
  if (i >= key.size()) return false;
  const char c = key[i];
  return (c >= 'A' && c <= 'G') || c == 'H' || lowered(key.substr(i, 4)) == "none";
}

KeyText read_key_text(std::string_view text) {
  KeyText k;
  split_key_settings(text, k.key, k.settings);
  k.names_key = names_key(k.key);
  if (!k.settings.empty()) k.clef = read_clef_settings(k.settings);
  const size_t start = k.key.find_first_not_of(" \t");
  k.none = start == std::string::npos || lowered(std::string_view(k.key).substr(start, 4)) == "none";
  return k;
}

ClefSettings read_clef_settings(std::string_view text) {
  ClefSettings s;
  for (std::string_view word : words_of(text)) {
    const size_t equals = word.find('=');
    if (!is_setting(word)) {
      read_clef_name(word, false, s);
      continue;
    }
    const std::string name = lowered(word.substr(0, equals));
    std::string_view value = word.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (name == "clef") {
      read_clef_name(value, true, s);
    } else if (name == "middle" || name == "m") {
      if (int16_t pitch = read_pitch(value)) {
        s.middle_given = true;
        s.middle = pitch;
      }
    } else if (name == "octave") {
      const std::string number(value);
      const char* p = number.c_str();
      int16_t octave = 0;
      if (scan_int16(p, octave) && *p == '\0' && octave >= -4 && octave <= 4) {
        s.octave_given = true;
        s.octave = octave;
      }
    }
  }
  return s;
}

void StaffClef::apply(const ClefSettings& s) {
  if (s.clef_given) {
    clef = s.clef;
    eight = s.eight;
    middle = middle_line();
  }
  if (s.middle_given) middle = s.middle;
  if (s.octave_given) octave = s.octave;
}

int16_t StaffClef::middle_line() const {
  switch (clef) {
    case 1:
      return 20;
    case 2:
      return 18;
    case 3:
      return 16;
    case 4:
      return 14;
    case 5:
      return 12;
    case 6:
      return 10;
    case 7:
      return 8;
    case 9:
      return 24;
    default:
      return 22;
  }
}

StaffClef start_clef(const Tune& tune) { return start_clef(tune, tune.melody()); }

StaffClef start_clef(const Tune& tune, const Voice& voice) {
  StaffClef clef;
  const TuneHeader& header = tune.header;
  clef.apply(read_clef_settings(header.key_settings));
  for (const VoiceDefinition& definition : header.voices) {
    if (voice.id.empty() || definition.id == voice.id) {
      clef.apply(definition.settings);
      break;
    }
  }
  if (!voice.definition.empty()) clef.apply(voice.definition.settings);
  return clef;
}

StaffClef field_clef(const Field& key, const StaffClef& before) {
  StaffClef clef = before;
  if (key.value) clef.apply(key.value->key.clef);
  return clef;
}

StaffClef place_notes_for_clefs(Tune& tune) {
  Voice& melody = tune.melody();
  if (melody.staves.total() != 1) return StaffClef();
  return place_voice_for_clefs(tune, melody);
}

StaffClef place_voice_for_clefs(const Tune& tune, Voice& voice) {
  const StaffClef first = start_clef(tune, voice);
  // Without a clef that moves the notes, none is moved: no pass is needed.
  if (first.shift() == 0 && !tune.header.key_settings_in_body) return first;
  StaffClef clef = first;
  int shift = clef.shift();
  Symbol* head = voice.symbols.first();
  for (Symbol* s = head != nullptr ? head->next : nullptr; s != nullptr; s = s->next) {
    if (s->type == FIELD && !s->u.field.string.empty() && s->u.field.string[0] == 'K') {
      clef = field_clef(s->u.field, clef);
      shift = clef.shift();
    } else if (s->type == NOTE && s->u.note.pitch > 0 && shift != 0) {
      s->u.note.pitch = static_cast<int16_t>(std::clamp(s->u.note.pitch + shift, 1, 32767));
    }
  }
  return first;
}

bool notes_move_for_clefs(const Tune& tune) {
  for (size_t v = 0; v < tune.voices.size(); ++v) {
    const Voice& voice = tune.voices[v];
    if (v == 0 && voice.staves.total() != 1) continue;
    if (tune.header.key_settings_in_body || start_clef(tune, voice).shift() != 0) return true;
  }
  return false;
}
