/*
 * Tests how the reader handles chords, unisons, slurs, grace groups and tuplets in the current
 * syntax, and in the old + and s syntaxes when old_chords or old_slurs is set. Each test reads a
 * body through read_body and checks the start and end mark strings, chord counts, tuplet fields or
 * the error message.
 */
#include "converter/reader/chords_slurs.h"

#include <gtest/gtest.h>

#include "converter/reader/syntax.h"
#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;

class ChordsSlursTest : public reader_test::ReaderTest {};

// With the old settings off, +…+ and s…s are rejected as obsolete. A tuplet with too many colon
// parts, a count of 1 or 12, and a blank inside a tuplet are also refused.
TEST_F(ChordsSlursTest, Errors) {
  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {"[C]|", "empty chord"},
      {"A]|", "not in chord"},
      {"+CE+|", "++ syntax obsolete; use [] or change settings file"},
      {"A}|", "not in grace"},
      {"sAs|", "ss syntax obsolete; use () or change settings file"},
      {"(3:2:2:1abc|", "in tuplet"},
      {"(1abc|", "tuplet not recognised"},
      {"(12abc|", "tuplet not recognised"},
      {"(3::0abc d|", "syntax error - space cannot be used in tuplet"},
  };
  for (const Case& c : cases) {
    auto r = read_body(std::string(c.body) + "\n\n");
    EXPECT_EQ(message_of(r.error), c.message) << c.body;
  }
}

// [AA] is a unison: its first note is marked u in start, and chord counts the one note after it.
TEST_F(ChordsSlursTest, ChordsAndUnisons) {
  auto r = read_body("[AA] [AA2]|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).start, "u");
  EXPECT_EQ(r.note(1).chord, 1);
  EXPECT_EQ(r.note(2).end, "bb");  // the unison chord ends its beam, then the blank
  EXPECT_EQ(r.note(3).start, "");

  // With old_chords set, +CE+ reads as a chord like [CE], and its second note becomes a
  // CHORD_NOTE.
  settings.old_chords = 1;
  r = read_body("+CE+ G|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).chord, 1);
  EXPECT_EQ(r.note(2).type, CHORD_NOTE);
}

TEST_F(ChordsSlursTest, AUnisonChordCountsOnceInATuplet) {
  // The chord [cc] is the tuplet's second note; e closes the tuplet.
  auto r = read_body("(3a[cc]e f|\n\n", Header{.M = "3/8"});
  ASSERT_EQ(r.error, "");
  auto n = r.notes();
  ASSERT_EQ(n.size(), 5u);
  // The tuplet count of 3 sits on the second note, and the tuplet's closing marks fall on e, the
  // fourth note symbol, because the unison's second c adds a symbol without adding to the tuplet.
  EXPECT_EQ(n[1]->tuplet, 3);
  EXPECT_EQ(n[3]->end, "sb");
  EXPECT_EQ(r.out, "");
}

// A slur puts s on the first note's start and s before the beam's b on the last note's end,
// whether it is written as parentheses or, with old_slurs, as a pair of s.
TEST_F(ChordsSlursTest, Slurs) {
  auto r = read_body("(ABC)|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).start, "s");
  EXPECT_EQ(r.note(3).end, "sb");

  settings.old_slurs = 1;
  r = read_body("sABsC|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).start, "s");
  EXPECT_EQ(r.note(3).end, "sb");
}

TEST_F(ChordsSlursTest, AnOpenOldSlurDoesNotReachTheNextTune) {
  settings.old_slurs = 1;
  auto r = read_body("sAB|\n\n");
  ASSERT_EQ(r.error, "");
  // A second tune read with the same settings begins with a fresh slur on its first note. The s
  // left open by the first tune does not close here, so that note has no end mark.
  r = read_body("sAB|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).start, "s");
  EXPECT_EQ(r.note(1).end, "");
}

TEST_F(ChordsSlursTest, Tuplets) {
  auto r = read_body("(3abc d|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).start, "sp");
  EXPECT_EQ(r.note(2).tuplet, 3);
  EXPECT_EQ(r.note(3).end, "sb");

  r = read_body("(3:2:4abcd e|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(3).tuplet, 3);
  EXPECT_EQ(r.note(4).end, "sb");

  // (5 takes q = 3 in compound time, q = 2 otherwise.
  r = read_body("(5abcde|\n\n", Header{.M = "6/8"});
  // After a complete tuplet the fraction is back to n = 1. An unfinished one still holds its q/p,
  // here 3/5 in 6/8, so q is 2 in 4/4.
  EXPECT_EQ(r.chords.tuplet_fraction.n, 1);
  r = read_body("(5abcde", Header{.M = "6/8"});
  EXPECT_EQ(r.error, "");
  r = read_body("(5ab", Header{.M = "6/8"});
  EXPECT_EQ(r.chords.tuplet_fraction.n, 3);
  EXPECT_EQ(r.chords.tuplet_fraction.d, 5);
  r = read_body("(5ab", Header{.M = "4/4"});
  EXPECT_EQ(r.chords.tuplet_fraction.n, 2);
}

TEST_F(ChordsSlursTest, GraceGroupsAndBeams) {
  auto r = read_body("A {ag}f|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(3).end, "b");  // "}" ends the beam the grace notes began
  // When the grace group sits inside a beam that f began, the closing brace ends no beam, and the
  // last f gets no end mark.
  r = read_body("f{ag}f|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(3).end, "");
}

// The chord's first note holds the count of the notes after it; each later
// note is a symbol of its own.
TEST_F(ChordsSlursTest, AChordIsItsFirstNoteAndChordNotes) {
  auto r = read_body("[CEG]|\n\n");
  ASSERT_EQ(r.error, "");
  auto n = r.notes();
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0]->type, NORMAL_NOTE);
  EXPECT_EQ(n[0]->chord, 2);
  EXPECT_EQ(n[0]->pitch, 16);
  EXPECT_EQ(n[1]->type, CHORD_NOTE);
  EXPECT_EQ(n[2]->type, CHORD_NOTE);
  EXPECT_EQ(n[0]->start, "");  // no unison
}

}  // namespace
