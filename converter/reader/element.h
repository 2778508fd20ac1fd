// An element of a music line as the tokenizer cuts it: what it is, where
// its text stands in the line and what it carries.
#pragma once

#include <cstdint>
#include <string_view>

// The kinds of element. Each has one row in the element table (see
// element_table.h) saying which shared steps it takes and which handler
// does its own work. The kinds after `kFieldLine` are read only under the
// lenient reading.
enum class ElementKind : int16_t {
  kNote,            // a note letter; value: its staff position, offset included
  kRest,            // 'z'; value: REST
  kAccidental,      // '^', '^^', '_', '__', '='; value: the accidental code
  kOctaver,         // '\'' or ','; value: +7 or -7
  kLength,          // a number; value: the number
  kDivisor,         // '/', '//' or '/' and a number; value: the divisor
  kBroken,          // '>'s or '<'s; value: their number, negative for '<'
  kBar,             // a bar line; value: its Barline type
  kEnding,          // "[1" or "[2"; value: the number
  kSpace,           // blanks between elements
  kTrailing,        // a comment, or blanks that end the line
  kTie,             // '-'
  kTuplet,          // '(' and digits and colons; inner: after the '('
  kMacro,           // 'H' to 'Z'; value: the letter
  kAccent,          // '.', 'u', 'v', '~'; value: the character
  kGchord,          // a guitar chord; inner: the text between the quotes
  kContinuation,    // '\\'
  kJustification,   // '*'
  kNewline,         // the line's newline
  kOpenGrace,       // '{'
  kCloseGrace,      // '}'
  kOpenChord,       // '[', or '+' outside a chord (oldchords)
  kCloseChord,      // ']', or '+' inside a chord (oldchords)
  kOpenSlur,        // '('
  kCloseSlur,       // ')'
  kOldSlur,         // 's' (oldslurs): opens or closes a slur
  kNextStave,       // '&'
  kFirstStave,      // "&&"
  kFieldLine,       // a field line or backslash line of the body; inner: the line
  kTieAfterBlanks,  // lenient: '-' after blanks, tying the note before them
  kInlineField,     // lenient: "[K:D]" and the like; inner: between the brackets
  kChordBlanks,     // lenient: blanks inside a chord
  kWaitingGchord,   // lenient: a guitar chord that waits for the next note; inner: text
  kSkippedDecoration,  // lenient: "!name!" the converter does not draw; inner: name
  kSkipped,         // lenient: a sign with nothing to draw: a spacer 'y', a line-break
                    // mark '!' or '$', a stray ']', a tie inside a chord, blanks
                    // after a tuplet sign, a length or slash in a grace group
  kInvisibleRest,   // lenient: 'x'; value: REST
  kJoiningBlanks,   // lenient: blanks that join what they stand between: after a
                    // tuplet sign or between its notes, after a decoration
  kOverlay,         // lenient: '&' in a tune of one staff and the notes after it up
                    // to the bar line; inner: those notes
};

struct Element {
  ElementKind kind = ElementKind::kSpace;
  const char* text = nullptr;  // where the element's text starts in the line
  int length = 0;              // the length of its text
  int value = 0;               // what the kind says it carries
  std::string_view inner;      // what the kind says it carries
};
