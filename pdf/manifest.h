// The converter's manifest read back: what became of each selected tune
// and which lines of the output it took (the format is morvalen(1)'s,
// section MANIFEST; the converter writes it with -m).
//
// The PDF command learns from it which tunes the TeX output holds and
// where, their numbers and headings, the tunes left out and why, and
// which records of an index belong to which tune.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One line of a manifest: one selected tune.
struct ManifestTune {
  enum class Outcome { kConverted, kNoMusic, kError };
  Outcome outcome = Outcome::kConverted;
  std::string file;    // its file, as the converter opened it
  std::string number;  // its reference number
  int first = 0;       // its first and last line in the output, from 1;
  int last = 0;        // both 0 when it left none there
  std::string key, meter, length, rhythm;
  std::string heading;              // its first title as its heading prints it
  std::string why;                  // an error's first line, for an error
  std::vector<std::string> titles;  // every title in its plain sorting form

  bool converted() const { return outcome == Outcome::kConverted; }
  bool has_lines() const { return first > 0; }
};

// Reads `text`, a whole manifest, into `tunes` (in its order). Returns an
// empty text, or what is wrong with the first line that cannot be read
// ("line N: ..."), `tunes` then holding the lines before it.
std::string read_manifest(std::string_view text, std::vector<ManifestTune>& tunes);
