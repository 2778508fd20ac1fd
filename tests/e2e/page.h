// Typesets a converted tune file with real TeX and reads back where its
// words landed on the page, for tests of what the macro file promises.
#pragma once

#include <string>
#include <vector>

// Whether the command `name` is on the PATH.
bool have_command(const std::string& name);

// Whether TeX with MusiXTeX, dvipdfmx and pdftotext are installed.
bool have_page_tools();

// Runs a shell command quietly in `dir`; true when it exits with 0.
bool run_in(const std::string& dir, const std::string& command);

// A word of text on a page, as pdftotext finds it: its box in points from
// the page's top left corner, and its letters (UTF-8).
struct PageWord {
  double x0, y0, x1, y1;
  std::string text;
  double centre() const { return (x0 + x1) / 2; }
};

// Typesets `name`.tex in `dir` (with the macro file already there) through
// MusiXTeX's three passes and dvipdfmx; returns the words of its first
// page, and the TeX log in `log`. Empty when no PDF was made.
std::vector<PageWord> typeset_page(const std::string& dir, const std::string& name,
                                   std::string& log);

// The words of a page as `pdftotext -bbox` writes them.
std::vector<PageWord> page_words(const std::string& html);

// Writes `tex` as music.tex in `dir` beside the macro file and typesets it
// as typeset_page does.
std::vector<PageWord> typeset_tex(const std::string& dir, const std::string& tex,
                                  std::string& log);

// The bar numbers on a page below the title word `title`, in reading
// order. The music's glyphs come out as letters and digits too, in boxes
// as tall as their font's; a bar number's box is a small text font's (so
// the tunes' meters must not be written in digits: C and C| are glyphs).
std::vector<int> bar_numbers(const std::vector<PageWord>& page, const std::string& title);
