// The tune symbol model: the records that a tune's body is read into.
//
// While a body is read every musical element becomes one Symbol, appended to
// a doubly linked list in reading order: bar lines, notes (rests, grace notes,
// chord members and pitchless note symbols that carry only a guitar chord or
// attribute characters included), fields met in the body, and stave changes.
// The TeX writer walks the list; then it is released.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "converter/tune/fraction.h"
#include "converter/tune/key_text.h"
#include "converter/tune/tempo.h"

// Symbol kinds.
enum SymbolKind : int16_t {
  NO_SYMBOL = 0,  // a symbol not yet given its kind
  BAR = 1,
  NOTE = 2,
  FIELD = 3,
  MISC = 4,  // a stave change
};

// Symbol.newline: what ends after the symbol.
enum LineEnd : int16_t {
  NO_LINE_END = 0,
  END_OF_LINE = 1,   // a score line ends after this symbol
  END_OF_PIECE = 2,  // the typeset piece is interrupted after it
};

// Note.type
enum NoteType : int16_t {
  NORMAL_NOTE = 0,  // a note or rest, also a chord's first note
  GRACE_NOTE = 1,   // written inside braces
  CHORD_NOTE = -1,  // second and later notes of a chord
};

// Note.pitch: 1 and up is a staff position, seven steps to the octave; the
// ABC note "C" is 16.
constexpr int16_t REST = -1;
constexpr int16_t NO_PITCH = 0;

// The staff position of a note letter as written ("C" to "B", "c" to "b"),
// before octave marks and transposition; 0 for any other character.
constexpr int16_t letter_pitch(char c) {
  if (c >= 'C' && c <= 'G') return static_cast<int16_t>(16 + (c - 'C'));
  if (c >= 'A' && c <= 'B') return static_cast<int16_t>(21 + (c - 'A'));
  if (c >= 'c' && c <= 'g') return static_cast<int16_t>(23 + (c - 'c'));
  if (c >= 'a' && c <= 'b') return static_cast<int16_t>(28 + (c - 'a'));
  return 0;
}

// The ABC spelling of each staff position; positions below "C," have none.
constexpr int N_NOTES = 37;
inline constexpr std::string_view Notes[N_NOTES] = {
    "",   "",   "",   "",   "",   "",   "",   "", "",  // 0 to 8
    "C,", "D,", "E,", "F,", "G,", "A,", "B,",          // 9 to 15
    "C",  "D",  "E",  "F",  "G",  "A",  "B",           // 16 to 22
    "c",  "d",  "e",  "f",  "g",  "a",  "b",           // 23 to 29
    "c'", "d'", "e'", "f'", "g'", "a'", "b'",          // 30 to 36
};

// The spelling of pitch `p`, or "" for a position that has none.
inline const char* note_name(int p) {
  return (p >= 0 && p < N_NOTES) ? Notes[p].data() : "";
}

// Note.iaccidental
constexpr int16_t NO_ACCIDENTAL = 0;
constexpr int16_t DOUBLE_FLAT = 1;
constexpr int16_t FLAT = 2;
constexpr int16_t NATURAL = 3;
constexpr int16_t SHARP = 4;
constexpr int16_t DOUBLE_SHARP = 5;

// Marks in Note.start and Note.end.
enum Mark : char {
  SLUR_MARK = 's',      // a slur (or a tuplet's bracket) begins / ends
  TIE_MARK = 't',       // a tie begins / the tie from the note before ends
  TUPLET_MARK = 'p',    // after the 's' on a tuplet's first note
  UNISON_MARK = 'u',    // first note of a two-note unison chord
  BEAM_END_MARK = 'b',  // the beam group ends after this note
};

// The marks of one end of a note, in the order they were made: a slur
// begun twice on a note is two slurs, drawn in that order.
class MarkList {
 public:
  MarkList() = default;
  // The marks written as their characters, in order.
  explicit MarkList(std::string_view chars) : marks_(chars) {}

  void add(Mark m) { marks_ += static_cast<char>(m); }
  // Whether the list holds `m`. Lists are a few marks: looked through
  // here, without a call.
  bool has(Mark m) const {
    for (char c : marks_) {
      if (c == static_cast<char>(m)) return true;
    }
    return false;
  }
  bool empty() const { return marks_.empty(); }
  // Empties the list, keeping its storage.
  void clear() { marks_.clear(); }
  bool operator==(const MarkList&) const = default;
  // The marks as their characters, in order ("sb": a slur ends, then the
  // beam), and a comparison with such a text.
  std::string_view chars() const { return marks_; }
  bool operator==(std::string_view chars) const { return marks_ == chars; }

