// The header of a selected tune: from its X: line to its K: line.
//
// The driver reads the header itself: the title line right after X:, then
// information fields and comment lines up to the K: line, into a
// TuneHeader. On the way it prints the progress line, writes a banner
// message into the TeX output, asks for the tune's transposition under
// plain -t, and copies the header to the transposed output.
#pragma once

#include <cstdint>
#include <string>

#include "converter/driver/log.h"
#include "converter/music/transpose.h"
#include "converter/reader/input.h"
#include "converter/reader/tune_reader.h"
#include "converter/tune/header.h"
#include "converter/tune/settings.h"

// The file-level values a header starts from: the file's name in messages
// and the log, and the M:, O: and R: fields given outside tunes.
struct FileDefaults {
  std::string basename;  // the file's name in messages and the log
  std::string meter;     // M: outside tunes; "C" at each file's start
  std::string origin;    // O: outside tunes; empty at each file's start
  std::string rhythm;    // R: outside tunes; empty at each file's start
};

// What an output takes of a header where it comes in the reading: the
// first title, as the progress line shows it, and the text of each Z:
// field. (The TeX output writes them there, so that a run that ends on an
// error later in the header has written them before it.)
class HeaderWatcher {
 public:
  virtual ~HeaderWatcher() = default;
  virtual void title_read(const std::string& title) = 0;
  virtual void z_field(const std::string& text) = 0;
};

// What the run lends to the reading of one header.
struct HeaderSetup {
  AbcInput& input;
  const Settings& settings;
  OutputKind kind;
  HeaderWatcher* watcher;         // takes the first title and the Z: texts; null for none
  TransposedText* transposed;     // the transposed copy; null without -t
  Transposition& transposition;   // set here when it is asked for
  bool ask_transposition;         // plain -t: asked for each tune
  LogCounts& counts;              // counts the further titles
  const FileDefaults& file;
  int16_t x;                      // the tune's reference number
  bool console_is_terminal;       // the progress line is shown at once
  Diagnostics& diagnostics;       // the run's messages (a trial's are silent)
};

// The display form of a title: "Rose, The" becomes "The Rose" and
// "Amour, L'" becomes "L'Amour"; a title without a known article after its
// first comma (or whose first comma is TeX's thin space "\,") is returned
// unchanged.
std::string article(const std::string& s);

// The text without TeX backslash sequences: "Caf\'e" becomes "Cafe",
// "\c c" becomes "c", "R\&B" becomes "R&B".
std::string detex(const std::string& s);

// A title as written in its plain sorting form ("Rose, The"): without TeX's
// backslash sequences (`lenient`: the notation's escapes read as letters
// first) and without blanks and tabs at either end.
std::string plain_title(const std::string& text, bool lenient);

// Reads the header of a selected tune whose X: line is in `xline`, up to
// and including its K: line, which is left in `xline`, into `header`
// (emptied first, its texts keeping their storage from the tune before);
// prints the progress line, writes the banner and copies the lines to the
// transposed copy. Input errors throw InputError.
void read_header(std::string& xline, const HeaderSetup& setup, TuneHeader& header);

// Lenient: takes the information fields that the tune's body held
// (`header.later_fields`: A:, B:, C:, D:, G:, N:, O:, R:, S:, Z:) into the
// header as if the header had held them after its own, and empties the
// list: texts that print go to the heading (several N: and C: lines all
// print), the others are kept for the index.
void take_later_fields(const HeaderSetup& setup, TuneHeader& header);
