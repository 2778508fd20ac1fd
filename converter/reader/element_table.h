// The element table: for each kind of element, the shared steps it takes
// (ending the beam, making or opening a symbol, the syntax check, the copy
// to the transposed text, the capture of the opening bars) and the handler
// that does its own work. `take_element` takes the steps of a row in one
// fixed order:
//
//   1. end the beam at the open note (always, or only when notes were read
//      into it)
//   2. make a new symbol of the row's kind
//   3. open a note symbol (`open_note`)
//   4. check the element against the syntax table
//   5. copy the element's text to the transposed text
//   6. capture its text for the opening bars (always, or only for a note of
//      the melody: outside grace groups and after a chord's first note)
//   7. open a note symbol after the check
//   8. the handler
//   9. copy the element's text to the transposed text after the handler
//  10. capture its text for the opening bars when the open note is an
//      ordinary note (after the handler, which makes it one or not)
//
// The lenient reading differs only in the kinds its tokenizer gives, each a
// row of its own.
#pragma once

#include <cstdint>

#include "converter/reader/element.h"

class TuneReader;

// Takes the steps of the element's row in their order, its handler among
// them. Input errors throw InputError.
void take_element(TuneReader& r, const Element& e);
