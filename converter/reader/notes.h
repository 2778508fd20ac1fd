// Handlers of notes and their lengths: the note letter or rest, the
// accidental before it, the octave mark, length multiplier and divisor after
// it, and the broken-rhythm sign that lengthens one note and shortens the
// next. Each changes the open note symbol; the shared steps (the syntax
// check, opening the note, the copy and the capture) are the element
// table's.
#pragma once

#include "converter/reader/element.h"

class TuneReader;

// A note or rest; `e.value` is the note letter's staff position
// (transposition offset included) or REST.
void note_element(TuneReader& r, const Element& e);
// Leniently read: "x", a rest drawn as space of its length.
void invisible_rest_element(TuneReader& r, const Element& e);
// `e.value` is SHARP, DOUBLE_SHARP, FLAT, DOUBLE_FLAT or NATURAL.
void accidental_element(TuneReader& r, const Element& e);
// `e.value` is +7 for "'" and -7 for ",".
void octaver_element(TuneReader& r, const Element& e);
// Multiplies the open note's length by `e.value`; 100 or more is
// "length too long".
void length_element(TuneReader& r, const Element& e);
// Divides the open note's length by `e.value` (2 for "/", 4 for "//"); 0
// and a divisor that leaves a remainder are input errors.
void divisor_element(TuneReader& r, const Element& e);
// `e.value` is the number of '>' signs, or minus the number of '<' signs.
void broken_element(TuneReader& r, const Element& e);
