// The header of a selected tune: from its X: line to its K: line.
//
// The driver reads the header itself: the title line right after X:, then
// information fields and comment lines up to the K: line. It keeps the
// tune's titles, fills the run's record field by field, prints the progress
// line, writes a banner message into the TeX output, asks for the tune's
// transposition under plain -t, and copies the header to the transposed
// output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Run;

// The per-tune texts of the header, refilled for each selected tune.
struct HeaderState {
  std::string number;  // the text after "X:", whole
  std::vector<std::string>
      title;                // the titles: display form (TeX) or sorting form (index)
  int titles = 0;           // number of titles
  std::string full_title;   // the first title in display form, without TeX markup
  std::string trans;        // the answer to a transposition prompt
  std::string key_comment;  // what was stripped off the K: line
  // Lenient: header fields met before the title, read after it in order.
  std::vector<std::string> early;
  size_t early_next = 0;  // the next of `early` to read
};

// The display form of a title: "Rose, The" becomes "The Rose" and
// "Amour, L'" becomes "L'Amour"; a title without a known article after its
// first comma (or whose first comma is TeX's thin space "\,") is returned
// unchanged.
std::string article(const std::string& s);

// The text without TeX backslash sequences: "Caf\'e" becomes "Cafe",
// "\c c" becomes "c", "R\&B" becomes "R&B".
std::string detex(const std::string& s);

// Reads the header of a selected tune whose X: line is in the run's
// `xline`, up to and including its K: line, and fills the run's header and
// record. Input errors throw InputError.
void read_header(Run& run);
