/*
 * Builds manifest lines, each tab-prefixed escaped field following the outcome word; Manifest
 * writes a line only while its file is open.
 */
#include "converter/driver/manifest.h"

#include "common/error.h"
#include "converter/driver/header.h"
#include "converter/tune/abc_text.h"

void append_manifest_text(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : text) {
    // The unsigned copy keeps bytes of 128 and above, which are negative where char is signed, out
    // of the below-32 test, so they pass through unchanged; byte 7 becomes "\x07".
    const unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 32 || byte == 127) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 15];
        } else {
          out += c;
        }
    }
  }
}

namespace {

const char* outcome_word(TuneOutcome outcome) {
  switch (outcome) {
    case TuneOutcome::kConverted:
      return "converted";
    case TuneOutcome::kNoMusic:
      return "no-music";
    case TuneOutcome::kError:
      // kError, like any value outside the enum, falls out of the switch to "error".
      break;
  }
  return "error";
}

// The first title as the heading prints it: the TeX run's display form, or
// for an index the plain form with its article moved to the front.
std::string heading(const ManifestEntry& entry) {
  const TuneHeader& header = entry.header;
  if (entry.kind == OutputKind::kTex)
    return header.titles.empty() ? "" : header.titles[0];
  return header.written_titles.empty()
             ? ""
             : article(plain_title(header.written_titles[0], entry.lenient));
}

void add_field(std::string& line, std::string_view text) {
  line += '\t';
  append_manifest_text(line, text);
}

}  // namespace

std::string manifest_line(const ManifestEntry& entry) {
  const TuneHeader& header = entry.header;
  std::string line = outcome_word(entry.outcome);
  add_field(line, entry.file);
  add_field(line, left_trimmed(stripcpy(header.number)));
  // Both line numbers stay empty unless the tune added output lines: with 40 lines before and 52
  // after, the fields are first "41" and last "52".
  const bool has_lines = entry.lines_after > entry.lines_before;
  add_field(line, has_lines ? std::to_string(entry.lines_before + 1) : "");
  add_field(line, has_lines ? std::to_string(entry.lines_after) : "");
  for (char letter : {'K', 'M', 'L', 'R'}) add_field(line, trimmed(header.field(letter)));
  add_field(line, heading(entry));
  // Only the text before the first line feed; a message without one is kept whole, since find
  // gives npos and substr takes the rest.
  add_field(line, entry.why.substr(0, entry.why.find('\n')));
  // Every title, not just the first, in its plain sorting form, with its article not moved.
  for (const std::string& title : header.written_titles) {
    add_field(line, plain_title(title, entry.lenient));
  }
  line += '\n';
  return line;
}

void Manifest::open(const std::string& name) {
  if (!sink_.open(name)) g_error("cannot open file %s", name.c_str());
}

void Manifest::write(const ManifestEntry& entry) {
  if (is_open()) sink_.append(manifest_line(entry));
}
