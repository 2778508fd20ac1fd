// The layout of one tune in the TeX output.
#pragma once

#include <string>
#include <vector>

#include "common/record.h"
#include "converter/reader/symbol.h"

// Writes the whole tune: header-text definitions, key, staves, meter,
// spacing and tempo, then the `count` symbols from `symbols` on, in order.
void tune2tex(const std::vector<std::string>& title, int titles, Record* entry, int count,
              Symbol* symbols, Field* key_field, Field* meter_field, Field* tempo_field);
