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
// they follow. Transposed, the other voices' notes are read into their
// voices; the melody holds only its own.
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
    EXPECT_EQ(s.name, "Soprano");
    EXPECT_EQ(s.short_name, "S");
    EXPECT_EQ(s.clef, "treble");
    EXPECT_EQ(s.words, std::vector<std::string>{"one two three four"});
    EXPECT_EQ(b.id, "B");
    EXPECT_EQ(b.name, "Bass");
    EXPECT_EQ(b.clef, "bass");
    EXPECT_EQ(b.words, std::vector<std::string>{"low words"});
    EXPECT_EQ(r.notes().size(), 8u) << transpose;  // the melody's two bars
    // The other voice's notes, read for the transposed copy.
    int other_notes = 0;
    for (const Symbol* sym = b.symbols.first(); sym != nullptr; sym = sym->next) {
      if (sym->type == NOTE && sym->u.note.pitch != NO_PITCH) ++other_notes;
    }
    EXPECT_EQ(other_notes, transpose != 0 ? 8 : 0) << transpose;
  }
}

}  // namespace