  // The marks in order.
  class Iterator {
   public:
    explicit Iterator(std::string::const_iterator at) : at_(at) {}
    Mark operator*() const { return static_cast<Mark>(*at_); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    std::string::const_iterator at_;
  };
  Iterator begin() const { return Iterator(marks_.begin()); }
  Iterator end() const { return Iterator(marks_.end()); }

 private:
  std::string marks_;  // the marks' characters, in order
};

// Whether the attribute characters `attributes` hold `c`.
inline bool has_attribute(std::string_view attributes, char c) {
  for (char a : attributes) {
    if (a == c) return true;
  }
  return false;
}

// Barline.type
enum BarType : int16_t {
  SINGLE_BAR = 0,      // |
  FIRST_ENDING = 1,    // |1, or | followed by [1
  DOUBLE_BAR = 2,      // ||
  THICK_THIN_BAR = 3,  // [|
  THIN_THICK_BAR = 4,  // |]
  DOUBLE_REPEAT = 5,   // ::
  START_REPEAT = 6,    // |:
  END_REPEAT = 7,      // :|
  SECOND_ENDING = 8,   // :|2, or :| followed by [2
};

// What a decoration of the lenient reading is, as its name says.
enum class DecorationKind : int8_t {
  kMark,       // a mark at its note: "trill", "fermata", "p", "1"
  kSpanStart,  // the start of a span over notes: "<(", "crescendo(", "trill("
  kSpanEnd,    // the end of one: "<)", "crescendo)", "trill)"
};

// A decoration read leniently ("!name!", "+name+", or a letter that a U:
// field of the file defines), carried by the note it stands before.
struct Decoration {
  bool operator==(const Decoration&) const = default;

  std::string name;  // as the notation writes it, without its '!' or '+'
  DecorationKind kind = DecorationKind::kMark;
  // The attribute character through which the note's `attributes` draw it
  // (as the strict reading writes its own marks), or '\0' for one that no
  // mark of the writer draws yet.
  char mark = '\0';
};

// The kind of the decoration named `name`: a span's start or end by its
// last character, else a mark.
inline DecorationKind decoration_kind(std::string_view name) {
  if (name.size() > 1 && name.back() == '(') return DecorationKind::kSpanStart;
  if (name.size() > 1 && name.back() == ')') return DecorationKind::kSpanEnd;
  return DecorationKind::kMark;
}

// The members of a Note that are values: made new at once by assigning a
// new NoteValues. A member added to a Note that is not a text belongs here.
struct NoteValues {
  bool operator==(const NoteValues&) const = default;

  int16_t length = 0;  // in 32nds of a whole note; broken rhythm applied on completion
  NoteType type = NORMAL_NOTE;
  int16_t pitch = NO_PITCH;  // REST, NO_PITCH or a staff position
  bool has_gchord = false;   // a guitar chord is attached (its text may be empty)
  int16_t chord = 0;    // on a chord's first note: further notes (-1 while open, empty)
  int16_t tuplet = 0;   // on a tuplet's middle note: the figure p to print
  int16_t n_notes = 0;  // on a beam group's first symbol: symbols in the group
  int16_t iaccidental = NO_ACCIDENTAL;
  frac broken;  // broken-rhythm factor still to apply; {0, 0} when none
  bool invisible = false;  // lenient "x": a rest drawn as space of its length
};

// Payload of a NOTE symbol: its values, and its texts and marks.
struct Note : NoteValues {
  // Puts every member back as a new Note has it; the texts keep their
  // storage, so that a symbol made again for the next tune costs no
  // allocation.
  void reset() {
    static_cast<NoteValues&>(*this) = NoteValues();
    attributes.clear();
    gchord.clear();
    annotations.clear();
    start.clear();
    end.clear();
    // Only the lenient reading fills it: a strict tune pays one test.
    if (!decorations.empty()) decorations.clear();
  }
  bool operator==(const Note&) const = default;

