// The TeX writer: its output and its typesetting state.
//
// One writer serves a whole run: a preamble for the chosen macro package,
// the lines passed through by the driver, one block per tune, and an
// ending. Its state carries from tune to tune as the TeX it writes does
// (the tempo, the numbering of open slurs); each member says when it is
// reset. Every writing function takes the writer first; the group
// operations below write the package's piece and note-group macros, and
// callers test the state themselves where it matters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/error.h"
#include "common/text_sink.h"
#include "converter/music/key.h"
#include "converter/tune/diagnostics.h"
#include "converter/tune/settings.h"
#include "converter/tune/tune.h"

// The macro package written for.
enum class TexPackage : int16_t { kMusicTeX = 0, kMusiXTeX = 1, kOpusTeX = 2 };

// The typesetting state that carries from one written item to the next.
// Each member says when it is reset; a copy of it is what a tune given up
// must leave behind (see TexWriter::mark).
struct TexState {
  Staves staves{0, 1};    // the staves of the tune being written
  bool new_tune = false;  // next musical item starts a piece; cleared by open_tune
  bool in_tune = false;   // a piece is started and not yet stopped
  bool in_notes = false;  // a notes or grace group is open
  int16_t stave = 0;      // stave being written in the current bar, 0 the first
  int16_t bar_no = 0;     // bar-line macros written in the current piece
  bool in_bar = false;    // true except while a bar line is written
  bool change_signature = false;  // a key change waits for the next bar line
  bool change_context = false;    // the next bar line must change the context
  int16_t hp = 0;                 // key field's info2 at a piece's start (pipe keys)
  std::vector<int16_t> old_beam;  // last stem direction per stave; set by a key,
                                  // zeroed per bar
  int16_t tempo_length = 0;       // length of the tempo's beat note, in 32nds
  int16_t bpm = 0;                // beats per minute of the current tempo
  int16_t slur_level = 0;         // slurs and ties open in the tune; 0 at its start
  // Body fields written ahead of their place by the bar line before them;
  // the walk skips them. Emptied with each tune.
  std::vector<const Field*> written_fields;
  // The clef in force on a tune of one stave: treble but under the lenient
  // reading's clef settings; set with each tune.
  StaffClef clef;

  // Lenient: what the words and the voices of the tune being written set;
  // `forget_tune_texts` empties it when the tune ends.
  // The syllables each note carries, verse by verse.
  std::unordered_map<const Note*, std::vector<const NoteWord*>> words;
  // Several voices: the note spaces after each note that keep the voices
  // together, and the slice of its bar it begins (the notes that begin
  // together, counted through the tune).
  struct Spacing {
    int16_t pads = 0;
    int slice = 0;
  };
  std::unordered_map<const Note*, Spacing> pads;
  std::unordered_map<const Note*, int16_t> stems;  // stems set: -1 up, 1 down
  std::vector<StaffClef> stave_clefs;              // each stave's clef, the lowest first
  // Grace notes are set small in their staff's notes group, not as a group
  // of their own.
  bool inline_graces = false;
  // The slurs and ties open on each stave while another is written; each
  // stave numbers its own from ten times its number.
  std::vector<int16_t> stave_slurs;

  void forget_tune_texts() {
    words.clear();
    pads.clear();
    stems.clear();
    stave_clefs.clear();
    inline_graces = false;
    stave_slurs.clear();
  }
};

class TexWriter {
 public:
  // A writer for `package` under `settings`, which must outlive it. Until
  // `open` names a file, what it writes collects in `text()`.
  TexWriter(TexPackage package, const Settings& settings);
  TexWriter(const TexWriter&) = delete;
  TexWriter& operator=(const TexWriter&) = delete;

  // Opens `name` (or "music.tex" when empty) and writes the preamble. Fatal
  // "cannot open file %s" when it cannot be created.
  void open(const std::string& name);
  // Writes the ending and closes the file; fatal "cannot write file %s"
  // when it could not be written whole.
  void close();
  // Writes what waits and closes the file on any way out; false when it
  // could not be written whole.
  bool close_quietly() { return sink_.close(); }

  // Writes text, or formatted text with a literal format whose conversions
  // are %c, %d, %s and %% only.
  void put(std::string_view text) { sink_.append(text); }
  void put(char c) { sink_.append(c); }
  // Writes `n` in decimal, as "%d" does.
  void put_int(int n);
  void print(const char* fmt, ...) PRINTF_LIKE(2, 3);
  // Writes each of `pieces` in turn: a text, a character, or a number in
  // decimal. The common pieces of TeX are written so, without a format to
  // read at each call.
  template <typename... Pieces>
  void write(const Pieces&... pieces) {
    (write_piece(pieces), ...);
  }
  // What has not gone to a file: everything, while no file is open.
  std::string_view text() const { return sink_.text(); }
  // Counts the lines written from now on (see TextSink::count_lines), and
  // the lines written so far, a withdrawn part's lines not counted.
  void count_lines() { sink_.count_lines(); }
  size_t lines() const { return sink_.lines(); }
  // Starts a part (a tune) that may be withdrawn: the output from here on
  // and the typesetting state as it is now.
  void mark() {
    sink_.mark();
    marked_state_ = state;
  }
  // Keeps the marked part.
  void keep() { sink_.keep(); }
  // Drops the output of the marked part and puts the state back as it was
  // at the mark.
  void withdraw() {
    sink_.withdraw();
    state = marked_state_;
  }

