// Key signatures: the K: field's tonic, mode, explicit accidentals, pipe keys
// and stave counts; also a guitar chord's root while transposing.
//
// A key is held as a signed number of sharps (negative: flats), and so is
// the root of a guitar chord, named as the major key of its letter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "converter/music/transpose.h"
#include "converter/music/voice_definition.h"
#include "converter/tune/diagnostics.h"
#include "converter/tune/key_text.h"
#include "converter/tune/symbol.h"
#include "converter/tune/tune.h"

// The key state of the tune being read, set by every key field. A key that
// is not recognised leaves the accidentals as they were, even those of the
// tune before.
struct KeyState {
  Staves staves;                       // the staves the key declares
  int16_t global_accidentals[7] = {};  // accidental code by letter, a = 0 ... g = 6
  FieldValues signature;               // the last key field's sharps and pipe key
};

// The names of the major keys by their number of sharps, -8 ("Fb") to 12
// ("B#"), and an empty name for 13. `Key` points at "C", so that Key[k]
// names the key with k sharps.
inline constexpr const char* Key_array[22] = {
    "Fb", "Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F",  "C",  "G",  "D",
    "A",  "E",  "B",  "F#", "C#", "G#", "D#", "A#", "E#", "B#", ""};
inline constexpr const char* const* Key = Key_array + 8;
constexpr int KEY_MIN = -8;
constexpr int KEY_MAX = 12;

// Key[k] for k from -8 to 12. Any other k has no name: the input error
// "transposed key out of range".
const char* key_name(int k);

// Reads a key or chord-root name at s[*i]: a letter A to G and an optional
// '#' or 'b'. Sets `*s_f` to the number of sharps of the major key of that
// name and moves `*i` past it; returns false, changing nothing, when s[*i]
// is not such a letter.
bool read_root(const std::string& s, size_t* i, int* s_f);

// Reads `key->string` ("K:" and the key) and sets `key->info1` (sharps,
// negative for flats, transposition `t` included), `info2` for the pipe
// keys, and the staves and the global accidentals in `state`. With `out`
// (only while the tune is transposed) writes the transposed field to it.
// A key it cannot read is C, with "Key not recognised - using C" to
// `diagnostics`.
void sharps_flats(Field* key, KeyState& state, const Transposition& t,
                  TransposedText* out, Diagnostics& diagnostics);
// The root of a guitar chord (`root`: a letter A to G and an optional '#'
// or 'b') moved by `t`: the sharps of the major key of that name plus the
// transposition. While `t` moves anything, writes the moved root's name to
// `out` (when given); a root moved out of the names is the input error
// "transposed key out of range". Any other text is C moved by `t`, with
// "Gchord not recognised - using C" to `diagnostics`.
int16_t transpose_root(const std::string& root, const Transposition& t, TransposedText* out,
                       Diagnostics& diagnostics);

// Lenient: the clef in force on a stave of one clef, and where it prints
// the written notes.
struct StaffClef {
  int16_t clef = 0;     // MusiXTeX's clef number (see ClefSettings)
  int16_t eight = 0;    // an 8 drawn above (1) or below (-1) the clef
  int16_t middle = 22;  // the written pitch that stands on the middle line
  int16_t octave = 0;   // octaves the notes are printed above where written

  // Takes the settings of a K: or V: line: a new clef brings its own middle
  // line unless middle= is given with it.
  void apply(const ClefSettings& s);
  // The pitch of the middle line of the clef's stave.
  int16_t middle_line() const;
  // Steps that a note is printed above its written pitch.
  int shift() const { return middle_line() - middle + 7 * octave; }
  // Whether the clef is an F clef (baritone, bass, sub-bass).
  bool is_bass() const { return clef >= 5 && clef <= 7; }
  // The pitch above which stems point down: the middle line, two steps
  // higher on an F clef, as on the strict reading's bass staves.
  int16_t stem_median() const { return static_cast<int16_t>(middle_line() + (is_bass() ? 2 : 0)); }
  bool operator==(const StaffClef&) const = default;
};

// Lenient: splits the text of a K: line after "K:" (its comment already
// stripped) into the key, which `sharps_flats` reads ("Amaj", "D exp ^c"),
// and the settings ABC 2.1 writes after it (`name=value` words and the
// names of clefs alone: "clef=bass middle=d", "treble-8"). The settings
// keep their order, one blank between them. A text without settings is
// all key.
void split_key_settings(std::string_view text, std::string& key, std::string& settings);

// Lenient: whether the K: text after "K:" names a key (a tonic, "Hp", or
// "none" in any case); "K:clef=bass" changes the clef alone.
bool names_key(std::string_view key);

// Lenient: a K: text (after "K:", its comment stripped) read once into
// what every reader of it needs (the key is what `sharps_flats` reads, the
// settings as `split_key_settings` cuts them).
KeyText read_key_text(std::string_view text);


// Lenient: prints each note of the melody where its clef puts it: from
// the clef that the header's K: settings, the melody's V: line in the
// header and its first V: line in the body give, and from every K: field
// of the body that sets a clef, middle= or octave=, the printed pitch of
// each note after it is moved by the clef's `shift()`. A tune of several
// staves (K:C 2&0) is left as it is. Returns the clef the tune starts in.
StaffClef place_notes_for_clefs(Tune& tune);

// Lenient: the same for `voice` of `tune`, from the clef it starts in.
StaffClef place_voice_for_clefs(const Tune& tune, Voice& voice);

// Lenient: whether `place_notes_for_clefs` and `place_voice_for_clefs`
// would move any note of `tune`.
bool notes_move_for_clefs(const Tune& tune);

// Lenient: the clef the melody starts in, as `place_notes_for_clefs` finds
// it, and that of a K: field of the body (`before` the clef in force).
StaffClef start_clef(const Tune& tune);
// Lenient: the clef `voice` of `tune` starts in: the header's key settings,
// then the voice's V: line in the header, then its first V: line of the
// body.
StaffClef start_clef(const Tune& tune, const Voice& voice);
StaffClef field_clef(const Field& key, const StaffClef& before);

// Compares the first `n` characters of two texts case-blind, as strncmp
// does with the lower-cased texts. `n` above 98 ends the run with
// "string too long in mystrncasecmp".
int mystrncasecmp(const char* s1, const char* s2, int n);