  std::string attributes;  // accent characters and macro letters, in reading order
  std::string gchord;      // the guitar chord's text
  // Lenient: the annotations, texts printed by the note and never
  // transposed, in reading order; each is its place ('^' above, '_' below,
  // '<' left, '>' right, '@' placed at an offset), its text and a newline.
  std::string annotations;
  MarkList start;          // marks of things that begin at this note
  MarkList end;            // marks of things that end at this note
  // Lenient: the decorations written before the note, in reading order.
  std::vector<Decoration> decorations;
};
// Every member of a Note outside NoteValues is one of the six lists that
// `reset` clears.
static_assert(sizeof(Note) == sizeof(NoteValues) + (alignof(std::string) -
                                                    sizeof(NoteValues) % alignof(std::string)) %
                                                       alignof(std::string) +
                                  3 * sizeof(std::string) + 2 * sizeof(MarkList) +
                                  sizeof(std::vector<Decoration>),
              "a Note's member that is not a list belongs to NoteValues");

// Payload of a BAR symbol.
struct Barline {
  void reset() { *this = Barline(); }
  bool operator==(const Barline&) const = default;

  BarType type = SINGLE_BAR;
  int16_t bar_no = 0;  // bar opened by this bar line, counted within the input line
};

// The members of a Field that are values (see NoteValues).
struct FieldValues {
  bool operator==(const FieldValues&) const = default;

  int16_t info1 = 0;  // K: sharps (+) or flats (-); M: numerator; Q: default length
  int16_t info2 = 0;  // K: 1 "Hp", 2 "HP"; M: denominator
};

// What a field's text says, read once: the field's letter tells which.
struct FieldText {
  bool operator==(const FieldText&) const = default;
  Tempo tempo;  // Q:
  KeyText key;  // K: (lenient)
};

// An information field met in a tune body, or the tune's key, meter and
// tempo.
struct Field : FieldValues {
  // Puts every member back as a new Field has it; the text keeps its
  // storage.
  void reset() {
    static_cast<FieldValues&>(*this) = FieldValues();
    string.clear();
    if (value) value.reset();
  }
  bool operator==(const Field&) const = default;

  std::string string;  // the whole field line, letter and colon included, stripped
  // What the reader read of the field's text, once (shared by the copies of
  // the field): a tempo's values, or leniently a key's; null for any other
  // field.
  std::shared_ptr<const FieldText> value;
};
// Every member of a Field outside FieldValues is the text or its values
// that `reset` clears.
static_assert(sizeof(Field) == alignof(std::string) + sizeof(std::string) +
                                   sizeof(std::shared_ptr<const FieldText>),
              "a Field's member that is not its text belongs to FieldValues");

// Stave changes: Misc.level
enum StaveMove : int16_t {
  NO_STAVE_MOVE = 0,
  NEXT_STAVE = 1,   // &: the next stave of the same bar
  FIRST_STAVE = 2,  // &&: back to the first stave
  // Lenient, several voices:
  NEXT_STAFF = 3,   // the next staff of the same instrument (a brace's)
  SAME_STAFF = 4,   // back to the bar's start on this staff, for its next voice
  STAFF_AHEAD = 5,  // after a staff's last voice: on to where its voices reached
  STAFF_KEY = 6,    // a key signature of one instrument's own
  STAFF_VOICES = 7, // before a staff's first voice of several: its rests lifted
};

// Payload of a MISC symbol.
struct Misc {
  void reset() { *this = Misc(); }
  bool operator==(const Misc&) const = default;

  StaveMove level = NO_STAVE_MOVE;
  int16_t back = 0;  // SAME_STAFF: the note spaces written before, in the bar
  int16_t instrument = 0;  // STAFF_KEY: the instrument (1 the lowest)
  int16_t sharps = 0;      // STAFF_KEY: its sharps (above 0) or flats (below)
};

// One element of a tune. The payload of each kind is held side by side
// rather than overlaid; only the member that `type` selects is meaningful.
struct Symbol {
  // Makes the symbol as new, each payload resetting itself, for a symbol
  // of kind `kind`; the links are cleared.
  void renew(SymbolKind kind) {
    type = kind;
    u.note.reset();
    u.bar.reset();
    u.field.reset();
    u.misc.reset();
    newline = NO_LINE_END;
    justify = false;
    next = nullptr;
    prev = nullptr;
  }

  SymbolKind type = NO_SYMBOL;
  struct {
    Note note;
    Barline bar;
    Field field;
    Misc misc;
  } u;
  LineEnd newline = NO_LINE_END;
  bool justify = false;  // the score line that ends here is justified
  Symbol* next = nullptr;
  Symbol* prev = nullptr;
};
