// The converter's TeX output taken apart into its tunes, by the lines its
// manifest gives each tune, so that the tunes can be typeset in parts, a
// tune that stops TeX left out, and each tune's page found.
//
// The output is a prologue (the macro file's input and the start of the
// music), one piece of text per tune, and an epilogue (the end of the
// music and of TeX's run).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/manifest.h"

// One tune of the converter's output.
struct TexTune {
  std::string text;    // its lines, up to the next tune's
  std::string number;  // its reference number, from the manifest
  std::string title;   // its first title as its heading prints it
  int lines = 0;       // how many lines `text` holds
  size_t entry = 0;    // its line in the manifest, from 0
};

// The converter's TeX output in its parts.
struct TexSource {
  std::string prologue;  // up to and including the line that starts the music
  std::vector<TexTune> tunes;
  std::string epilogue;  // from the line that ends the music
};

// Takes `text`, a whole output of the converter for MusiXTeX, apart by
// `manifest`, the converter's manifest of it: each converted tune from its
// first line up to the next converted tune's. The prologue ends with the
// line that starts the music (\startmuflex); text after it and before the
// first tune (lines of the user's TeX) goes with the first tune, and text
// after a tune's end (the messages of a tune without music, lines of TeX)
// with that tune. A text without any tune has all but its epilogue in the
// prologue. Returns an empty text, or what is wrong when the manifest's
// lines do not fit the text (then `source` holds no tune).
std::string split_tex(std::string_view text, const std::vector<ManifestTune>& manifest,
                      TexSource& source);

// The number of lines of `text` (a last line without its newline counts).
int count_lines(std::string_view text);
