/*
 * Checks two title helpers against tables of text and expected result: `article` moves a trailing
 * English or French article behind one comma and one space to the front, and `detex` drops TeX
 * backslash sequences.
 */
#include <gtest/gtest.h>

#include "converter/driver/header.h"

TEST(Article, DisplayForms) {
  struct Case {
    const char* title;
    const char* display;
  } cases[] = {
      {"Rose, The", "The Rose"},
      {"Amour, L'", "L'Amour"},
      {"Rose, The, Red", "Rose, The, Red"},
      {"Rose,The", "Rose,The"},
      {"Rose,", "Rose,"},
      {"Rose, the", "Rose, the"},
      {"Ring, A", "A Ring"},
      {"Chanson, Une", "Une Chanson"},
      {"No comma", "No comma"},
      // TeX's thin space is no comma: "The Rose\" would end in a backslash.
      {"Rose\\, The", "Rose\\, The"},
  };
  // Titles with a second comma, no space, a lower-case article or a TeX thin space come back
  // unchanged.
  for (const Case& c : cases) EXPECT_EQ(article(c.title), c.display) << c.title;
}

TEST(Detex, DropsBackslashSequences) {
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"Caf\\'e", "Cafe"}, {"\\c c", "c"},     {"R\\&B", "R&B"},
      {"\\\\\\x", "\\x"},  {"end\\", "end"},   {"end\\'", "end"},
      {"end\\' ", "end"},  {"plain", "plain"}, {"\\'\xE9t\xE9", "\xE9t\xE9"},
  };
  // Kept bytes pass through, and Latin-1 bytes stay as they are.
  for (const Case& c : cases) EXPECT_EQ(detex(c.text), c.plain) << c.text;
}
