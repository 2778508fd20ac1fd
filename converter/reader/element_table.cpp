#include "converter/reader/element_table.h"

#include <array>
#include <utility>

#include "converter/reader/bars_lines.h"
#include "converter/reader/beam.h"
#include "converter/reader/chords_slurs.h"
#include "converter/reader/fields_marks.h"
#include "converter/reader/notes.h"
#include "converter/reader/symbols.h"
#include "converter/reader/syntax.h"
#include "converter/reader/tune_reader.h"

namespace {

// The shared steps a row may take (see the table's header for the order).
enum Step : uint16_t {
  END_BEAM = 1 << 0,             // 1: ends the beam at the open note
  END_BEAM_AFTER_NOTES = 1 << 1,   // 1: ends it only when notes were read into it
  OPEN_NOTE = 1 << 2,            // 3: opens a note symbol before the check
  COPY = 1 << 3,                // 5: copies the text to the transposed text
  OPEN_NOTE_AFTER_CHECK = 1 << 4,  // 7: opens a note symbol after the check
  COPY_AFTER = 1 << 5,           // 9: copies the text after the handler
};

// How the element is checked against the syntax table.
enum class Check : int8_t {
  kNone,        // not checked
  kCheck,       // checked as its token
  kPastBlanks,  // checked as its token, blanks after a note read as the note
};

// When the element's text goes into the opening bars.
enum class Capture : int8_t {
  kNone,
  kAlways,      // 6: always
  kMelody,      // 6: outside grace groups, and in a chord only before its second note
  kNormalNote,  // 10: when the open note is an ordinary note
};

using Handler = void (*)(TuneReader&, const Element&);

// The handler of an element that has no work of its own.
void no_handler(TuneReader&, const Element&) {}

struct Row {
  ElementKind kind;  // the row's kind, in the order of ElementKind
  int16_t token;     // the token of the syntax check
  Check check;
  uint16_t steps;
  SymbolKind symbol;  // the kind of symbol step 2 makes, or NO_SYMBOL for none
  Capture capture;
  Handler handler;  // the element's own work, or no_handler
};

using K = ElementKind;

// clang-format off
constexpr Row ROWS[] = {
  {K::kNote, TOK_NOTE, Check::kCheck, OPEN_NOTE, NO_SYMBOL, Capture::kNormalNote, note_element},
  {K::kRest, TOK_NOTE, Check::kCheck, OPEN_NOTE, NO_SYMBOL, Capture::kNormalNote, note_element},
  {K::kAccidental, TOK_ACCIDENTAL, Check::kCheck, OPEN_NOTE, NO_SYMBOL, Capture::kMelody, accidental_element},
  {K::kOctaver, TOK_OCTAVER, Check::kCheck, 0, NO_SYMBOL, Capture::kNormalNote, octaver_element},
  {K::kLength, TOK_LENGTH, Check::kCheck, COPY, NO_SYMBOL, Capture::kNormalNote, length_element},
  {K::kDivisor, TOK_DIVISOR, Check::kCheck, COPY, NO_SYMBOL, Capture::kNormalNote, divisor_element},
  {K::kBroken, TOK_BROKEN, Check::kCheck, COPY, NO_SYMBOL, Capture::kAlways, broken_element},
  {K::kBar, TOK_BAR, Check::kCheck, END_BEAM | COPY, BAR, Capture::kAlways, bar_element},
  {K::kEnding, TOK_REPEAT, Check::kCheck, COPY, NO_SYMBOL, Capture::kAlways, ending_element},
  {K::kSpace, TOK_SPACE, Check::kCheck, END_BEAM | COPY, NO_SYMBOL, Capture::kAlways, no_handler},
  {K::kTrailing, TOK_COMMENT, Check::kCheck, COPY, NO_SYMBOL, Capture::kNone, no_handler},
  {K::kTie, TOK_TIE, Check::kCheck, COPY, NO_SYMBOL, Capture::kAlways, tie_element},
  {K::kTuplet, TOK_TUPLET, Check::kCheck, END_BEAM_AFTER_NOTES | COPY | OPEN_NOTE_AFTER_CHECK, NO_SYMBOL, Capture::kAlways, tuplet_element},
  {K::kMacro, TOK_MACRO, Check::kCheck, OPEN_NOTE_AFTER_CHECK | COPY_AFTER, NO_SYMBOL, Capture::kNone, mark_element},
  {K::kAccent, TOK_ACCENT, Check::kCheck, OPEN_NOTE | COPY, NO_SYMBOL, Capture::kMelody, mark_element},
  {K::kGchord, TOK_GCHORD, Check::kCheck, 0, NOTE, Capture::kNone, gchord_element},
  {K::kContinuation, TOK_CONTINUATION, Check::kCheck, END_BEAM | COPY, NO_SYMBOL, Capture::kNone, continuation_element},
  {K::kJustification, TOK_JUSTIFICATION, Check::kCheck, COPY, NO_SYMBOL, Capture::kNone, justify_element},
  {K::kNewline, TOK_NEWLINE, Check::kCheck, END_BEAM | COPY, NO_SYMBOL, Capture::kNone, newline_element},
  {K::kOpenGrace, TOK_OPEN_GRACE, Check::kCheck, COPY, NO_SYMBOL, Capture::kNone, open_grace_element},
  {K::kCloseGrace, TOK_CLOSE_GRACE, Check::kCheck, COPY_AFTER, NO_SYMBOL, Capture::kNone, close_grace_element},
  {K::kOpenChord, TOK_OPEN_CHORD, Check::kCheck, OPEN_NOTE | COPY, NO_SYMBOL, Capture::kNone, open_chord_element},
  {K::kCloseChord, TOK_CLOSE_CHORD, Check::kCheck, COPY_AFTER, NO_SYMBOL, Capture::kNone, close_chord_element},
  {K::kOpenSlur, TOK_OPEN_SLUR, Check::kCheck, OPEN_NOTE | COPY, NO_SYMBOL, Capture::kNone, open_slur_element},
  {K::kCloseSlur, TOK_CLOSE_SLUR, Check::kCheck, COPY, NO_SYMBOL, Capture::kNone, close_slur_element},
  {K::kOldSlur, TOK_OPEN_SLUR, Check::kCheck, OPEN_NOTE | COPY, NO_SYMBOL, Capture::kNone, old_slur_element},
  {K::kNextStave, TOK_AMPERSAND, Check::kCheck, END_BEAM | COPY, MISC, Capture::kNone, stave_element},
  {K::kFirstStave, TOK_AMPERSAND, Check::kCheck, END_BEAM | COPY, MISC, Capture::kNone, stave_element},
  {K::kFieldLine, TOK_NEWLINE, Check::kCheck, 0, NO_SYMBOL, Capture::kNone, field_line_element},
  // The lenient reading's own kinds.
  {K::kTieAfterBlanks, TOK_TIE, Check::kPastBlanks, COPY, NO_SYMBOL, Capture::kAlways, tie_element},
  {K::kInlineField, TOK_NEWLINE, Check::kNone, END_BEAM, NO_SYMBOL, Capture::kNone, inline_field_element},
  {K::kChordBlanks, TOK_SPACE, Check::kNone, COPY, NO_SYMBOL, Capture::kNone, no_handler},
  {K::kWaitingGchord, TOK_GCHORD, Check::kNone, 0, NO_SYMBOL, Capture::kNone, waiting_gchord_element},
  {K::kSkippedDecoration, TOK_MACRO, Check::kNone, COPY_AFTER, NO_SYMBOL, Capture::kNone, skipped_decoration_element},
  {K::kSkipped, TOK_SPACE, Check::kNone, COPY, NO_SYMBOL, Capture::kNone, no_handler},
  {K::kInvisibleRest, TOK_NOTE, Check::kCheck, OPEN_NOTE, NO_SYMBOL, Capture::kNormalNote, invisible_rest_element},
  {K::kJoiningBlanks, TOK_SPACE, Check::kNone, COPY, NO_SYMBOL, Capture::kAlways, no_handler},
  {K::kOverlay, TOK_AMPERSAND, Check::kNone, END_BEAM, NO_SYMBOL, Capture::kNone, overlay_element},
};
// clang-format on

constexpr bool rows_in_kind_order() {
  for (size_t i = 0; i < std::size(ROWS); ++i) {
    if (static_cast<size_t>(ROWS[i].kind) != i) return false;
  }
  return true;
}
static_assert(rows_in_kind_order(), "one row per element kind, in the order of the kinds");

// Steps 4: the syntax check.
void check(TuneReader& r, const Row& row) {
  SyntaxState& sx = r.syntax;
  switch (row.check) {
    case Check::kNone:
      return;
    case Check::kPastBlanks:
      // A tie written after blanks ties the note before them.
      if (sx.token == TOK_SPACE && r.note != nullptr && r.note->pitch != NO_PITCH) {
        sx.token = TOK_NOTE;
      }
      break;
    case Check::kCheck:
      break;
  }
  check_syntax(sx, row.token);
}

// Step 6: the capture of a note of the melody: outside grace groups, and in
// a chord only before its second note.
void capture_melody(TuneReader& r) {
  const Note* root = r.chords.chord_root;
  if (!r.syntax.env[IN_GRACE] &&
      (!r.syntax.env[IN_CHORD] || root == nullptr || root->chord == 0)) {
    save_two_bars(r);
  }
}

// Takes the steps of row `I`. Each row is known when this is compiled, so
// each kind gets its own function with only its steps in it.
template <size_t I>
void take(TuneReader& r, const Element& e) {
  constexpr Row row = ROWS[I];
  r.syntax.token_ptr = e.text;
  r.syntax.token_length = e.length;
  if constexpr ((row.steps & END_BEAM) != 0) end_beam(r);
  if constexpr ((row.steps & END_BEAM_AFTER_NOTES) != 0) {
    if (r.beam.n_notes != 0) end_beam(r);
  }
  if constexpr (row.symbol != NO_SYMBOL) new_symbol(r, row.symbol);
  if constexpr ((row.steps & OPEN_NOTE) != 0) open_note(r);
  check(r, row);
  if constexpr ((row.steps & COPY) != 0) output_transpose(r);
  if constexpr (row.capture == Capture::kAlways) save_two_bars(r);
  if constexpr (row.capture == Capture::kMelody) capture_melody(r);
  if constexpr ((row.steps & OPEN_NOTE_AFTER_CHECK) != 0) open_note(r);
  row.handler(r, e);
  if constexpr ((row.steps & COPY_AFTER) != 0) output_transpose(r);
  if constexpr (row.capture == Capture::kNormalNote) {
    if (r.note != nullptr && r.note->type == NORMAL_NOTE) save_two_bars(r);
  }
}

using Taker = void (*)(TuneReader&, const Element&);

template <size_t... I>
constexpr std::array<Taker, sizeof...(I)> takers(std::index_sequence<I...>) {
  return {&take<I>...};
}

constexpr std::array<Taker, std::size(ROWS)> TAKERS =
    takers(std::make_index_sequence<std::size(ROWS)>());

}  // namespace

void take_element(TuneReader& r, const Element& e) {
  TAKERS[static_cast<size_t>(e.kind)](r, e);
}
