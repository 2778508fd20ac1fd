#include "converter/reader/scanner.h"

#include <gtest/gtest.h>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;

class ScannerTest : public reader_test::ReaderTest {};

TEST_F(ScannerTest, IndexOutputTakesTheOpeningBarsAndStopsAtTheBlankLine) {
  auto r = read_body("M:2/4\nL:1/4\nA B|c d|e f|\nG|\n\nX:2\n",
                     Header{.K = "G", .M = "C", .L = ""}, OutputKind::kIndex, 2);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.bars, "A B|c d|");
  EXPECT_EQ(r.index_length, "1/4");
  EXPECT_EQ(r.index_meter, "2/4");
  EXPECT_EQ(r.rest, "X:2\n");
}

TEST_F(ScannerTest, TexOutputReadsTheWholeBody) {
  auto r = read_body("A2B2c2d2|\n  \t\nX:2\n", Header{.K = "G", .M = "6/8"});
  EXPECT_EQ(r.out, "WARNING: line no. 1 - bar number 0 is too long\n");
  EXPECT_EQ(r.rest, "X:2\n");
}

TEST_F(ScannerTest, TheKeyCommentFollowsTheTransposedKey) {
  transposition.transpose = 2;
  transposition.offset = 1;
  auto r =
      read_body("GA|\n\n", Header{.K = "G", .M = "C"}, OutputKind::kTex, 0, " % in G\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(transposed.text(), "K:A % in G\nAB|\n\n");
  EXPECT_EQ(transposed.nblanks, 1);
}

// Leniently read voices are kept in the tune: the first voice named is the
// melody, every other voice has a voice of its own (its name, short name
// and clef from its first V: line), and words lines stay with the voice
// they follow. The other voices' notes are read into their voices, for the
// TeX output and the transposed copy alike; the melody holds only its own.
TEST_F(ScannerTest, VoicesAndWordsAreKeptInTheTune) {
  settings.lenient = true;
  const std::string body =
      "V:S name=\"Soprano\" snm=S clef=treble\n"
      "ABcd|\n"
      "w:one two three four\n"
      "V:B nm=Bass clef=bass\n"
      "A,B,CD|\n"
      "w:low words\n"
      "V:S\n"
      "efga|\n"
      "V:B\n"
      "EFGA|\n\n";
  for (int transpose : {0, 2}) {
    transposition.transpose = static_cast<int16_t>(transpose);
    auto r = read_body(body);
    ASSERT_EQ(r.error, "") << transpose;
    const Tune& t = *r.tune;
    ASSERT_EQ(t.voices.size(), 2u) << transpose;
    const Voice& s = t.voices[0];
    const Voice& b = t.voices[1];
    EXPECT_EQ(s.id, "S");
    EXPECT_EQ(s.definition.name, "Soprano");
    EXPECT_EQ(s.definition.short_name, "S");
    EXPECT_EQ(s.definition.clef, "treble");
    EXPECT_EQ(s.words, std::vector<std::string>{"one two three four"});
    EXPECT_EQ(b.id, "B");
    EXPECT_EQ(b.definition.name, "Bass");
    EXPECT_EQ(b.definition.clef, "bass");
    EXPECT_EQ(b.words, std::vector<std::string>{"low words"});
    EXPECT_EQ(r.notes().size(), 8u) << transpose;  // the melody's two bars
    // The other voice's notes.
    int other_notes = 0;
    for (const Symbol* sym = b.symbols.first(); sym != nullptr; sym = sym->next) {
      if (sym->type == NOTE && sym->u.note.pitch != NO_PITCH) ++other_notes;
    }
    EXPECT_EQ(other_notes, 8) << transpose;
  }
}

}  // namespace

// Leniently read signs that no strict spelling has: repeated octave marks
// move a note an octave each, an invisible rest counts its length like a
// rest, a length after a chord of three notes lengthens every note and the
// bar by the chord's new length, and an X: line ends the tune before it.
TEST_F(ScannerTest, LenientSignsWithoutAStrictSpelling) {
  settings.lenient = true;
  auto r = read_body("B,,2 B,2 c''2 c'2|x2 [ceg]3 z3|\nX:2\nT:Next\n");
  ASSERT_EQ(r.error, "");
  const auto notes = r.notes();
  ASSERT_EQ(notes.size(), 9u);
  EXPECT_EQ(notes[0]->pitch, notes[1]->pitch - 7);  // B,, an octave below B,
  EXPECT_EQ(notes[2]->pitch, notes[3]->pitch + 7);  // c'' an octave above c'
  EXPECT_EQ(notes[4]->pitch, REST);
  EXPECT_TRUE(notes[4]->invisible);
  EXPECT_FALSE(notes[8]->invisible);
  for (size_t i = 5; i <= 7; ++i) EXPECT_EQ(notes[i]->length, 3 * notes[4]->length / 2) << i;
  // Both bars are whole: no warning of a short or long bar.
  EXPECT_EQ(r.out.find("too "), std::string::npos) << r.out;
  EXPECT_EQ(r.rest, "T:Next\n");
}
