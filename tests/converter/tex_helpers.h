// Helpers for the TeX writer's tests: symbol lists built from a compact
// description, and a writer whose output is a string.
//
// A description is a list of tokens separated by blanks:
//   PITCH/LENGTH   a note: pitch number (20 is the ABC note G), or z for a
//                  rest, x for a pitchless note (no length needed); before
//                  the pitch an accidental ^^ ^ = _ __, before that g for a
//                  grace note or + for a chord note (which joins the chord
//                  of the note before it)
//   ,FLAG          after a note or bar line: sMARKS start, eMARKS end,
//                  aCHARS attributes, gTEXT guitar chord (may be empty),
//                  tN tuplet figure, L end of line, P end of piece, J justify
//   ( ... )        a beam group: its first note gets the number of symbols
//                  inside; a note outside parentheses is a group of itself
//                  and its chord notes
//   | |1 || [| |] :: |: :| :|2   bar lines
//   & &&           next stave, first stave
//   K:D@2/0        a field (letter and colon, or a backslash); "_" stands
//                  for a blank; after "@" its info1/info2
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "common/error.h"
#include "converter/music/tempo.h"
#include "converter/tex/writer.h"
#include "converter/tune/symbol.h"
#include "converter/tune/tune.h"

namespace tex_test {

// A tune whose symbol list was built from a description; symbol 0 is the
// head, the bar line that stands for the start of the tune.
struct BuiltList {
  Tune tune;
  Symbol* head() const { return tune.melody().symbols.first(); }
  Symbol* at(size_t k) const {
    return &tune.melody().symbols.block(
        static_cast<int>(k / SYMBOLS_PER_BLOCK))[k % SYMBOLS_PER_BLOCK];
  }
  int count() const { return tune.melody().symbols.size(); }
  // Appends `s` as the next symbol, linked after the last one.
  Symbol& add(const Symbol& s) {
    Symbol* added = tune.melody().symbols.append(s.type);
    Symbol* prev = added->prev;
    *added = s;
    added->prev = prev;
    added->next = nullptr;
    return *added;
  }
};

inline int16_t bar_type(const std::string& t) {
  static const char* const names[] = {"|",  "|1", "||", "[|", "|]",
                                      "::", "|:", ":|", ":|2"};
  for (int16_t k = 0; k < 9; ++k) {
    if (t == names[k]) return k;
  }
  return -1;
}

// Applies the ",FLAG" suffixes in `flags` to `s`.
inline void apply_flags(Symbol& s, const std::string& flags) {
  std::stringstream in(flags);
  std::string flag;
  while (std::getline(in, flag, ',')) {
    if (flag.empty()) continue;
    std::string rest = flag.substr(1);
    switch (flag[0]) {
      case 's':
        s.u.note.start = MarkList(rest);
        break;
      case 'e':
        s.u.note.end = MarkList(rest);
        break;
      case 'a':
        s.u.note.attributes = rest;
        break;
      case 'g':
        s.u.note.has_gchord = true;
        s.u.note.gchord = rest;
        break;
      case 't':
        s.u.note.tuplet = static_cast<int16_t>(std::stoi(rest));
        break;
      case 'L':
        s.newline = END_OF_LINE;
        break;
      case 'P':
        s.newline = END_OF_PIECE;
        break;
      case 'J':
        s.justify = 1;
        break;
      default:
        ADD_FAILURE() << "unknown flag " << flag;
    }
  }
}

// Parses a note token (without its flags) into `s`.
inline void parse_note(Symbol& s, std::string t) {
  s.type = NOTE;
  Note& n = s.u.note;
  if (t[0] == 'g') {
    n.type = GRACE_NOTE;
    t.erase(0, 1);
  } else if (t[0] == '+') {
    n.type = CHORD_NOTE;
    t.erase(0, 1);
  }
  static const struct {
    const char* sign;
    int16_t code;
  } accidentals[] = {{"^^", DOUBLE_SHARP},
                     {"__", DOUBLE_FLAT},
                     {"^", SHARP},
                     {"_", FLAT},
                     {"=", NATURAL}};
  for (const auto& a : accidentals) {
    if (t.rfind(a.sign, 0) == 0) {
      n.iaccidental = a.code;
      t.erase(0, std::string(a.sign).size());
      break;
    }
  }
  size_t slash = t.find('/');
  std::string pitch = t.substr(0, slash);
  if (slash != std::string::npos)
    n.length = static_cast<int16_t>(std::stoi(t.substr(slash + 1)));
  if (pitch == "z") {
    n.pitch = REST;
  } else if (pitch == "x") {
    n.pitch = NO_PITCH;
  } else {
    n.pitch = static_cast<int16_t>(std::stoi(pitch));
  }
}

// Builds the list that `description` gives, after a head bar line.
inline BuiltList build(const std::string& description) {
  BuiltList list;
  list.tune.melody().symbols.append(BAR);
  std::stringstream in(description);
  std::string token;
  size_t group_start = 0;  // index of the first symbol of an open group
  bool in_group = false;
  size_t chord_root = 0;  // the note that chord notes join
  while (in >> token) {
    if (token == "(") {
      in_group = true;
      group_start = static_cast<size_t>(list.count());
      continue;
    }
    if (token == ")") {
      list.at(group_start)->u.note.n_notes =
          static_cast<int16_t>(static_cast<size_t>(list.count()) - group_start);
      in_group = false;
      continue;
    }
    Symbol s;
    size_t comma = token.find(',');
    std::string body = token.substr(0, comma);
    std::string flags = comma == std::string::npos ? "" : token.substr(comma + 1);
    bool field =
        (body.size() >= 2 && body[0] >= 'A' && body[0] <= 'Z' && body[1] == ':') ||
        body[0] == '\\';
    if (field) {
      s.type = FIELD;
      std::string text = token;  // a field takes the whole token
      size_t at = text.find('@');
      if (at != std::string::npos) {
        std::string info = text.substr(at + 1);
        text.erase(at);
        size_t slash = info.find('/');
        s.u.field.info1 = static_cast<int16_t>(std::stoi(info.substr(0, slash)));
        s.u.field.info2 = static_cast<int16_t>(std::stoi(info.substr(slash + 1)));
      }
      for (char& c : text) {
        if (c == '_') c = ' ';
      }
      s.u.field.string = text;
      // A tempo field's values, as the reader reads them.
      if (text.starts_with("Q:")) read_tempo_field(s.u.field);
    } else if (body == "&" || body == "&&") {
      s.type = MISC;
      s.u.misc.level = body == "&" ? NEXT_STAVE : FIRST_STAVE;
    } else if (bar_type(body) >= 0) {
      s.type = BAR;
      s.u.bar.type = static_cast<BarType>(bar_type(body));
      apply_flags(s, flags);
    } else {
      parse_note(s, body);
      apply_flags(s, flags);
    }
    Symbol& added = list.add(s);
    size_t k = static_cast<size_t>(list.count() - 1);
    if (added.type == NOTE && added.u.note.type == CHORD_NOTE) {
      Note& root = list.at(chord_root)->u.note;
      root.chord = static_cast<int16_t>(root.chord + 1);
      if (!in_group) root.n_notes = static_cast<int16_t>(root.n_notes + 1);
    } else if (added.type == NOTE) {
      chord_root = k;
      if (!in_group) added.u.note.n_notes = 1;
    }
  }
  return list;
}

// A TeX writer for package variant `musix` that writes into a string, with
// settings of its own (all off) that a test may change; the staves are one
// treble stave.
class TexOutput {
 public:
  explicit TexOutput(int musix) : w(static_cast<TexPackage>(musix), settings) {
    w.state.old_beam.assign(1, 0);
  }
  TexOutput(const TexOutput&) = delete;
  TexOutput& operator=(const TexOutput&) = delete;

  // Everything written so far; the capture goes on.
  std::string text() const { return std::string(w.text()); }

  // What was written since the last call of `take`.
  std::string take() {
    std::string fresh(w.text().substr(taken_));
    taken_ = w.text().size();
    return fresh;
  }

  Settings settings;
  TexWriter w;

 private:
  size_t taken_ = 0;
};

// The text of the fatal error that `f` ends with, or "" when it returns.
template <typename F>
std::string fatal_text(F f) {
  try {
    f();
  } catch (const FatalError& e) {
    return e.text();
  }
  return "";
}

}  // namespace tex_test
