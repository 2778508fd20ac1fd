/*
 * Defines the one shared Output instance that the header declares extern.
 */
#include "converter/reader/output.h"

Output output;
