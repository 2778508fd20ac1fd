// The tokenizer of music lines: cuts the element that starts at a place of
// the line, by its first characters and, where the notation asks for it,
// the state of the tune being read (an open chord, the settings).
#pragma once

#include "converter/reader/element.h"

class TuneReader;

// The element at `p`, a place in the music line that starts at
// `line_start` (a NUL-terminated text, its newline included when it has
// one). Its length is at least 1. A character that begins no element is the
// input error "unrecognised symbol"; a guitar chord without its closing
// quote "line ended mid gchord"; a ':' that begins no bar line an error
// with an empty message; '+' and 's' without their settings
// "++ syntax obsolete; use [] or change settings file" and
// "ss syntax obsolete; use () or change settings file".
Element next_element(const TuneReader& r, const char* p, const char* line_start);
