/*
 * Splits a %%score or %%staves text into signs in one left-to-right pass. Brackets, braces and
 * parentheses each become one item, while '|', '*' and blanks are skipped.
 */
#include "converter/tune/score_layout.h"

ScoreLayout read_score_layout(std::string_view text) {
  using Sign = ScoreLayout::Sign;
  ScoreLayout layout;
  layout.text = std::string(text);
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '(' || c == ')') {
      layout.items.push_back({c == '(' ? Sign::kOpenStaff : Sign::kCloseStaff, '\0', {}});
      ++i;
    } else if (c == '[' || c == '{') {
      layout.items.push_back({Sign::kOpenGroup, c, {}});
      ++i;
    } else if (c == ']' || c == '}') {
      layout.items.push_back({Sign::kCloseGroup, '\0', {}});
      ++i;
    } else if (c == '|' || c == ' ' || c == '\t' || c == '*') {
      ++i;
    } else {
      // A voice id runs to the next blank or sign character, so "T1(B1" yields the id T1, an
      // open-staff item, then the id B1.
      size_t end = i;
      while (end < text.size() &&
             std::string_view(" \t()[]{}|*").find(text[end]) == std::string_view::npos) {
        ++end;
      }
      layout.items.push_back({Sign::kVoice, '\0', std::string(text.substr(i, end - i))});
      i = end;
    }
  }
  return layout;
}
