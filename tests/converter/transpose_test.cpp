// The transposed text of notes at the edges of the spelled range, of notes
// on bass staves, of guitar chords without a root or with a bass note, and
// the limits of the transposition amounts.
#include "converter/music/transpose.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/error.h"
#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;
using reader_test::ReadResult;

class TransposeTest : public reader_test::ReaderTest {};

TEST_F(TransposeTest, NotesAtTheEdgesOfTheSpelledRange) {
  ReadResult r;
  // "C," and "b'" are the lowest and highest spelled positions.
  EXPECT_EQ(transposed_text("D, a'|\n\n", 0, -1, Header(), &r), "K:CC, g'|\n\n");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(transposed_text("C, a'|\n\n", 0, 1, Header(), &r), "K:CD, b'|\n\n");
  EXPECT_EQ(r.error, "");

  struct Case {
    const char* body;
    int offset;
  } beyond[] = {
      {"C,|\n\n", -1},    // one step below "C,"
      {"b'|\n\n", 1},     // one step above "b'"
      {"c'|\n\n", 7},     // an octave mark beyond the table
      {"G, C|\n\n", -7},  // an octave down from "G,"
  };
  for (const Case& c : beyond) {
    transposed_text(c.body, 0, c.offset, Header(), &r);
    EXPECT_EQ(message_of(r.error), "transposed note out of range") << c.body;
  }
  // On a bass stave the written octave counts: "C," is stored below the
  // table, and an octave up it is written "C".
  EXPECT_EQ(transposed_text("C,|\n\n", 0, 7, Header{.K = "C 1&1"}, &r), "K:C 1&1C|\n\n");
  // On a bass stave "C" and "C," moved down by 9 or 10 steps would be
  // stored at 0 and -1, which read as no note and as a rest.
  const Case bass[] = {{"C,|\n\n", -1}, {"B,|\n\n", -7}, {"C|\n\n", -9},
                       {"C|\n\n", -10}, {"C,|\n\n", -9}, {"C,|\n\n", -10}};
  for (const Case& c : bass) {
    transposed_text(c.body, 0, c.offset, Header{.K = "C 1&1"}, &r);
    EXPECT_EQ(message_of(r.error), "transposed note out of range") << c.body << c.offset;
  }
}

TEST_F(TransposeTest, BassStavesKeepTheirWrittenOctave) {
  ReadResult r;
  // Up a whole tone; the notes before "&" are on the bass stave.
  std::string out = transposed_text("C,D, G & cde|\n\n", 2, 1, Header{.K = "C 1&1"}, &r);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(out, "K:D 1&1D,E, A & def|\n\n");
  // Stored an octave lower than written, as without a transposition.
  auto n = r.notes();
  EXPECT_EQ(n[0]->pitch, 17 - 14);
  EXPECT_EQ(n[2]->pitch, 21 - 7);
  EXPECT_EQ(n[3]->pitch, 24);
  // After the bar line the first stave is a bass stave again.
  out = transposed_text("A & a | B,|\n\n", 0, 7, Header{.K = "C 1&1"}, &r);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(out, "K:C 1&1a & a' | B|\n\n");
}

TEST_F(TransposeTest, GuitarChordsWithoutARootAreKept) {
  for (const char* chord : {"N.C.", "", "(", "()", "x7", "g", "(N.C.)"}) {
    ReadResult r;
    std::string quoted = std::string("\"") + chord + "\"";
    std::string out = transposed_text(quoted + "A|\n\n", 2, 1, Header(), &r);
    ASSERT_EQ(r.error, "") << chord;
    EXPECT_EQ(out, "K:D" + quoted + "B|\n\n") << chord;
    EXPECT_EQ(r.notes()[0]->gchord, chord);
    EXPECT_EQ(r.out, "") << chord;  // no "Gchord not recognised"
  }
}

