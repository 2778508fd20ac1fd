#include "converter/reader/fields_marks.h"

#include <cstdio>

#include "converter/music/key.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/reader/beam.h"
#include "converter/reader/chords_slurs.h"
#include "converter/reader/input.h"
#include "converter/reader/output.h"
#include "converter/reader/symbols.h"
#include "converter/reader/syntax.h"

FieldMarkState field_state;

namespace {

void write_trans(const std::string& text) {
  if (std::FILE* out = trans_state.Trans.get()) std::fputs(text.c_str(), out);
}

// The rest of a chord text after its root, with the bass of a slash chord
// ("/B") moved like the root; any other text is kept.
std::string transpose_bass(const std::string& rest) {
  size_t slash = rest.find('/');
  if (slash == std::string::npos) return rest;
  size_t end = slash + 1;
  int s_f = 0;
  if (!read_root(rest, &end, &s_f)) return rest;
  return rest.substr(0, slash + 1) + key_name(s_f + trans_state.transpose) +
         rest.substr(end);
}

// Marks the end of the typeset piece after `s`.
void end_piece_at(Symbol* s) {
  if (s == nullptr) return;
  s->newline = END_OF_PIECE;
  if (settings.justification) s->justify = 1;
}

}  // namespace

void reset_fields_marks() {
  field_state = FieldMarkState{};
}

void process_field(std::string& str) {
  Symbol* before = symbols.current;
  check_syntax(TOK_NEWLINE);
  std::string comment;
  strip(str, comment);
  char letter = str.empty() ? '\0' : str[0];
  if (letter != 'K' && output.transpose) {
    write_trans(str);
    write_trans(comment);
  }
  new_symbol(FIELD);
  Field& field = symbols.current->u.field;
  field.string = str;
  switch (letter) {
    case 'E':
    case 'I':
    case 'P':
    case '\\':
      break;
    case 'K':
      sharps_flats(&field);
      if (output.transpose) write_trans(comment);
      break;
    case 'L':
      set_dnl(str.substr(2));
      break;
    case 'M':
      set_base(&field);
      break;
    case 'Q':
      field.info1 = meter_state.dnl;
      break;
    case 'T':
    case 'W':
      end_piece_at(before);
      break;
    default:
      abc_error("%c field not allowed in tune body", letter);
  }
}

void process_trailing() {
  check_syntax(TOK_COMMENT);
  output_transpose();
}

void process_gchord(std::string& str) {
  new_symbol(NOTE);
  check_syntax(TOK_GCHORD);
  const size_t first = (!str.empty() && str[0] == '(') ? 1 : 0;
  if (output.transpose && (first >= str.size() || str[first] < 'A' || str[first] > 'G')) {
    // A chord without a root ("N.C.", an empty text) is kept as written.
    output_transpose();
  } else if (output.transpose) {
    std::string text = first == 1 ? "(" : "";
    size_t i = first;
    Field root;
    root.string = "G:";
    if (i < str.size()) root.string += str[i++];
    if (i < str.size() && (str[i] == '#' || str[i] == 'b')) root.string += str[i++];
    write_trans(text.empty() ? "\"" : "\"(");
    sharps_flats(&root);
    std::string rest = transpose_bass(str.substr(i));
    text += key_name(root.info1);
    text += rest;
    write_trans(rest + "\"");
    str = text;
  }
  Note* n = symbols.note;
  n->has_gchord = true;
  n->gchord = str;
}

void process_macro(char c) {
  check_syntax(TOK_MACRO);
  open_note();
  symbols.note->attributes += c;
  output_transpose();
}

void process_accent(char c) {
  open_note();
  check_syntax(TOK_ACCENT);
  output_transpose();
  const Note* root = chord_state.chord_root;
  if (!syntax.env[IN_GRACE] &&
      (!syntax.env[IN_CHORD] || root == nullptr || root->chord == 0)) {
    save_two_bars();
  }
  symbols.note->attributes += c;
}

void process_justify() {
  check_syntax(TOK_JUSTIFICATION);
  output_transpose();
  symbols.current->justify = 1;
}

void process_ampersand(int level) {
  end_beam();
  new_symbol(MISC);
  check_syntax(TOK_AMPERSAND);
  output_transpose();
  if (level == 1) {
    ++field_state.stave;
  } else {
    field_state.stave = 0;
  }
  symbols.current->u.misc.level = static_cast<int16_t>(level);
}
