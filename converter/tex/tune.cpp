#include "converter/tex/tune.h"

// Placeholder until the tune layout exists.
void tune2tex(const std::vector<std::string>&, int, Record*, int, Symbol*, Field*, Field*,
              Field*) {}