TEST_F(TransposeTest, TheBassOfASlashChordMovesWithTheRoot) {
  struct Case {
    const char* chord;
    int transpose, offset;
    const char* moved;
  } cases[] = {
      {"E/B", 2, 1, "F#/C#"},  {"(Am/G)", 2, 1, "(Bm/A)"}, {"Bb/F", -1, 3, "Eb/Bb"},
      {"C7/Bb", 1, 4, "G7/F"}, {"D/F#", -2, -1, "C/E"},    {"G/x", 2, 1, "A/x"},
      {"C/", 2, 1, "D/"},      {"F6/9", 2, 1, "G6/9"},
  };
  for (const Case& c : cases) {
    ReadResult r;
    std::string out = transposed_text(std::string("\"") + c.chord + "\"A|\n\n",
                                      c.transpose, c.offset, Header(), &r);
    ASSERT_EQ(r.error, "") << c.chord;
    EXPECT_EQ(out.substr(out.find('"')),
              std::string("\"") + c.moved + "\"" + note_name(21 + c.offset) + "|\n\n")
        << c.chord;
    EXPECT_EQ(r.notes()[0]->gchord, c.moved) << c.chord;
  }
  ReadResult r;
  transposed_text("\"C/B#\"A|\n\n", 2, 1, Header(), &r);
  EXPECT_EQ(message_of(r.error), "transposed key out of range");
}

TEST_F(TransposeTest, KeyAccidentalsBothWays) {
  ReadResult r;
  // Up a fifth and back down.
  EXPECT_EQ(transposed_text("A|\n\n", 1, 4, Header{.K = "D =c ^g"}, &r),
            "K:A =g ^de|\n\n");
  EXPECT_EQ(key_state.global_accidentals[6], NATURAL);  // g
  EXPECT_EQ(key_state.global_accidentals[3], SHARP);    // d
  EXPECT_EQ(transposed_text("e|\n\n", -1, -4, Header{.K = "A =g ^d"}, &r),
            "K:D =c ^gA|\n\n");
  // Down a tone C natural is B flat.
  EXPECT_EQ(transposed_text("A|\n\n", -2, -1, Header{.K = "G =c"}, &r), "K:F _bG|\n\n");
  EXPECT_EQ(key_state.global_accidentals[1], FLAT);  // b
  transposed_text("A|\n\n", 2, 1, Header{.K = "C ^^e"}, &r);
  EXPECT_EQ(r.error, "ERROR: transpose - too many sharps\n");
}

TEST_F(TransposeTest, RestsAndLengthsAreCopied) {
  ReadResult r;
  EXPECT_EQ(transposed_text("z2 A/ z/B>z\n\n", -1, 3, Header(), &r),
            "K:Fz2 d/ z/e>z\n\n");
  EXPECT_EQ(r.error, "");
}

TEST_F(TransposeTest, AnOctaveKeepsEveryAccidental) {
  ReadResult r;
  EXPECT_EQ(transposed_text("^c _B =f ^^g __e\n\n", 0, 7, Header(), &r),
            "K:C^c' _b =f' ^^g' __e'\n\n");
  EXPECT_EQ(r.error, "");
  // The key's sharps stay with the key: its notes are written bare.
  EXPECT_EQ(transposed_text("fc ^c\n\n", 2, 1, Header{.K = "D"}, &r), "K:Egd ^d\n\n");
  EXPECT_EQ(r.error, "");
}

TEST(TranspositionAmounts, IntervalsOutsideTheTable) {
  struct Case {
    const char* text;
    int offset, transpose;
  } up[] = {{"x5", 4, 1}, {"^ 4", 3, -1}, {"_8th", -7, 0}};
  for (const Case& c : up) {
    Transposition t = interval(c.text);
    EXPECT_EQ(t.offset, c.offset) << c.text;
    EXPECT_EQ(t.transpose, c.transpose) << c.text;
  }
  for (const char* bad : {"_3", "^0", "_", "^-2", "^15"}) {
    try {
      interval(bad);
      ADD_FAILURE() << bad;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.text(), "ERROR: transpose interval not recognised\n") << bad;
    }
  }
}

TEST(TranspositionAmounts, AtMostTwoOctavesOfFifthsOrSteps) {
  struct Case {
    int transpose, offset;
    bool accepted;
  } cases[] = {
      {14, 14, true},  {-14, -14, true}, {15, 0, false},
      {-15, 0, false}, {0, 15, false},   {0, -15, false},
  };
  for (const Case& c : cases) {
    Transposition t{static_cast<int16_t>(c.offset), static_cast<int16_t>(c.transpose)};
    if (c.accepted) {
      EXPECT_NO_THROW(check_transposition_range(t)) << c.transpose << " " << c.offset;
    } else {
      try {
        check_transposition_range(t);
        ADD_FAILURE() << c.transpose << " " << c.offset;
      } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "ERROR: transpose interval not recognised\n");
      }
    }
  }
}

}  // namespace
