#include "converter/reader/fields_marks.h"

#include <cstring>

#include "converter/music/tempo.h"
#include "converter/reader/beam.h"
#include "converter/reader/symbols.h"
#include "converter/reader/tune_reader.h"
#include "converter/tune/abc_text.h"

namespace {

// The rest of a chord text after its root, with the bass of a slash chord
// ("/B") moved like the root; any other text is kept.
std::string transpose_bass(const std::string& rest, int transpose) {
  size_t slash = rest.find('/');
  if (slash == std::string::npos) return rest;
  size_t end = slash + 1;
  int s_f = 0;
  if (!read_root(rest, &end, &s_f)) return rest;
  return rest.substr(0, slash + 1) + key_name(s_f + transpose) + rest.substr(end);
}

// Marks the end of the typeset piece after `s`.
void end_piece_at(Symbol* s, bool justify) {
  if (s == nullptr) return;
  s->newline = END_OF_PIECE;
  if (justify) s->justify = true;
}

}  // namespace

namespace {

// Leniently: whether the tune has given a unit note length, in its header
// or in an L: field of the body.
bool length_given(const TuneReader& r) {
  return !r.header().field('L').empty() || r.header().length_in_body;
}

// Leniently: a K: field with settings after its key ("K:G clef=bass"): the
// key is read as the strict reading reads it, the settings are kept in the
// field's text for the clef and written after the key to the transposed
// copy. A K: field without a key ("K:clef=bass") keeps the signature in
// force.
void key_with_settings(TuneReader& r, Field& field, const KeyText& key,
                       const std::string& comment) {
  const std::string whole = field.string;
  if (key.names_key) {
    field.string = key.none ? "K:C" : "K:" + key.key;
    sharps_flats(&field, r.key(), r.transposition(), r.trans_out(), r.diagnostics());
  } else {
    static_cast<FieldValues&>(field) = r.key().signature;
    r.write_trans("K:");
  }
  field.string = whole;
  r.write_trans((key.names_key && !key.settings.empty() ? " " : "") + key.settings + comment);
}

// Leniently: whether a K: field is read by `key_with_settings`: it has
// settings, or no key, or the key "none".
bool lenient_key(const KeyText& key) {
  return !key.settings.empty() || !key.names_key || key.none;
}

// Applies a field of the body: a FIELD symbol, and the key, length, meter or
// tempo it sets; the symbol before it is `before`. Leniently, every field
// may stand in the body: the information fields (A:, B:, C:, D:, G:, N:,
// O:, R:, S:, Z:) go to the header when the tune is read, the others (r:
// remarks among them) are passed over; only X: stays refused.
void apply_field(TuneReader& r, Symbol* before, std::string& str) {
  std::string comment;
  strip(str, comment);
  char letter = str.empty() ? '\0' : str[0];
  const bool lenient = r.settings().lenient;
  KeyText key;
  if (letter == 'K' && lenient) key = read_key_text(std::string_view(str).substr(2));
  if (letter != 'K' && r.transpose) {
    r.write_trans(str);
    r.write_trans(comment);
  }
  new_symbol(r, FIELD);
  Field& field = r.current()->u.field;
  field.string = str;
  switch (letter) {
    case 'E':
    case 'I':
    case 'P':
    case '\\':
      break;
    case 'K':
      if (lenient) field.value = std::make_shared<FieldText>(FieldText{Tempo(), key});
      if (lenient && lenient_key(key)) {
        if (!key.settings.empty()) r.tune().header.key_settings_in_body = true;
        key_with_settings(r, field, key, comment);
        break;
      }
      sharps_flats(&field, r.key(), r.transposition(), r.trans_out(), r.diagnostics());
      if (r.transpose) r.write_trans(comment);
      break;
    case 'L':
      set_dnl(str.substr(2), r.meter(), r.diagnostics());
      if (lenient) r.tune().header.length_in_body = true;
      break;
    case 'M': {
      // Leniently, a meter keeps the unit length that an L: field gave, and
      // may be written after blanks ("M: C|").
      if (lenient) field.string = "M:" + left_trimmed(field.string.substr(2));
      const int16_t dnl = r.meter().dnl;
      set_base(&field, r.meter(), r.diagnostics());
      if (lenient && length_given(r)) r.meter().dnl = dnl;
      break;
    }
    case 'Q':
      field.info1 = r.meter().dnl;
      read_tempo_field(field);
      break;
    case 'T':
    case 'W':
      end_piece_at(before, r.settings().justification);
      break;
    default:
      if (!lenient || letter == 'X' || letter == '\0') {
        abc_error("%c field not allowed in tune body", letter);
      }
      if (std::strchr("ABCDGNORSZ", letter) != nullptr) r.tune().header.later_fields.push_back(str);
  }
}

}  // namespace

void field_line_element(TuneReader& r, const Element& e) {
  std::string str(e.inner);
  apply_field(r, r.current(), str);
}

void inline_field_element(TuneReader& r, const Element& e) {
  Symbol* before = r.current();
  std::string str(e.inner);
  r.write_trans("[");
  apply_field(r, before, str);
  r.write_trans("]");
}

