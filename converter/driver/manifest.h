// The manifest (-m): one line per selected tune, converted or left out,
// for a program that runs the converter and must know what became of each
// tune without reading the output for it (the PDF command).
//
// A line is fields separated by tabs, ended by a line feed (morvalen(1),
// section MANIFEST, is the reference):
//
//   outcome  file  number  first  last  key  meter  length  rhythm
//   heading  why  title...
//
// outcome: "converted", "no-music" (a TeX run's lenient reading, a tune
// without notes: nothing of it is printed) or "error" (left out under -k).
// number: the X: text without its comment. first and last: the tune's
// lines in the output (the TeX, or the index under -i), counted from 1,
// both empty when it left none there. key, meter, length, rhythm: the
// header's K:, M:, L: and R:, as read so far for a tune left out. heading:
// the first title as the heading prints it. why: the first line of the
// error's message, else empty. Then every title in its plain sorting form
// ("Rose, The"), one field each. The number, the fields and the titles
// lose their outer blanks and tabs.
// In them a backslash is written "\\", a tab "\t", a line feed "\n", a
// carriage return "\r" and any other byte below 32 or 127 "\xHH" (two
// lower-case hexadecimal digits); every other byte stands for itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/text_sink.h"
#include "converter/reader/tune_reader.h"
#include "converter/tune/header.h"

// What became of a selected tune.
enum class TuneOutcome { kConverted, kNoMusic, kError };

// A tune as its manifest line tells of it; the texts are borrowed.
struct ManifestEntry {
  TuneOutcome outcome;
  std::string_view file;     // the tune's file, as the run opened it
  const TuneHeader& header;  // as far as it was read
  OutputKind kind;           // the run's output, which says the titles' forms
  bool lenient;              // the titles are read leniently
  size_t lines_before;       // the output's lines before the tune
  size_t lines_after;        // and after it
  std::string_view why;      // the error's message, for an error
};

// Appends `text` to `out` with the manifest's escapes.
void append_manifest_text(std::string& out, std::string_view text);

// The manifest line of `entry`, its line feed included.
std::string manifest_line(const ManifestEntry& entry);

// The manifest file of a run. Closed, it takes nothing.
class Manifest {
 public:
  Manifest() = default;
  Manifest(const Manifest&) = delete;
  Manifest& operator=(const Manifest&) = delete;

  // Opens `name` for writing, replacing it; fatal "cannot open file %s".
  void open(const std::string& name);
  bool is_open() const { return sink_.is_open(); }
  // Writes the line of `entry` when the manifest is open.
  void write(const ManifestEntry& entry);
  // Closes the file; fatal "cannot write file %s" when it could not be
  // written whole.
  void finish() { sink_.finish(); }
  // Closes the file on any way out; false when it could not be written
  // whole.
  bool close() { return sink_.close(); }

 private:
  TextSink sink_;
};
