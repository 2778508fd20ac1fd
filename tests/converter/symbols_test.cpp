#include "converter/reader/symbols.h"

#include <gtest/gtest.h>

#include "converter/reader/syntax.h"
#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;

class SymbolsTest : public reader_test::ReaderTest {};

// A body of `n` symbols after symbol 0: lines of quarter-note bars.
std::string body_of_symbols(int n) {
  std::string body;
  int made = 0;
  while (made < n) {
    int in_line = 0;
    while (made < n && in_line < 40) {
      body += (made % 2 == 0) ? "A2" : "|";
      ++made;
      ++in_line;
    }
    body += "\n";
  }
  return body + "\n";
}

TEST_F(SymbolsTest, HoldsFourThousandSymbolsAndRefusesTheNext) {
  auto r = read_body(body_of_symbols(3999));
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.count, 4000);
  EXPECT_EQ(r.tune->melody().symbols.n_blocks(), 10);
  // Symbol 400 opens block 1 and links back into block 0.
  EXPECT_EQ(r.symbols[400], &r.tune->melody().symbols.block(1)[0]);
  EXPECT_EQ(r.symbols[400]->prev, &r.tune->melody().symbols.block(0)[399]);
  EXPECT_EQ(r.symbols[399]->next, r.symbols[400]);

  r = read_body(body_of_symbols(4000));
  EXPECT_EQ(r.error, "ERROR: out of memory - increase MAX_N_BLOCKS\n");
}

// The lenient reading takes a tune of any length: the blocks grow as
// needed, the links run on through them, and the storage serves the next
// tune, which the strict reading again holds to its bound.
TEST_F(SymbolsTest, LenientTuneGrowsPastTheBoundAndTheStrictBoundHoldsAfterIt) {
  settings.lenient = true;
  auto tune = std::make_shared<Tune>();
  auto r = read_body(body_of_symbols(9999), Header(), OutputKind::kTex, 0, "", tune);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.count, 10000);
  EXPECT_EQ(tune->melody().symbols.n_blocks(), 25);
  EXPECT_EQ(r.symbols[4000], &tune->melody().symbols.block(10)[0]);
  EXPECT_EQ(r.symbols[4000]->prev, &tune->melody().symbols.block(9)[399]);
  EXPECT_EQ(r.symbols[9999]->type, NOTE);  // symbols alternate from a note on

  settings.lenient = false;
  r = read_body(body_of_symbols(3999), Header(), OutputKind::kTex, 0, "", tune);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.count, 4000);
  EXPECT_EQ(r.symbols[3999]->next, nullptr);
  r = read_body(body_of_symbols(4000), Header(), OutputKind::kTex, 0, "", tune);
  EXPECT_EQ(r.error, "ERROR: out of memory - increase MAX_N_BLOCKS\n");
}

