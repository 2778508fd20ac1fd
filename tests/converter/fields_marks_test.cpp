#include "converter/reader/fields_marks.h"

#include <gtest/gtest.h>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;
using reader_test::read_body;

class FieldsMarksTest : public testing::Test {
 protected:
  void SetUp() override { reader_test::reset_run_state(); }
  void TearDown() override { reader_test::reset_run_state(); }
};

TEST_F(FieldsMarksTest, GuitarChordsAccentsAndMacros) {
  auto r = read_body("\"G\"A .B uc HA ~.d|\n\n");
  ASSERT_EQ(r.error, "");
  auto n = r.notes();
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[0]->gchord, "G");
  EXPECT_TRUE(n[0]->has_gchord);
  EXPECT_EQ(n[1]->attributes, ".");
  EXPECT_EQ(n[2]->attributes, "u");
  EXPECT_EQ(n[3]->attributes, "H");
  EXPECT_EQ(n[4]->attributes, "~.");

  auto e = read_body("\"G A|\n\n");
  EXPECT_EQ(message_of(e.error), "line ended mid gchord");
}

TEST_F(FieldsMarksTest, ManyMarksAreKeptWhole) {
  auto r = read_body("((((((((((..........HIJKLA))))))))))|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).start, std::string(10, 's'));
  EXPECT_EQ(r.note(1).attributes, "..........HIJKL");
  EXPECT_EQ(r.note(1).end, std::string(10, 's') + "b");
}

TEST_F(FieldsMarksTest, FieldsInTheBody) {
  auto r = read_body(
      "A2|\nT:Part two  % second\nM:6/8 with a long meter "
      "text\nL:1/16\nQ:1/4=120\nB|\n\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.count, 9);
  EXPECT_EQ(r.symbols[2]->newline, END_OF_PIECE);  // the bar line before T:
  EXPECT_EQ(r.symbols[3]->u.field.string, "T:Part two");
  EXPECT_EQ(r.symbols[4]->u.field.string, "M:6/8 with a long meter text");
  EXPECT_EQ(r.symbols[4]->u.field.info1, 6);
  EXPECT_EQ(r.symbols[6]->u.field.info1, 2);  // Q: takes the default length
  EXPECT_EQ(r.note(7).length, 2);

  auto e = read_body("A|\nC:Trad\n\n");
  EXPECT_EQ(message_of(e.error), "C field not allowed in tune body");
}

TEST_F(FieldsMarksTest, OpeningBarsFollowBodyFields) {
  // In 3/4 the first segment is a full bar, so it is bar 1.
  auto r = read_body("M:3/4\nA6|B6|\n\n", Header(), INDEX_OUTPUT, 1);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.bars, "A6|");
}

TEST_F(FieldsMarksTest, StavesAndJustification) {
  auto r = read_body("AB & cd && ef|*\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.symbols[3]->u.misc.level, NEXT_STAVE);
  EXPECT_EQ(r.symbols[6]->u.misc.level, FIRST_STAVE);
  EXPECT_EQ(r.symbols[9]->justify, 1);
}

}  // namespace
