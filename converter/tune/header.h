// A tune's header as a value: what the lines from its X: line to its K:
// line say, read once by the driver and then only read by the tune reader,
// the TeX writer and the index.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "converter/tune/score_layout.h"
#include "converter/tune/voice_definition.h"

struct TuneHeader {
  // Empties the header for the next tune; its texts keep their storage.
  void clear() {
    number.clear();
    titles.clear();
    written_titles.clear();
    key_comment.clear();
    key_settings.clear();
    voices.clear();
    score = ScoreLayout();
    later_fields.clear();
    length_in_body = false;
    key_settings_in_body = false;
    no_body = false;
    next_tune_follows = false;
    for (std::string& f : fields) f.clear();
  }

  std::string number;               // the text after "X:", whole
  std::vector<std::string> titles;  // display form (TeX) or sorting form (index)
  // Each title as written ("Rose, The"), whatever the output, without an
  // area or a discography: an output derives the form it needs from it.
  std::vector<std::string> written_titles;
  std::string key_comment;          // what was stripped off the K: line
  // Lenient reading: the settings of the K: line after its key ("clef=bass
  // middle=d"); the voices the header's V: lines define; and the
  // information fields of the body (C:, N:, Z: ...) as written, which the
  // driver takes into the header once the tune is read.
  std::string key_settings;
  std::vector<VoiceDefinition> voices;
  // Lenient: the voices' layout that a "%%score" or "%%staves" line gives;
  // empty without one.
  ScoreLayout score;
  std::vector<std::string> later_fields;
  bool length_in_body = false;  // lenient: the body has given an L: field
  bool key_settings_in_body = false;  // lenient: a K: of the body has settings
  // Lenient: the header ended without a K: line, at the input's end or at
  // the next tune's X: line (`next_tune_follows`, the input's last line):
  // the tune has no body.
  bool no_body = false;
  bool next_tune_follows = false;
  // The texts of the information fields by letter, as an index record
  // names them: the key (K), meter (M), length (L), tempo (Q) and the
  // rest; F, M, O and R start from the file's values and X is the number.
  std::array<std::string, 26> fields;

  std::string& field(char letter) { return fields[static_cast<size_t>(letter - 'A')]; }
  const std::string& field(char letter) const {
    return fields[static_cast<size_t>(letter - 'A')];
  }
};
