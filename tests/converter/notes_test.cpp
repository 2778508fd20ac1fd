/*
 * Checks how the reader turns written notes into Note symbols: lengths and their errors,
 * wraparound of written numbers to 16 bits, broken rhythm, pitch numbers with octave marks and
 * accidentals, grace and chord notes, ties, and the pitches of a bass stave. Each test reads a
 * body through the fixture's `read_body` under the default header (K:C, M:4/4, L:1/8). The body
 * ends in "|\n\n" so that a blank line ends the tune. The first note is symbol 1, and `notes()`
 * lists only the symbols that have a pitch.
 */
#include "converter/reader/notes.h"

#include <gtest/gtest.h>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;

class NotesTest : public reader_test::ReaderTest {};

TEST_F(NotesTest, LengthsAndDivisors) {
  struct Case {
    const char* note;
    int length;
  } cases[] = {
      {"A", 4},    {"A2", 8}, {"A/", 2}, {"A//", 1},  {"A3/2", 6}, {"A88", 352},
      {"a16", 64}, {"z2", 8}, {"z/", 2}, {"A4/8", 2}, {"A/4", 1},
  };
  // Under L:1/8 a plain note is 4 units. A multiplier scales this and each divisor divides it, so
  // "A3/2" is 4·3/2 = 6, "A4/8" is 16/8 = 2, "A//" is 4/4 = 1 and "A88" is 352.
  for (const Case& c : cases) {
    auto r = read_body(std::string(c.note) + "|\n\n");
    ASSERT_EQ(r.error, "") << c.note;
    EXPECT_EQ(r.note(1).length, c.length) << c.note;
  }
}

TEST_F(NotesTest, LengthErrors) {
  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {"A/3|", "note length will not divide by 3"},
      {"A/0|", "note length will not divide by 0"},
      {"A99|", "unrecognised symbol"},
      {"A100|", "length too long"},
      {"A>>>B|", "note length will not divide by 8"},
      {"z'|", "octaver attached to non note"},
      {"a9|", "unrecognised symbol"},
      {"A0|", "unrecognised symbol"},
  };
  for (const Case& c : cases) {
    // "A>>>B" divides by 8, 2 to the number of marks.
    auto r = read_body(std::string(c.body) + "\n\n");
    EXPECT_EQ(message_of(r.error), c.message) << c.body;
  }
  // An octave mark that leaves no staff position: C moved down 9 steps.
  transposition.offset = -9;
  auto r = read_body("C,|\n\n");
  EXPECT_EQ(message_of(r.error), "octaver puts note out of range");
}

TEST_F(NotesTest, WrittenNumbersWrapAsSixteenBitValues) {
  // 65537 is 1 and 65538 is 2 as 16-bit numbers; 65636 is 100.
  auto r = read_body("A65537 B/65538|\n\n");
  ASSERT_EQ(r.error, "");
  // 65537 wraps to 1, so the length is 4·1 = 4; /65538 wraps to /2, giving 2.
  EXPECT_EQ(r.notes()[0]->length, 4);
  EXPECT_EQ(r.notes()[1]->length, 2);
  r = read_body("A65636|\n\n");
  EXPECT_EQ(message_of(r.error), "length too long");
  r = read_body("A/65536|\n\n");
  EXPECT_EQ(message_of(r.error), "note length will not divide by 0");
  // A broken-rhythm denominator of 2 to the 15th is -32768, of 2 to the
  // 16th 0: neither divides the note.
  r = read_body("A" + std::string(15, '>') + "B|\n\n");
  EXPECT_EQ(message_of(r.error), "note length will not divide by -32768");
  r = read_body("A" + std::string(16, '<') + "B|\n\n");
  EXPECT_EQ(message_of(r.error), "note length will not divide by 0");
}

