// Transposition: the amounts, the transposed copy of the tunes
// ("transpose.abc"), and the rewriting of notes and accidentals in it.
//
// `offset` moves every note letter by diatonic steps; `transpose` moves the
// key signature along the circle of fifths. Both are 0 unless option -t or
// the per-tune prompts set them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_sink.h"
#include "converter/tune/symbol.h"

struct Transposition {
  int16_t offset = 0;     // diatonic steps added to every note letter
  int16_t transpose = 0;  // fifths added to the key signature
  // Whether the amounts move anything: a tune is transposed only then.
  bool active() const { return offset != 0 || transpose != 0; }
};

// How the run transposes: not at all, by amounts asked for each tune (-t),
// or by amounts fixed for the run (-t:^n, -t:_n, -t:a:b).
enum class TransposeMode { kNone, kAskPerTune, kFixed };

// The transposed copy of the tunes. Written to the file it was opened on;
// before `open` (in tests) what is written collects in `text()`. A tune's
// part can be withdrawn (see TextSink).
class TransposedText {
 public:
  // Opens `name` for the run. Returns false when it cannot be created.
  bool open(const std::string& name) { return sink_.open(name); }
  // Writes everything and closes the file; false when it could not be
  // written whole.
  bool close() { return sink_.close(); }

  // Writes the bytes of `text` (an element, a name).
  void write(std::string_view text) { sink_.append(text); }
  // Writes a text of the input (a line, a field, a comment) as C text: up
  // to its first NUL byte, if it holds one.
  void write_text(const std::string& text) { write(text.c_str()); }
  // Writes a whole line unchanged, as `write_text`; `nblanks` becomes 0.
  void copy_line(const std::string& line) {
    write_text(line);
    nblanks = 0;
  }
  std::string_view text() const { return sink_.text(); }
  TextSink& sink() { return sink_; }

  // 1 once a blank line has ended what was copied last (the blank line that
  // ends a tune sets it, transposed or not), so that a run of blank lines
  // between tunes is copied as one; 0 after every copied line.
  int16_t nblanks = 0;

 private:
  TextSink sink_;
};

// The amounts of "^n" (up) or "_n" (down), n being 2, 4, 5 or 8; any other
// text is fatal "transpose interval not recognised".
Transposition interval(const std::string& s);

// Refuses transposition amounts beyond two octaves of fifths or steps, where
// the accidental arithmetic stops counting sevens: fatal
// "transpose interval not recognised".
void check_transposition_range(const Transposition& t);

// Corrects the explicit accidental of `n` for a key change of `transpose`
// fifths; `pitch` is the note's pitch with the offset added. Ends the run
// with "transpose - too many flats" or "transpose - too many sharps" when
// the result would need more than two.
void transpose_accidental(Note& n, int pitch, int transpose);

// Writes `n` to `out`: its accidental, then its spelling ("z" for a rest),
// `toctave` steps above its stored pitch so that a note of a bass stave
// keeps the octave it was written in. A pitch without a spelling (below
// "C," or above "b'") is the input error "transposed note out of range".
void write_transposed_note(const Note& n, int toctave, TransposedText& out);