  bool musictex() const { return package == TexPackage::kMusicTeX; }
  const Settings& settings() const { return settings_; }
  // Where the writer's warnings go: the run's diagnostics once given, else
  // the writer's own (to the standard output).
  Diagnostics& diagnostics() const { return *diagnostics_; }
  void set_diagnostics(Diagnostics& diagnostics) { diagnostics_ = &diagnostics; }

  const TexPackage package;
  TexState state;  // the typesetting state, read and changed by the writing functions
  // Lenient, several voices: the voices of the tune being written merged
  // into one list; its storage serves the next tune.
  SymbolList score;

 private:
  void write_piece(std::string_view text) { put(text); }
  void write_piece(const char* text) { put(std::string_view(text)); }
  void write_piece(char c) { put(c); }
  void write_piece(int n) { put_int(n); }
  void write_piece(bool) = delete;  // neither a character nor a number

  const Settings& settings_;
  Diagnostics own_diagnostics_;
  Diagnostics* diagnostics_ = &own_diagnostics_;
  TextSink sink_;
  std::string out_name_;
  TexState marked_state_;  // the state at the mark
};

// The package's pitch letters: the letter of pitch p is pitch_letters[p].
inline constexpr char pitch_letters[] = "ABCDEFGHIJKLMNabcdefghijklmnopqrstuvwxyz";
inline constexpr int N_PITCH_LETTERS = 40;
// The package's accidental prefixes, indexed by a note's accidental code.
inline constexpr const char* Accidental[6] = {"", "<", "_", "=", "^", ">"};

// The pitch letter at a computed place (a moved beam anchor, a mark's
// height, a tie's step): places below 0 or above 39 take the nearest end
// of the table.
inline char letter_at(int place) {
  if (place < 0) place = 0;
  if (place > N_PITCH_LETTERS - 1) place = N_PITCH_LETTERS - 1;
  return pitch_letters[place];
}

// The stem direction last stored for stave `k`; 0 for a stave that has no
// entry (the key declared fewer staves than "&" reached).
int16_t old_beam_at(const TexWriter& w, int k);
// Stores `d` for stave `k`; nothing is stored for a stave without an entry.
void set_old_beam(TexWriter& w, int k, int16_t d);

// Writes one line of header text. `type` null: the text and "%" pass
// through; "Z": a TeX message; any other: the flag and text macros of that
// type, after checking the text for unescaped special characters. Under
// the lenient setting nothing is refused: the text is written by
// `put_text` (but for the discography's macros "{\XY}" in the source under
// the `mine` setting), and a message has TeX's grouping and comment
// characters left out.
void draw_text(TexWriter& w, const char* type, const std::string& string);

// Whether the macro file prints letter `c`, a code point above 127: the
// Latin-1 letters and signs but for the currency sign and the yen, and the
// letters of other scripts that it builds from accents ("\abc@defuni").
bool printable_letter(char32_t c);

// Writes `text`, a text of the lenient reading, as TeX that prints it as
// written: its escapes as the letters they name (see `text_letters`), in
// UTF-8; the characters TeX takes for markup (\ { } $ & # % _ ^ ~ < > |)
// as themselves. A letter that the macro file cannot print is written as
// "?" with a warning. `chord`: a chord name, whose '#' is the package's
// sharp and whose flat after the root is written by the caller.
void put_text(TexWriter& w, std::string_view text, bool chord = false);

void draw_header(TexWriter& w);  // "\tune{\header%"
void open_tune(TexWriter& w);    // starts a piece
void open_music(TexWriter& w);   // "\notes"
void close_music(TexWriter& w);  // "\enotes%"
void open_grace(TexWriter& w);   // "\grace"
void close_grace(TexWriter& w);  // "\egrace%"
void next_stave(TexWriter& w);   // "&"
// Makes stave `k` the one written, with its own open slurs where each
// stave has its own.
void go_to_stave(TexWriter& w, int16_t k);
// Writes the number the package gives the slur or tie opened now on the
// stave written (`level` open before it): `level` itself, but where the
// staves of several voices number their slurs apart, from ten times the
// stave on, in braces past 9.
void put_slur_number(TexWriter& w, int level);
void close_open(TexWriter& w);   // "\enotes\notes"
