// Handlers of notes and their lengths: the note letter or rest, the
// accidental before it, the octave mark, length multiplier and divisor after
// it, and the broken-rhythm sign that lengthens one note and shortens the
// next. Each declares its token, feeds the opening-bars capture and changes
// the open note symbol.
#pragma once

struct TuneReader;

// `pitch` is the note letter's staff position (transposition offset
// included) or REST.
void process_note(TuneReader& r, int pitch);
// `accidental` is SHARP, DOUBLE_SHARP, FLAT, DOUBLE_FLAT or NATURAL.
void process_accidental(TuneReader& r, int accidental);
// `octaver` is +7 for "'" and -7 for ",".
void process_octaver(TuneReader& r, int octaver);
// Multiplies the open note's length; 100 or more is "length too long".
void process_length(TuneReader& r, int length);
// Divides the open note's length by the written number (2 for "/", 4 for
// "//"); 0 and a divisor that leaves a remainder are input errors.
void process_divisor(TuneReader& r, int length);
// `power` is the number of '>' signs, or minus the number of '<' signs.
void process_broken(TuneReader& r, int power);
