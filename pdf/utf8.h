// Whether the tune files of a book are UTF-8, which decides how the book's
// index counts characters and orders letters with accents.
#pragma once

#include <string>
#include <vector>

#include "pdf/options.h"

// Whether `text` is valid UTF-8 (shortest forms, no surrogates).
bool valid_utf8(const std::string& text);

// Whether the tune files of `selections` are UTF-8: every one valid, and
// one with a letter outside ASCII. False when one is the standard input.
bool files_in_utf8(const std::vector<Selection>& selections);