TEST_F(SymbolsTest, SymbolZeroIsTheOpeningBarLine) {
  auto r = read_body("A\n\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.symbols[0]->type, BAR);
  EXPECT_EQ(r.bar(0).type, SINGLE_BAR);
  EXPECT_EQ(r.symbols[0]->prev, nullptr);
  EXPECT_EQ(r.symbols[1]->type, NOTE);
}

TEST_F(SymbolsTest, BrokenRhythmIsAppliedWhenTheNextNoteIsCompleted) {
  auto r = read_body("A>B|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(1).length, 6);
  EXPECT_EQ(r.note(2).length, 2);
  EXPECT_EQ(r.note(2).broken.n, 0);
  EXPECT_EQ(r.note(2).broken.d, 0);

  r = read_body("A>B/4|\n\n");
  EXPECT_EQ(message_of(r.error), "note length will not divide by 2");
}

TEST_F(SymbolsTest, KeyAccidentalsGoToNotesWithoutTheirOwn) {
  auto r = read_body("f=fz_cc|\n\n", Header{.K = "D ^f ^c"});
  ASSERT_EQ(r.error, "");
  auto n = r.notes();
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[0]->iaccidental, SHARP);          // f from the key
  EXPECT_EQ(n[1]->iaccidental, NATURAL);        // written
  EXPECT_EQ(n[2]->iaccidental, NO_ACCIDENTAL);  // a rest
  EXPECT_EQ(n[3]->iaccidental, FLAT);           // written
  EXPECT_EQ(n[4]->iaccidental, SHARP);          // c from the key
}

TEST_F(SymbolsTest, TupletShareCountsUntilTheNoteAfterIt) {
  // (3abc takes one quarter: with d the bar holds 2/3 * 12 + 4 = 12 of 12.
  auto r = read_body("(3abc d|\n\n", Header{.M = "3/8"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.out, "");
  r = read_body("G|(3abc d|\n\n", Header{.M = "3/8"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.out, "");
  // Without the fraction on c the bar would total 40/3 and be refused.
  r = read_body("G|(3abc d2|\n\n", Header{.M = "3/8"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.out, "WARNING: line no. 1 - bar number 1 is too long\n");
}

TEST_F(SymbolsTest, PitchlessSymbolsHaveOneNote) {
  auto r = read_body("H |\n\"G\"H |\n\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.count, 5);
  EXPECT_EQ(r.note(1).pitch, NO_PITCH);
  EXPECT_EQ(r.note(1).n_notes, 1);
  EXPECT_EQ(r.note(1).attributes, "H");
  EXPECT_EQ(r.note(3).pitch, NO_PITCH);
  EXPECT_EQ(r.note(3).n_notes, 1);
  EXPECT_EQ(r.note(3).gchord, "G");
  EXPECT_EQ(r.note(3).attributes, "H");
}

TEST_F(SymbolsTest, TheLastSymbolOfATuneIsCompleted) {
  // A pitchless last symbol still counts as one symbol for the TeX walk.
  auto r = read_body("A H\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(2).pitch, NO_PITCH);
  EXPECT_EQ(r.note(2).n_notes, 1);
  EXPECT_EQ(r.symbols.back()->newline, END_OF_PIECE);

  // Key accidental and broken rhythm reach a last note without a bar line.
  r = read_body("A>f", Header{.K = "G ^f"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(2).iaccidental, SHARP);
  EXPECT_EQ(r.note(2).length, 2);

  // The last note counts in its tuplet: the tuplet is closed and marked.
  r = read_body("(3abc");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.note(2).tuplet, 3);
  EXPECT_TRUE(r.note(3).end.has(SLUR_MARK));
  EXPECT_EQ(r.env[IN_TUPLET], 0);
}

TEST_F(SymbolsTest, APitchlessSymbolIsNoNoteOfATuplet) {
  // The macro symbol that the guitar chord completes inside the tuplet is
  // not one of its three notes.
  auto r = read_body("(3aH\"G\"bc d|\n\n", Header{.M = "3/8"});
  ASSERT_EQ(r.error, "");
  auto n = r.notes();
  ASSERT_EQ(n.size(), 4u);
  EXPECT_EQ(n[1]->tuplet, 3);
  EXPECT_TRUE(n[2]->end.has(SLUR_MARK));
  EXPECT_FALSE(n[3]->end.has(SLUR_MARK));
}

// Symbols are made again for each tune in the storage of the tune before:
// whatever that tune left in a symbol (marks, chord names, attributes, a
// chord count, a bar type, a field text, a stave move, a line end) must not
// reach the next. A tune read into used storage is compared, symbol by
// symbol, with the same tune read into a new one.
TEST_F(SymbolsTest, ATuneReadIntoUsedStorageIsAsAFreshRead) {
  settings.old_slurs = true;
  const std::string busy =
      "|:\"Am\"T(A>B) {ga}[C2E2G2] (3c/d/e/ .u~vc-|c4 sA2B2sc2|*\n"
      "[1 \"D7\"HA2 z2:|[2 A2 & c2 && e2|]\nM:3/4\nP:B\n[|A B c::\n"
      "\"G\"B4|]\n";
  const std::string plain = "A B c d|e2 f2|g8|\nA8|]\n";
  const Header staves{.K = "C 2&0"};
  auto used = std::make_shared<Tune>();
  ASSERT_EQ(read_body(busy, staves, OutputKind::kTex, 0, "", used).error, "");
  const auto again = read_body(plain, Header(), OutputKind::kTex, 0, "", used);
  const auto fresh = read_body(plain);
  ASSERT_EQ(again.error, "");
  ASSERT_EQ(again.symbols.size(), fresh.symbols.size());
  for (size_t i = 0; i < fresh.symbols.size(); ++i) {
    const Symbol& a = *again.symbols[i];
    const Symbol& b = *fresh.symbols[i];
    EXPECT_EQ(a.type, b.type) << i;
    EXPECT_TRUE(a.u.note == b.u.note) << i;
    EXPECT_TRUE(a.u.bar == b.u.bar) << i;
    EXPECT_TRUE(a.u.field == b.u.field) << i;
    EXPECT_TRUE(a.u.misc == b.u.misc) << i;
    EXPECT_EQ(a.newline, b.newline) << i;
    EXPECT_EQ(a.justify, b.justify) << i;
  }
  EXPECT_EQ(used->voices.size(), 1u);
  EXPECT_TRUE(used->melody().words.empty());
}

}  // namespace