TEST_F(NotesTest, BrokenRhythm) {
  struct Case {
    const char* body;
    int first, second;
  } cases[] = {
      {"A>B|", 6, 2},  {"A<B|", 2, 6},    {"A>>B|", 7, 1},
      {"A<<B|", 1, 7}, {"A2>B2|", 12, 4}, {"A>{g}B|", 6, 2},
  };
  // One mark gives 4·3/2 and 4/2, that is 6 and 2; two marks give 4·7/4 and 4/4, that is 7 and 1.
  // The grace note between A and B does not break the pair.
  for (const Case& c : cases) {
    auto r = read_body(std::string(c.body) + "\n\n");
    ASSERT_EQ(r.error, "") << c.body;
    auto n = r.notes();
    EXPECT_EQ(n.front()->length, c.first) << c.body;
    EXPECT_EQ(n.back()->length, c.second) << c.body;
  }
  // The grace note between them keeps its own length.
  auto r = read_body("A>{g}B|\n\n");
  EXPECT_EQ(r.notes()[1]->length, 1);
  EXPECT_EQ(r.notes()[1]->type, GRACE_NOTE);
}

TEST_F(NotesTest, PitchesOctavesAndAccidentals) {
  // Pitches step by one per letter and seven per octave: C is 16, so C, is 9, c is 23 and c' is
  // 30. Accidentals are stored apart in `iaccidental`, leaving the pitch unchanged.
  auto r = read_body("C,c'z^^f=B__e_A^G|\n\n");
  ASSERT_EQ(r.error, "");
  auto n = r.notes();
  ASSERT_EQ(n.size(), 8u);
  int pitch[] = {9, 30, REST, 26, 22, 25, 21, 20};
  int acc[] = {NO_ACCIDENTAL, NO_ACCIDENTAL, NO_ACCIDENTAL, DOUBLE_SHARP,
               NATURAL,       DOUBLE_FLAT,   FLAT,          SHARP};
  for (size_t i = 0; i < n.size(); ++i) {
    EXPECT_EQ(n[i]->pitch, pitch[i]) << i;
    EXPECT_EQ(n[i]->iaccidental, acc[i]) << i;
  }
}

TEST_F(NotesTest, GraceAndChordNotes) {
  auto r = read_body("{g}A [CEG]|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).type, GRACE_NOTE);
  EXPECT_EQ(r.note(1).length, 1);
  EXPECT_EQ(r.note(2).type, NORMAL_NOTE);
  EXPECT_EQ(r.note(3).type, NORMAL_NOTE);
  // The chord's first note stays NORMAL_NOTE and holds 2, with E and G following as CHORD_NOTE
  // with 0.
  EXPECT_EQ(r.note(3).chord, 2);
  EXPECT_EQ(r.note(4).type, CHORD_NOTE);
  EXPECT_EQ(r.note(5).type, CHORD_NOTE);
  EXPECT_EQ(r.note(4).chord, 0);
}

TEST_F(NotesTest, TiesMarkBothNotes) {
  auto r = read_body("A-B|\n\n");
  ASSERT_EQ(r.error, "");
  // A tie marks the first note's start and end, and the tied note's end, with these flag strings.
  EXPECT_EQ(r.note(1).start, "t");
  EXPECT_EQ(r.note(1).end, "b");
  EXPECT_EQ(r.note(2).end, "tb");
}

TEST_F(NotesTest, BassStavesAreStoredAnOctaveLower) {
  auto r = read_body("ABCD & abcd |\n\n", Header{.K = "C 1&1"});
  ASSERT_EQ(r.error, "");
  auto n = r.notes();
  ASSERT_EQ(n.size(), 8u);
  // Under 1&1 the notes before "&" belong to the bass stave and are stored seven steps lower: A at
  // 21 becomes 14, D at 17 becomes 10. The notes after "&" keep their usual pitches.
  EXPECT_EQ(n[0]->pitch, 21 - 7);
  EXPECT_EQ(n[3]->pitch, 17 - 7);
  EXPECT_EQ(n[4]->pitch, 28);
  EXPECT_EQ(n[7]->pitch, 24);
  // Symbol 5 is the "&" itself, read as a MISC move to the next stave.
  EXPECT_EQ(r.symbols[5]->type, MISC);
  EXPECT_EQ(r.symbols[5]->u.misc.level, NEXT_STAVE);
}

}  // namespace
