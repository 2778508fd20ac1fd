// Reading a voice's definition ("V:" line) and a clef's settings.
#pragma once

#include <string_view>

#include "converter/tune/voice_definition.h"

// The definition that the text after "V:" gives (`text`: its comment left
// out): the id is its first word (up to a blank), the settings are read
// from the words after it; a setting given twice counts the first time.
// "name=" and "nm=" (and "sname=", "snm=") are the same setting, the
// longer spelling first.
VoiceDefinition read_voice_definition(std::string_view text);

// The clef settings among the words of `text` (a K: line's settings, or a
// V: line after its voice's name); any other word is passed over.
ClefSettings read_clef_settings(std::string_view text);
