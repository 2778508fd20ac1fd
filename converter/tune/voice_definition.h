// A voice's definition: what a "V:" line (or "[V:...]") says of the voice,
// read once into values for every consumer.
#pragma once

#include <cstdint>
#include <string>

// The clef settings of a K: or V: line (ABC 2.1), as they change the printed
// music. A clef is MusiXTeX's clef number: 0 treble, 1 soprano, 2
// mezzo-soprano, 3 alto, 4 tenor, 5 baritone, 6 bass, 7 sub-bass, 9 French
// violin clef.
struct ClefSettings {
  bool clef_given = false;    // clef=NAME, or a clef's name alone ("bass")
  int16_t clef = 0;           // the clef named
  int16_t eight = 0;          // "+8" (1) or "-8" (-1) after the name: an 8 drawn
  bool middle_given = false;  // middle=PITCH
  int16_t middle = 0;         // the pitch written on the stave's middle line
  bool octave_given = false;  // octave=N
  int16_t octave = 0;
  bool operator==(const ClefSettings&) const = default;
};

// Where a voice's stems point: stem=up, stem=down, or as the notes ask.
enum class StemDirection : int8_t { kAuto, kUp, kDown };

struct VoiceDefinition {
  bool operator==(const VoiceDefinition&) const = default;
  // Whether the definition is none (no V: line gave one).
  bool empty() const { return text.empty(); }

  std::string id;          // the voice's name: the first word after "V:"
  std::string text;        // the text after "V:", its comment and outer blanks left out
  std::string name;        // name= (or nm=): printed before its first line
  std::string short_name;  // sname= (or snm=): printed before later lines
  std::string clef;        // clef=, as written; empty for the default
  ClefSettings settings;   // the clef settings among the words after the id
  // transpose=N: semitones the voice sounds from where it is written
  // (`transpose_given` tells whether it was said).
  bool transpose_given = false;
  int16_t transpose = 0;
  StemDirection stem = StemDirection::kAuto;  // stem=up or stem=down
};
