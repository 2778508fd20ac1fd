// A K: text read once: the key, the settings after it and the clef they
// set, for every reader of the field.
#pragma once

#include <string>

#include "converter/tune/voice_definition.h"

struct KeyText {
  bool operator==(const KeyText&) const = default;

  std::string key;         // the key as written, which the key signature is read from
  std::string settings;    // the settings after it ("clef=bass middle=d")
  ClefSettings clef;       // the clef settings among them
  bool names_key = false;  // a tonic, a pipe key or "none" is given
  bool none = false;       // no key is given, or "none" in any case ("None")
                           // is: the music is in C
};
