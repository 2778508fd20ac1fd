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
      {"escapes kept whole", "Espa\\~na \\'etude a\\_b", "nnn",
       "Espa\\~na/\\'etude/a\\_b"},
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

// What each note of a lenient body gets of its words lines: "pitch:verse
// syllable" for every syllable, hyphen ("-"), hyphen at the line's end
// ("-|") and held note ("_") given, in the order of the notes.
std::string words_of_notes(const Voice& v) {
  std::vector<std::string> parts;
  for (const Symbol* s = v.symbols.first(); s != nullptr; s = s->next) {
    for (int verse = 1; verse <= v.verses; ++verse) {
      for (const NoteWord& nw : v.note_words) {
        if (nw.note != s || nw.verse != verse) continue;
        std::string part = std::string(note_name(s->u.note.pitch)) + ":" +
                           std::to_string(verse) + nw.syllable.text;
        if (nw.syllable.hyphen) part += nw.hyphen_at_end ? "-|" : "-";
        if (nw.hold_ends) part += "_";
        parts.push_back(part);
      }
    }
  }
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : " ") + p;
  return text;
}

TEST_F(WordSlotsTest, WordsLinesGoUnderTheMusicSinceTheLastWords) {
  settings.lenient = true;
  struct Case {
    const char* name;
    const char* body;
    const char* expected;
    bool warned = false;
  } cases[] = {
      {"one line of music, one words line", "CDE|F2|\nw:one two three four\n\n",
       "C:1one D:1two E:1three F:1four"},
      {"two verses under one line", "CD|E2|\nw:a b c\nw:x y z\n\n",
       "C:1a C:2x D:1b D:2y E:1c E:2z"},
      {"each line of music with its own words", "CD|\nw:a b\nEF|\nw:c d\n\n",
       "C:1a D:1b E:1c F:1d"},
      {"two lines of music under one words line", "CD|\nEF|\nw:a b c d\n\n",
       "C:1a D:1b E:1c F:1d"},
      {"a word across the line end", "CD|\nw:a b-\nEF|\nw:c d\n\n",
       "C:1a D:1b-| E:1c F:1d"},
      {"a melisma, held to its last note", "CDEF|\nw:a_ _ b\n\n", "C:1a E:1_ F:1b"},
      {"rests, grace notes and tied notes pass", "Cz{g}D-D [EG]F|\nw:a b c d\n\n",
       "C:1a D:1b E:1c F:1d"},
      {"too many syllables: cut at the line, no hyphen left hanging",
       "CD|\nw:a b-c d\nEF|\nw:e f\n\n", "C:1a D:1b E:1e F:1f", true},
      {"a words line before any music gives nothing", "w:a b\nCD|\n\n", ""},
  };
  for (const Case& c : cases) {
    auto r = read_body(c.body);
    ASSERT_EQ(r.error, "") << c.name;
    EXPECT_EQ(words_of_notes(r.tune->melody()), c.expected) << c.name;
    EXPECT_EQ(r.out.find("words line longer than its music") != std::string::npos, c.warned)
        << c.name << ": " << r.out;
  }
}

}  // namespace
