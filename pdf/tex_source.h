// The converter's TeX output taken apart into its tunes, so that the tunes
// can be typeset in parts, a tune that stops TeX left out, and each tune's
// page found.
//
// The output is a prologue (the macro file's input and the start of the
// music), one piece of text per tune, each beginning with the tune's
// \message line of asterisks, and an epilogue (the end of the music and of
// TeX's run).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One tune of the converter's output.
struct TexTune {
  std::string text;    // its lines, from its \message line to the next tune's
  std::string number;  // its reference number, from \Xstring
  std::string title;   // its first title, from \Tstring, as the output has it
  int lines = 0;       // how many lines `text` holds
};

// The converter's TeX output in its parts.
struct TexSource {
  std::string prologue;  // up to and including the line that starts the music
  std::vector<TexTune> tunes;
  std::string epilogue;  // from the line that ends the music
};

// Takes `text`, a whole output of the converter for MusiXTeX, apart. The
// prologue ends with the line that starts the music (\startmuflex); text
// after it and before the first tune (lines of the user's TeX) goes with
// the first tune, and text after a tune's end with that tune. The messages
// of a tune that prints nothing (one without music) go with the tune
// before. A text without any tune has all but its epilogue in the prologue.
TexSource split_tex(std::string_view text);

// The number of lines of `text` (a last line without its newline counts).
int count_lines(std::string_view text);
