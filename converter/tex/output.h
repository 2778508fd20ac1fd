// The TeX output file and the writer's typesetting state.
//
// One file holds every tune of a run: a preamble for the chosen macro
// package, the lines passed through by the driver, one block per tune, and an
// ending. The group operations below write the package's piece and note-group
// macros; callers test the state themselves where it matters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/output_file.h"

// The writer's state. Nothing resets the whole set between tunes: each
// member is reset where its comment says.
struct TexState {
  OutputFile Out;                // the TeX output file, for the whole run
  std::string out_name;          // its name, for the messages about it
  int16_t musix = 0;             // 0 MusicTeX, 1 MusiXTeX, 2 OpusTeX; set by open_TeX
  int16_t new_tune = 0;          // next musical item starts a piece; cleared by open_tune
  int16_t in_tune = 0;           // a piece is started and not yet stopped
  int16_t in_notes = 0;          // a notes or grace group is open
  int16_t stave = 0;             // stave being written in the current bar, 0 the first
  int16_t bar_no = 0;            // bar-line macros written in the current piece
  int16_t in_bar = 0;            // 1 except while a bar line is written
  int16_t change_signature = 0;  // a key change waits for the next bar line
  int16_t change_context = 0;    // the next bar line must change the context
  int16_t hp = 0;                // key field's info2 at a piece's start (pipe keys)
  std::vector<int16_t>
      old_beam;  // last stem direction per stave; set by a key, zeroed per bar
  int16_t tempo_length = 0;  // length of the tempo's beat note, in 32nds
  int16_t bpm = 0;           // beats per minute of the current tempo
  int16_t slur_level = 0;    // slurs and ties open in the output
};

extern TexState tex;

// The package's pitch letters: the letter of pitch p is pitch_letters[p].
inline constexpr char pitch_letters[] = "ABCDEFGHIJKLMNabcdefghijklmnopqrstuvwxyz";
inline constexpr int N_PITCH_LETTERS = 40;
// The package's accidental prefixes, indexed by a note's accidental code.
inline constexpr const char* Accidental[6] = {"", "<", "_", "=", "^", ">"};

// The pitch letter at a computed place (a moved beam anchor, a mark's
// height, a tie's step): places below 0 or above 39 take the nearest end
// of the table.
char letter_at(int place);

// The stem direction last stored for stave `k`; 0 for a stave that has no
// entry (the key declared fewer staves than "&" reached).
int16_t old_beam_at(int k);
// Stores `d` for stave `k`; nothing is stored for a stave without an entry.
void set_old_beam(int k, int16_t d);

// Puts the writer's state back as at program start, except the output file
// and the package variant, so that one process can write several runs.
void reset_tex_writer();

// Writes to the TeX output with a literal format.
void tex_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Opens `s` (or "music.tex" when empty) and writes the preamble for package
// variant `musix_out`. Fatal "cannot open file %s" when it cannot be created.
void open_TeX(const std::string& s, int musix_out);
// Writes the ending and closes the file.
void close_TeX();

// Writes one line of header text. `type` null: the text and "%" pass
// through; "Z": a TeX message; any other: the flag and text macros of that
// type, after checking the text for unescaped special characters.
void draw_text(const char* type, const std::string& string);

void draw_header();  // "\tune{\header%"
void open_tune();    // starts a piece
void open_music();   // "\notes"
void close_music();  // "\enotes%"
void open_grace();   // "\grace"
void close_grace();  // "\egrace%"
void next_stave();   // "&"
void close_open();   // "\enotes\notes"
