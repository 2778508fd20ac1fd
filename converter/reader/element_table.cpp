#include "converter/reader/element_table.h"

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
  kEndBeam = 1 << 0,             // 1: ends the beam at the open note
  kEndBeamAfterNotes = 1 << 1,   // 1: ends it only when notes were read into it
  kOpenNote = 1 << 2,            // 3: opens a note symbol before the check
  kCopy = 1 << 3,                // 5: copies the text to the transposed text
  kOpenNoteAfterCheck = 1 << 4,  // 7: opens a note symbol after the check
  kCopyAfter = 1 << 5,           // 9: copies the text after the handler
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

struct Row {
  ElementKind kind;  // the row's kind, in the order of ElementKind
  int16_t token;     // the token of the syntax check
  Check check;
  uint16_t steps;
  SymbolKind symbol;  // the kind of symbol step 2 makes, or NO_SYMBOL for none
  Capture capture;
  Handler handler;  // the element's own work, or null for none
};

using K = ElementKind;

// clang-format off
constexpr Row ROWS[] = {
  {K::kNote, TOK_NOTE, Check::kCheck, kOpenNote, NO_SYMBOL, Capture::kNormalNote, note_element},
  {K::kRest, TOK_NOTE, Check::kCheck, kOpenNote, NO_SYMBOL, Capture::kNormalNote, note_element},
  {K::kAccidental, TOK_ACCIDENTAL, Check::kCheck, kOpenNote, NO_SYMBOL, Capture::kMelody, accidental_element},
  {K::kOctaver, TOK_OCTAVER, Check::kCheck, 0, NO_SYMBOL, Capture::kNormalNote, octaver_element},
  {K::kLength, TOK_LENGTH, Check::kCheck, kCopy, NO_SYMBOL, Capture::kNormalNote, length_element},
  {K::kDivisor, TOK_DIVISOR, Check::kCheck, kCopy, NO_SYMBOL, Capture::kNormalNote, divisor_element},
  {K::kBroken, TOK_BROKEN, Check::kCheck, kCopy, NO_SYMBOL, Capture::kAlways, broken_element},
  {K::kBar, TOK_BAR, Check::kCheck, kEndBeam | kCopy, BAR, Capture::kAlways, bar_element},
  {K::kEnding, TOK_REPEAT, Check::kCheck, kCopy, NO_SYMBOL, Capture::kAlways, ending_element},
  {K::kSpace, TOK_SPACE, Check::kCheck, kEndBeam | kCopy, NO_SYMBOL, Capture::kAlways, nullptr},
  {K::kTrailing, TOK_COMMENT, Check::kCheck, kCopy, NO_SYMBOL, Capture::kNone, nullptr},
  {K::kTie, TOK_TIE, Check::kCheck, kCopy, NO_SYMBOL, Capture::kAlways, tie_element},
  {K::kTuplet, TOK_TUPLET, Check::kCheck, kEndBeamAfterNotes | kCopy | kOpenNoteAfterCheck, NO_SYMBOL, Capture::kAlways, tuplet_element},
  {K::kMacro, TOK_MACRO, Check::kCheck, kOpenNoteAfterCheck | kCopyAfter, NO_SYMBOL, Capture::kNone, mark_element},
  {K::kAccent, TOK_ACCENT, Check::kCheck, kOpenNote | kCopy, NO_SYMBOL, Capture::kMelody, mark_element},
  {K::kGchord, TOK_GCHORD, Check::kCheck, 0, NOTE, Capture::kNone, gchord_element},
  {K::kContinuation, TOK_CONTINUATION, Check::kCheck, kEndBeam | kCopy, NO_SYMBOL, Capture::kNone, continuation_element},
  {K::kJustification, TOK_JUSTIFICATION, Check::kCheck, kCopy, NO_SYMBOL, Capture::kNone, justify_element},
  {K::kNewline, TOK_NEWLINE, Check::kCheck, kEndBeam | kCopy, NO_SYMBOL, Capture::kNone, newline_element},
  {K::kOpenGrace, TOK_OPEN_GRACE, Check::kCheck, kCopy, NO_SYMBOL, Capture::kNone, open_grace_element},
  {K::kCloseGrace, TOK_CLOSE_GRACE, Check::kCheck, kCopyAfter, NO_SYMBOL, Capture::kNone, close_grace_element},
  {K::kOpenChord, TOK_OPEN_CHORD, Check::kCheck, kOpenNote | kCopy, NO_SYMBOL, Capture::kNone, open_chord_element},
  {K::kCloseChord, TOK_CLOSE_CHORD, Check::kCheck, kCopyAfter, NO_SYMBOL, Capture::kNone, close_chord_element},
  {K::kOpenSlur, TOK_OPEN_SLUR, Check::kCheck, kOpenNote | kCopy, NO_SYMBOL, Capture::kNone, open_slur_element},
  {K::kCloseSlur, TOK_CLOSE_SLUR, Check::kCheck, kCopy, NO_SYMBOL, Capture::kNone, close_slur_element},
  {K::kOldSlur, TOK_OPEN_SLUR, Check::kCheck, kOpenNote | kCopy, NO_SYMBOL, Capture::kNone, old_slur_element},
  {K::kNextStave, TOK_AMPERSAND, Check::kCheck, kEndBeam | kCopy, MISC, Capture::kNone, stave_element},
  {K::kFirstStave, TOK_AMPERSAND, Check::kCheck, kEndBeam | kCopy, MISC, Capture::kNone, stave_element},
  {K::kFieldLine, TOK_NEWLINE, Check::kCheck, 0, NO_SYMBOL, Capture::kNone, field_line_element},
  // The lenient reading's own kinds.
  {K::kTieAfterBlanks, TOK_TIE, Check::kPastBlanks, kCopy, NO_SYMBOL, Capture::kAlways, tie_element},
  {K::kInlineField, TOK_NEWLINE, Check::kNone, kEndBeam, NO_SYMBOL, Capture::kNone, inline_field_element},
  {K::kChordBlanks, TOK_SPACE, Check::kNone, kCopy, NO_SYMBOL, Capture::kNone, nullptr},
  {K::kWaitingGchord, TOK_GCHORD, Check::kNone, 0, NO_SYMBOL, Capture::kNone, waiting_gchord_element},
  {K::kSkippedDecoration, TOK_MACRO, Check::kNone, kCopyAfter, NO_SYMBOL, Capture::kNone, skipped_decoration_element},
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

}  // namespace

void take_element(TuneReader& r, const Element& e) {
  const Row& row = ROWS[static_cast<size_t>(e.kind)];
  r.syntax.token_ptr = e.text;
  r.syntax.token_length = e.length;
  if (row.steps & kEndBeam) end_beam(r);
  if ((row.steps & kEndBeamAfterNotes) && r.beam.n_notes != 0) end_beam(r);
  if (row.symbol != NO_SYMBOL) new_symbol(r, row.symbol);
  if (row.steps & kOpenNote) open_note(r);
  check(r, row);
  if (row.steps & kCopy) output_transpose(r);
  if (row.capture == Capture::kAlways) save_two_bars(r);
  if (row.capture == Capture::kMelody) capture_melody(r);
  if (row.steps & kOpenNoteAfterCheck) open_note(r);
  if (row.handler != nullptr) row.handler(r, e);
  if (row.steps & kCopyAfter) output_transpose(r);
  if (row.capture == Capture::kNormalNote && r.note != nullptr &&
      r.note->type == NORMAL_NOTE) {
    save_two_bars(r);
  }
}
