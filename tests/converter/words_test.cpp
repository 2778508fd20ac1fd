// Words under the notes: which syllable each note of a line gets, by each
// rule of the words line, and which notes take syllables at all.
#include "converter/tune/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/converter/reader_fixture.h"

namespace {

// Slots written as a text: 'n' a note, '|' a bar line.
std::vector<WordSlot> slots_of(const std::string& text) {
  std::vector<WordSlot> slots;
  for (char c : text) slots.push_back(c == '|' ? WordSlot::kBar : WordSlot::kNote);
  return slots;
}

// The syllables written as a text, '/' between notes: a syllable as it
// prints, "-" after it when a hyphen follows, "_" for a held syllable and
// "." for a note without one.
std::string written(const std::vector<Syllable>& syllables) {
  std::string text;
  for (const Syllable& s : syllables) {
    if (!text.empty()) text += '/';
    if (s.held) {
      text += '_';
    } else if (s.text.empty() && !s.hyphen) {
      text += '.';
    } else {
      text += s.text + (s.hyphen ? "-" : "");
    }
  }
  return text;
}

TEST(Words, EachRuleOfTheWordsLine) {
  struct Case {
    const char* name;
    const char* words;
    const char* slots;
    const char* expected;
    bool overflow = false;
  } cases[] = {
      {"one word a note", "one two three", "nnn", "one/two/three"},
      {"syllables of a word", "syl-la-ble", "nnn", "syl-/la-/ble"},
      {"a syllable held over a note", "la_ la", "nnn", "la/_/la"},
      {"held over two notes", "la__ la", "nnnn", "la/_/_/la"},
      {"a note skipped", "* la", "nn", "./la"},
      {"words joined under one note", "a~b c", "nn", "a b/c"},
      {"a printed hyphen", "well\\-known", "n", "well-known"},
      {"a hyphen on a note of its own", "a - b", "nnn", "a/-/b"},
      {"a doubled hyphen", "a--b", "nnn", "a-/-/b"},
      {"on to the next bar", "la | la", "nn|nn", "la/./la/."},
      {"a bar already reached", "la la | la", "nn|nn", "la/la/la/."},
      {"across bar lines without '|'", "a b c", "n|nn", "a/b/c"},
      {"fewer syllables than notes", "a", "nnn", "a/./."},
      {"more syllables than notes", "a b c d", "nn", "a/b", true},
      {"blanks and tabs around", "  a \t b  ", "nn", "a/b"},
  };
  for (const Case& c : cases) {
    bool overflow = false;
    const std::vector<Syllable> got = align_words(c.words, slots_of(c.slots), overflow);
    EXPECT_EQ(written(got), c.expected) << c.name;
    EXPECT_EQ(overflow, c.overflow) << c.name;
  }
}

class WordSlotsTest : public reader_test::ReaderTest {};

// A note takes a syllable; a rest, a grace note, a chord's later notes and
// a note a tie runs into do not.
TEST_F(WordSlotsTest, TheNotesThatTakeSyllables) {
  auto r = read_body("G2 z2 {g}A2-A2|[c2e2] B2|\n\n");
  ASSERT_EQ(r.error, "");
  const Symbol* start = r.tune->melody().symbols.first();
  const std::vector<WordSlot> slots = word_slots(start->next, nullptr);
  std::string text;
  for (WordSlot s : slots) text += s == WordSlot::kBar ? '|' : 'n';
  EXPECT_EQ(text, "nn|nn|");
}

}  // namespace