namespace {

// Writes a chord name to the transposed copy, its root (and the bass of a
// slash chord) moved; leaves in `str` the name to show.
void transpose_gchord(TuneReader& r, std::string& str) {
  const size_t first = (!str.empty() && str[0] == '(') ? 1 : 0;
  if (r.transpose && (first >= str.size() || str[first] < 'A' || str[first] > 'G')) {
    // A chord without a root ("N.C.", an empty text) is kept as written.
    output_transpose(r);
  } else if (r.transpose) {
    std::string text = first == 1 ? "(" : "";
    size_t i = first;
    std::string root;
    if (i < str.size()) root += str[i++];
    if (i < str.size() && (str[i] == '#' || str[i] == 'b')) root += str[i++];
    r.write_trans(text.empty() ? "\"" : "\"(");
    const int16_t moved = transpose_root(root, r.transposition(), r.trans_out(), r.diagnostics());
    std::string rest = transpose_bass(str.substr(i), r.transposition().transpose);
    text += key_name(moved);
    text += rest;
    r.write_trans(rest + "\"");
    str = text;
  }
}

}  // namespace

namespace {

// Leniently, a quoted text that starts with '^', '_', '<', '>' or '@' is an
// annotation, not a chord name.
bool is_annotation(const TuneReader& r, std::string_view text) {
  return r.settings().lenient && !text.empty() &&
         std::string_view("^_<>@").find(text[0]) != std::string_view::npos;
}

// Adds the annotation `text` to `list` (see Note::annotations): its place
// and its text; "@x,y" keeps its place sign and drops the offset. The
// transposed copy has it as written.
void add_annotation(TuneReader& r, std::string& list, std::string_view text) {
  if (r.transpose) output_transpose(r);
  list += text[0];
  size_t i = 1;
  if (text[0] == '@') {
    const auto number = [&] {
      while (i < text.size() && std::string_view("+-.0123456789").find(text[i]) !=
                                    std::string_view::npos) {
        ++i;
      }
    };
    number();
    if (i < text.size() && text[i] == ',') {
      ++i;
      number();
    }
    if (i > 1 && i < text.size() && is_blank(text[i])) ++i;
  }
  list += text.substr(i);
  list += '\n';
}

}  // namespace

void gchord_element(TuneReader& r, const Element& e) {
  if (is_annotation(r, e.inner)) {
    add_annotation(r, r.note->annotations, e.inner);
    return;
  }
  std::string str(e.inner);
  transpose_gchord(r, str);
  Note* n = r.note;
  // Names waiting from before (lenient) come first, a blank between.
  n->gchord = n->has_gchord ? n->gchord + " " + str : str;
  n->has_gchord = true;
}

void waiting_gchord_element(TuneReader& r, const Element& e) {
  r.pending = true;
  if (is_annotation(r, e.inner)) {
    add_annotation(r, r.pending_annotations, e.inner);
    return;
  }
  std::string str(e.inner);
  transpose_gchord(r, str);
  if (!r.pending_gchord.empty()) r.pending_gchord += ' ';
  r.pending_gchord += str;
}

char decoration_mark(std::string_view name) {
  struct Drawn {
    std::string_view name;
    char mark;
  };
  // The accents and the macro letters whose marks the macro file draws.
  static constexpr Drawn DECORATIONS[] = {
      {"trill", 'T'},     {"fermata", 'H'},      {"accent", 'L'},  {">", 'L'},
      {"emphasis", 'L'},  {"staccato", '.'},     {"segno", 'S'},   {"coda", 'O'},
      {"roll", '~'},      {"upbow", 'u'},        {"downbow", 'v'}, {"mordent", 'M'},
      {"lowermordent", 'M'}, {"uppermordent", 'P'}, {"pralltriller", 'P'},
      {"turn", 'N'},      {"tenuto", 'U'},       {"breath", 'V'},  {"D.C.", 'W'},
      {"D.S.", 'X'},      {"fine", 'Y'},
  };
  for (const Drawn& d : DECORATIONS) {
    if (d.name == name) return d.mark;
  }
  return '\0';
}

void mark_element(TuneReader& r, const Element& e) {
  const char mark = static_cast<char>(e.value);
  r.note->attributes += mark;
  // A decoration written by name (lenient) is also kept as such.
  if (e.length > 2 && (e.text[0] == '!' || e.text[0] == '+') && r.settings().lenient) {
    const std::string_view name(e.text + 1, static_cast<size_t>(e.length - 2));
    r.note->decorations.push_back(Decoration{std::string(name), decoration_kind(name), mark});
  }
}

void skipped_decoration_element(TuneReader& r, const Element& e) {
  r.pending = true;
  r.tune().undrawn_decorations = true;
  r.pending_decorations.push_back(
      Decoration{std::string(e.inner), decoration_kind(e.inner), '\0'});
}

void justify_element(TuneReader& r, const Element&) {
  r.current()->justify = true;
}

void stave_element(TuneReader& r, const Element& e) {
  const int level = e.kind == ElementKind::kNextStave ? NEXT_STAVE : FIRST_STAVE;
  if (level == NEXT_STAVE) {
    ++r.stave;
  } else {
    r.stave = 0;
  }
  r.current()->u.misc.level = static_cast<StaveMove>(level);
}
