// The tune symbol model: the records that a tune's body is read into.
//
// While a body is read every musical element becomes one Symbol, appended to
// a doubly linked list in reading order: bar lines, notes (rests, grace notes,
// chord members and pitchless note symbols that carry only a guitar chord or
// attribute characters included), fields met in the body, and stave changes.
// The TeX writer walks the list; then it is released.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "converter/tune/fraction.h"

// Symbol kinds.
constexpr int16_t BAR = 1;
constexpr int16_t NOTE = 2;
constexpr int16_t FIELD = 3;
constexpr int16_t MISC = 4;

// Symbol.newline
constexpr int16_t END_OF_LINE = 1;   // a score line ends after this symbol
constexpr int16_t END_OF_PIECE = 2;  // the typeset piece is interrupted after it

// Note.type
constexpr int16_t NORMAL_NOTE = 0;  // a note or rest, also a chord's first note
constexpr int16_t GRACE_NOTE = 1;   // written inside braces
constexpr int16_t CHORD_NOTE = -1;  // second and later notes of a chord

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
constexpr char SLUR_MARK = 's';      // a slur (or a tuplet's bracket) begins / ends
constexpr char TIE_MARK = 't';       // a tie begins / the tie from the note before ends
constexpr char TUPLET_MARK = 'p';    // after the 's' on a tuplet's first note
constexpr char UNISON_MARK = 'u';    // first note of a two-note unison chord
constexpr char BEAM_END_MARK = 'b';  // the beam group ends after this note

// Whether the marks `marks` hold `mark`. Marks are a few characters: looked
// through here, without a call.
inline bool has_mark(std::string_view marks, char mark) {
  for (char c : marks) {
    if (c == mark) return true;
  }
  return false;
}

// Barline.type
constexpr int16_t SINGLE_BAR = 0;      // |
constexpr int16_t FIRST_ENDING = 1;    // |1, or | followed by [1
constexpr int16_t DOUBLE_BAR = 2;      // ||
constexpr int16_t THICK_THIN_BAR = 3;  // [|
constexpr int16_t THIN_THICK_BAR = 4;  // |]
constexpr int16_t DOUBLE_REPEAT = 5;   // ::
constexpr int16_t START_REPEAT = 6;    // |:
constexpr int16_t END_REPEAT = 7;      // :|
constexpr int16_t SECOND_ENDING = 8;   // :|2, or :| followed by [2

// Misc.level
constexpr int16_t NEXT_STAVE = 1;   // &: the next stave of the same bar
constexpr int16_t FIRST_STAVE = 2;  // &&: back to the first stave

// Payload of a NOTE symbol.
struct Note {
  int16_t length = 0;  // in 32nds of a whole note; broken rhythm applied on completion
  int16_t type = NORMAL_NOTE;
  int16_t pitch = NO_PITCH;  // REST, NO_PITCH or a staff position
  std::string attributes;    // accent characters and macro letters, in reading order
  bool has_gchord = false;   // a guitar chord is attached (its text may be empty)
  std::string gchord;        // the guitar chord's text
  int16_t chord = 0;    // on a chord's first note: further notes (-1 while open, empty)
  int16_t tuplet = 0;   // on a tuplet's middle note: the figure p to print
  std::string start;    // marks of things that begin at this note
  std::string end;      // marks of things that end at this note
  int16_t n_notes = 0;  // on a beam group's first symbol: symbols in the group
  int16_t iaccidental = NO_ACCIDENTAL;
  frac broken;  // broken-rhythm factor still to apply; {0, 0} when none
};

// Payload of a BAR symbol.
struct Barline {
  int16_t type = SINGLE_BAR;
  int16_t bar_no = 0;  // bar opened by this bar line, counted within the input line
};

// An information field met in a tune body, or the tune's key, meter and
// tempo; also a guitar chord's root while transposing.
struct Field {
  std::string string;  // the whole field line, letter and colon included, stripped
  int16_t info1 = 0;   // K: sharps (+) or flats (-); M: numerator; Q: default length
  int16_t info2 = 0;   // K: 1 "Hp", 2 "HP"; M: denominator
};

// Payload of a MISC symbol.
struct Misc {
  int16_t level = 0;  // NEXT_STAVE or FIRST_STAVE
};

// One element of a tune. The payload of each kind is held side by side
// rather than overlaid; only the member that `type` selects is meaningful.
struct Symbol {
  int16_t type = 0;  // BAR, NOTE, FIELD or MISC
  struct {
    Note note;
    Barline bar;
    Field field;
    Misc misc;
  } u;
  int16_t newline = 0;   // 0, END_OF_LINE or END_OF_PIECE
  bool justify = false;  // the score line that ends here is justified
  Symbol* next = nullptr;
  Symbol* prev = nullptr;
};
