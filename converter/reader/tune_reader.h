// The state of reading one tune, made for that tune and handed to every
// handler of the body, like a scanner's state: nothing outlives the tune
// but what the run lends it.
//
// The run lends the input, the settings, the transposition and its copy,
// and the key and time base that carry from tune to tune; everything else
// starts fresh with the object.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "converter/music/key.h"
#include "converter/music/meter.h"
#include "converter/music/transpose.h"
#include "converter/reader/bars_lines.h"
#include "converter/reader/beam.h"
#include "converter/reader/chords_slurs.h"
#include "converter/reader/input.h"
#include "converter/reader/syntax.h"
#include "converter/tune/header.h"
#include "converter/tune/settings.h"
#include "converter/tune/tune.h"

// What a tune is read for: TeX music, or an index record.
enum class OutputKind { kTex, kIndex };

// The key and the time base as one tune leaves them for the next: a key or
// meter that is not recognised keeps what the tune before left.
struct CarriedMusic {
  KeyState key;
  MeterState meter;
};

// What the run lends to the reading of a tune.
struct ReaderSetup {
  Tune& tune;  // where the tune is read into, its header given; emptied first,
               // its storage kept
  AbcInput& input;
  const Settings& settings;
  CarriedMusic& carried;
  const Transposition& transposition;  // in force for this tune
  TransposedText* transposed;          // the run's transposed copy; null without -t
  OutputKind kind = OutputKind::kTex;
  int16_t nbars = 0;  // opening-bars mode 1 to 4 wanted for the index, or 0
  Diagnostics& diagnostics;  // the run's messages (a trial's are silent)
};

class OtherVoices;

class TuneReader {
 public:
  explicit TuneReader(const ReaderSetup& setup);
  ~TuneReader();
  TuneReader(const TuneReader&) = delete;
  TuneReader& operator=(const TuneReader&) = delete;

  // Lent by the run, for as long as the reader lives.
  Tune& tune() const { return tune_; }  // what is read (its storage serves tune after tune)
  // The tune's header: its key, meter, length and tempo.
  const TuneHeader& header() const { return tune_.header; }
  AbcInput& input() const { return input_; }
  const Settings& settings() const { return settings_; }
  KeyState& key() const { return key_; }        // carries from tune to tune
  MeterState& meter() const { return meter_; }  // carries from tune to tune
  const Transposition& transposition() const { return transposition_; }
  TransposedText* transposed() const { return transposed_; }  // null without -t
  Diagnostics& diagnostics() const { return diagnostics_; }

  const OutputKind kind;
  const int16_t nbars_wanted;  // the opening-bars mode asked for

  // The tune's own.
  Voice* voice;  // the voice the symbols go into: the melody, or another voice
  const bool transpose;  // the tune is transposed (and there is a copy to write it to)
  int16_t nbars;         // `nbars_wanted` while the opening bars are captured, then 0
  Note* note = nullptr;  // the Note of the last symbol while it is a NOTE symbol
  SyntaxState syntax;
  BarState bars;
  BeamState beam;
  ChordSlurState chords;
  frac broken;          // broken-rhythm factor waiting for the next note that is not a
                        // grace note; {0, 0} when none
  int16_t stave = 0;    // stave of the following notes within the bar; 0 after
                        // bar lines and "&&"
  bool tnote = false;   // the open note's transposed text waits to be written
  std::string pending_gchord;  // lenient: chord names waiting for the next note
  std::string pending_annotations;  // lenient: annotations waiting for the next note
  // Lenient: decorations no mark draws, waiting for the next note.
  std::vector<Decoration> pending_decorations;
  // Lenient: a chord name, an annotation or a decoration waits for the
  // next note (set by whoever makes one wait).
  bool pending = false;
  Voice* line_voice = nullptr;      // lenient: the voice of the lines being read, once named
  // Lenient: the first voice's last symbol before its line of music read
  // last; null before its first.
  const Symbol* melody_line_after = nullptr;
  bool other_voice_warned = false;  // lenient: the tune's other voices have been reported
  bool overlay_warned = false;      // lenient: the tune's voice overlays have been reported
  // Lenient: the tune ended at an X: line with no empty line before it; the
  // line, the input's last, begins the next tune.
  bool ended_at_next_tune = false;
  // Lenient, transposed: the lines of the other voices are read, for their
  // transposed copy and their voices in the tune, by a reader of their own.
  std::unique_ptr<OtherVoices> other_voices;
  int16_t toctave = 0;  // steps the pending note is written above its stored pitch:
                        // 7 on a bass stave, else 0; cleared with `tnote`

  Symbol* last_made = nullptr;  // the symbol this reader made last, in any voice
  Barline* last_bar = nullptr;  // the bar line this reader made last

  // The symbol made last.
  Symbol* current() const { return last_made; }
  // The transposed copy while this tune is transposed, else null.
  TransposedText* trans_out() const { return transpose ? transposed_ : nullptr; }
  // Writes `text` (a text of the input, as C text) to the transposed copy
  // while this tune is transposed.
  void write_trans(const std::string& text) const {
    if (TransposedText* out = trans_out()) out->write_text(text);
  }
 private:
  Tune& tune_;
  AbcInput& input_;
  const Settings& settings_;
  KeyState& key_;
  MeterState& meter_;
  const Transposition& transposition_;
  TransposedText* const transposed_;
  Diagnostics& diagnostics_;
};
