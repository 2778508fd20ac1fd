/*
 * Tests the tables that decide which token may stand next to which, and which tokens an open
 * environment (grace, tie, tuplet, chord, broken rhythm) refuses. It also tests the reader
 * messages produced when a tune body breaks them. Bodies are read through the fixture's read_body,
 * and message_of strips the error text down to the message before comparison. Further tests check
 * that an environment left open by one tune does not reach the next read, and how the index output
 * captures a body's opening bars.
 */
#include "converter/reader/syntax.h"

#include <gtest/gtest.h>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;

class SyntaxTest : public reader_test::ReaderTest {};

TEST(SyntaxTable, RowsAndEnvironmentsAsListed) {
  // A few entries read straight off the rows.
  EXPECT_EQ(syntax_table[TOK_NOTE][TOK_REPEAT], 0);
  // Entries are 1 where the pairing is allowed and 0 where it is refused; env_table does the same
  // for tokens inside an environment.
  EXPECT_EQ(syntax_table[TOK_NOTE][TOK_COMMENT], 1);
  EXPECT_EQ(syntax_table[TOK_ACCIDENTAL][TOK_NOTE], 1);
  EXPECT_EQ(syntax_table[TOK_ACCIDENTAL][TOK_ACCIDENTAL], 0);
  EXPECT_EQ(syntax_table[TOK_SPACE][TOK_NEWLINE], 0);
  EXPECT_EQ(syntax_table[TOK_REPEAT][TOK_NEWLINE], 0);
  EXPECT_EQ(syntax_table[TOK_CLOSE_SLUR][TOK_CLOSE_SLUR], 1);
  EXPECT_EQ(env_table[IN_GRACE][TOK_LENGTH], 0);
  EXPECT_EQ(env_table[IN_TIE][TOK_COMMENT], 1);
  EXPECT_EQ(env_table[IN_TUPLET][TOK_SPACE], 0);
  int allowed_after_note = 0;
  // The loop runs to N_TOKENS inclusive: both tables carry an extra row and column at that index,
  // which are all zero, and token_names holds an empty name there. Of all tokens, 24 may pair with
  // a note.
  for (int t = 0; t <= N_TOKENS; ++t) {
    EXPECT_EQ(syntax_table[N_TOKENS][t], 0);
    EXPECT_EQ(syntax_table[t][N_TOKENS], 0);
    allowed_after_note += syntax_table[TOK_NOTE][t];
  }
  EXPECT_EQ(allowed_after_note, 24);
  EXPECT_STREQ(token_names[TOK_JUSTIFICATION], "justification");
  EXPECT_STREQ(token_names[N_TOKENS], "");
}

TEST_F(SyntaxTest, ErrorsOfSuccessionAndEnvironment) {
  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {"A//2|\n\n", "syntax error - length cannot follow divisor"},
      {"= A|\n\n", "syntax error - space cannot follow accidental"},
      {"{A2}|\n\n", "syntax error - length cannot be used in grace"},
      {"(3ab c|\n\n", "syntax error - space cannot be used in tuplet"},
      {"A>|B\n\n", "syntax error - bar cannot be used in broken"},
      {"]\n\n", "syntax error - close chord cannot follow newline"},
      {"\"G\" A|\n\n", "syntax error - space cannot follow gchord"},
      {"\"G\"\"D\"A|\n\n", "syntax error - gchord cannot follow gchord"},
      {"\"G\"{g}A2 (Bc)|\n\n", "syntax error - open grace cannot follow gchord"},
      {"C,,|\n\n", "syntax error - octaver cannot follow octaver"},
      {"A|\\ A\n\n", "syntax error - space cannot follow continuation"},
      {"A *A\n\n", "syntax error - note cannot follow justification"},
      {"A-[CE]\n\n", "syntax error - open chord cannot be used in tie"},
      {"A-2\n\n", "syntax error - length cannot be used in tie"},
      {"[C{g}E]\n\n", "syntax error - open grace cannot be used in chord"},
  };
  // Each body breaks exactly one rule. The message names the offending token and either the token
  // it follows or the environment it is in; for example, "A-2" is a length inside a tie.
  for (const Case& c : cases) {
    auto r = read_body(c.body);
    EXPECT_EQ(message_of(r.error), c.message) << c.body;
  }
}

TEST_F(SyntaxTest, AcceptedSuccessions) {
  for (const char* body : {"A2/|\n\n", "(3abc|\n\n", "A-|A\n\n", "A2 B2 | % comment\n\n",
                           "A/>B|\n\n", "|:A:|[2B|\n\n", "A*\n\n", "A|\\\nB|\n\n"}) {
    auto r = read_body(body);
    EXPECT_EQ(r.error, "") << body;
  }
}

// If the tie state carried over from "A-", the next body's "[CE]" would be refused just as in the
// "A-[CE]" error case.
TEST_F(SyntaxTest, EnvironmentsDoNotLeakIntoTheNextTune) {
  // Each first tune ends inside a tie, a broken rhythm or a tuplet; the
  // next one begins with elements that those would refuse.
  for (const char* first : {"A-\n\n", "A>", "(4ab"}) {
    auto r = read_body(first);
    ASSERT_EQ(r.error, "") << first;
    r = read_body("[CE] A B|\n\n");
    EXPECT_EQ(r.error, "") << first;
  }
}

// The captured bars leave out grace notes, guitar chords, slur marks and comment lines. The nbars
// value sets how many bars are taken and whether an opening part bar is kept: the "G|" body gives
// the whole text with 4, the part bar plus one bar with 3, and two full bars without it with 2.
TEST_F(SyntaxTest, OpeningBarsCaptureTheNoteTokens) {
  struct Case {
    const char* body;
    int nbars;
    const char* bars;
  } cases[] = {
      {"{g}\"G\"A2 (Bc)|d8|\n\n", 3, "A2 Bc|d8|"},
      {"|:A2B2 c2d2|e4 f4|g8|\n\n", 4, "|:A2B2 c2d2|e4 f4|"},
      {"|:A2B2 c2d2|e4 f4|g8|\n\n", 1, "A2B2 c2d2|"},
      {"G|A2B2 c2d2|e4f4|\n\n", 4, "G|A2B2 c2d2|e4f4|"},
      {"G|A2B2 c2d2|e4f4|\n\n", 3, "G|A2B2 c2d2|"},
      {"G|A2B2 c2d2|e4f4|\n\n", 2, "A2B2 c2d2|e4f4|"},
      {"[C^E] z|\n\n", 3, "C^ z|"},
      {"A8|\nB8|\n\n", 2, "A8|"},
      {"%comment\nA2B2 c2d2|\n\n", 1, "A2B2 c2d2|"},
      {"GA|B8|c8 d8\n\n", 4, "GA|B8|c8 d8"},
  };
  for (const Case& c : cases) {
    auto r = read_body(c.body, Header(), OutputKind::kIndex, c.nbars);
    ASSERT_EQ(r.error, "") << c.body;
    EXPECT_EQ(r.bars, c.bars) << c.body << " mode " << c.nbars;
  }
}

// With nbars 0 the index reads no body: the bad length and stray chord end here are never
// reported, and only symbol 0 exists.
TEST_F(SyntaxTest, IndexWithoutOpeningBarsReadsNoBody) {
  auto r = read_body("A//2 ]\nB\n\n", Header(), OutputKind::kIndex, 0);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.count, 1);
}

}  // namespace
