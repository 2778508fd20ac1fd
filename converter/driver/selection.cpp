/*
 * Parses selection ranges and judges each tune of a file against them. `test` numbers repeated
 * reference numbers by occurrence, then steps `range` through the text until the current range no
 * longer lies behind the tune.
 */
#include "converter/driver/selection.h"

#include "common/int16.h"

namespace {

// The occurrence written as one character, or 0 when the character is none.
int16_t occurrence(char c) {
  // Digits give 1 to 9 and letters go on from 10, so "3.b" means the eleventh tune numbered 3.
  if (c >= '1' && c <= '9') return static_cast<int16_t>(c - '0');
  if (c >= 'a' && c <= 'z') return static_cast<int16_t>(c - 'a' + 10);
  return 0;
}

// Reads a number and an optional "." with its occurrence into `number` and
// `occ`. Returns false when the character after "." is no occurrence.
bool bound(const char*& p, int16_t& number, int16_t& occ) {
  scan_int16(p, number);
  if (*p != '.') return true;
  ++p;
  occ = occurrence(*p);
  if (occ == 0) return false;
  ++p;
  return true;
}

}  // namespace

int range(int16_t* first, int16_t* last, int16_t* yfirst, int16_t* ylast,
          const char** input) {
  const char*& p = *input;
  *ylast = NO_LIMIT;
  if (*p == '\0') {
    *first = *last = *yfirst = NO_LIMIT;
    return 1;
  }
  if (*p == '-') {
    *first = 1;
    *yfirst = 1;
  } else if (is_digit(*p)) {
    *yfirst = 0;
    if (!bound(p, *first, *yfirst)) return 0;
  } else {
    return 0;
  }
  if (*p == '-') {
    ++p;
    if (*p == '\0') {
      *last = LAST_NUMBER;
      return 1;
    }
    if (!is_digit(*p)) return 0;
    if (!bound(p, *last, *ylast)) return 0;
    if (*p == ',') ++p;
    return 1;
  }
  if (*p == ',' || *p == '\0') {
    *last = *first;
    // A bare number such as "4" leaves ylast at NO_LIMIT, so every occurrence of 4 matches; "4.2"
    // matches only the second.
    if (*yfirst != 0) *ylast = *yfirst;
    if (*p == ',') ++p;
    return 1;
  }
  return 0;
}

void SelectionState::start_file(const std::string& text) {
  *this = SelectionState();
  ranges = text;
}

int16_t SelectionState::next_joint() {
  njoint = wrap16(njoint + 1);
  return njoint;
}

SelectionState::Verdict SelectionState::test(const char* number) {
  prev_x = x;
  x = read_int16(number, 0);
  // A repeated number counts one more occurrence; a new number starts again at 1 and restarts the
  // joint count.
  if (!have_prev || x != prev_x) {
    y = 1;
    njoint = 0;
  } else {
    y = wrap16(y + 1);
  }
  have_prev = true;

  auto after_range = [this] { return x > last || (x == last && y > ylast); };
  // With "1,4-6", tune 5 lies past range 1 and reads 4-6, which selects it. Once the text is used
  // up, all bounds become NO_LIMIT and later tunes are skipped.
  while (!ranges_used_up && after_range()) {
    const char* p = ranges.c_str() + pinput;
    bool at_end = *p == '\0';
    if (!range(&first, &last, &yfirst, &ylast, &p)) return MALFORMED;
    pinput = static_cast<size_t>(p - ranges.c_str());
    if (at_end) ranges_used_up = true;
  }
  bool before_range = x < first || (x == first && y < yfirst);
  return (!before_range && !after_range()) ? SELECTED : SKIPPED;
}
