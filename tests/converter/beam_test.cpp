/*
 * Tests how the reader groups notes into beams. The first note of each group holds the group's
 * size in n_notes and later members hold 0. The tests also cover the b mark where a beam ends,
 * autobeam grouping by meter, and the empty tuplet error.
 */
#include "converter/reader/beam.h"

#include <gtest/gtest.h>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;

class BeamTest : public reader_test::ReaderTest {};

// The `n_notes` of every NOTE symbol in order, other symbols left out.
std::vector<int> groups(const reader_test::ReadResult& r) {
  std::vector<int> v;
  for (Symbol* s : r.symbols) {
    if (s->type == NOTE) v.push_back(s->u.note.n_notes);
  }
  return v;
}

// A blank or a note longer than the unit breaks a group; a rest counts as a NOTE of its own group.
// In "f{ag}f" the outer beam of 4 takes in both grace notes, which also form their own group of 2.
TEST_F(BeamTest, Groups) {
  struct Case {
    const char* body;
    std::vector<int> n_notes;
  } cases[] = {
      {"abcd efg|", {4, 0, 0, 0, 3, 0, 0}},
      {"a2b2", {1, 1}},
      {"ab2c", {1, 1, 1}},
      {"a z b", {1, 1, 1}},
      {"az b", {1, 1, 1}},
      {"abz", {2, 0, 1}},
      {"f{ag}f", {4, 2, 0, 0}},
      {"fg{ag} A", {2, 0, 2, 0, 1}},
      {"{ag}f", {2, 0, 1}},
      {"A-A", {1, 1}},
      {"[CE]D", {3, 0, 0}},
      {"(3cA[Bd] B4|", {4, 0, 0, 0, 1}},
      {"[C2E2G2]", {3, 0, 0}},
      {"(3ab[cd]e", {4, 0, 0, 0, 1}},
      {"cH d", {1, 1, 1}},
  };
  for (const Case& c : cases) {
    auto r = read_body(std::string(c.body) + "\n\n");
    ASSERT_EQ(r.error, "") << c.body;
    EXPECT_EQ(groups(r), c.n_notes) << c.body;
  }
}

// The note before the blank and the one before the bar line each get a b end mark; the first note
// gets none.
TEST_F(BeamTest, BeamEndMarks) {
  auto r = read_body("ab c|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).end, "");
  EXPECT_EQ(r.note(2).end, "b");
  EXPECT_EQ(r.note(3).end, "b");
}

// With autobeam on, 6/8 beams in threes and the default meter beams in fours, even with no blanks
// written.
TEST_F(BeamTest, Autobeam) {
  settings.autobeam = 1;
  auto r = read_body("abcdef|\n\n", Header{.M = "6/8"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(groups(r), (std::vector<int>{3, 0, 0, 3, 0, 0}));
  r = read_body("abcdefga|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(groups(r), (std::vector<int>{4, 0, 0, 0, 4, 0, 0, 0}));
}

// A tuplet cut off by a blank, or by a bar line after one note, is reported as empty.
TEST_F(BeamTest, EmptyTuplet) {
  auto r = read_body("(3 abc\n\n");
  EXPECT_EQ(message_of(r.error), "empty tuplet");
  r = read_body("(3a|\n\n");
  EXPECT_EQ(message_of(r.error), "empty tuplet");
}

}  // namespace
