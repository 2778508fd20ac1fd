/*
 * Tests transposed_text, which reads a tune body under a header with a transposition (fifths, then
 * staff steps) and returns the rewritten text, key line first. The cases cover respelt
 * accidentals, key fields in the body, elements copied unchanged, guitar chord roots, keys that
 * cannot be named, and a last note with no newline after it; errors come back in the ReadResult.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "converter/music/transpose.h"
#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;

class TransposeHooksTest : public reader_test::ReaderTest {};

// Up a tone is two fifths and one step: "_b" becomes "=c'", the natural written because the flat
// is cancelled and the octave mark added because c follows b.
TEST_F(TransposeHooksTest, AccidentalsUpAndDownATone) {
  struct Case {
    const char* note;
    int transpose, offset;
    const char* written;
  } cases[] = {
      {"=e", 2, 1, "^f"},   {"^f", 2, 1, "^g"},   {"^c", 2, 1, "^d"},
      {"^e", 2, 1, "^^f"},  {"_b", 2, 1, "=c'"},  {"^^f", 2, 1, "^^g"},
      {"^g", -2, -1, "^f"}, {"=f", -2, -1, "_e"}, {"_f", -2, -1, "__e"},
      {"=c", -2, -1, "_B"}, {"c", 0, 7, "c'"},    {"z", 2, 1, "z"},
      {"f", 2, 1, "g"},
  };
  for (const Case& c : cases) {
    std::string out = transposed_text(std::string(c.note) + "|\n\n", c.transpose,
                                      c.offset, Header{.K = "C"});
    // The key line (without a newline: the header's comment is empty),
    // then the body.
    std::string body = out.substr(out.find_first_of("|") - std::string(c.written).size());
    EXPECT_EQ(body, std::string(c.written) + "|\n\n") << c.note;
  }
  reader_test::ReadResult r;
  // A tone up from "^^e" or down from "__c" would need a third sharp or flat, so reading stops
  // with an error.
  transposed_text("^^e|\n\n", 2, 1, Header(), &r);
  EXPECT_EQ(r.error, "ERROR: transpose - too many sharps\n");
  transposed_text("__c|\n\n", -2, -1, Header(), &r);
  EXPECT_EQ(r.error, "ERROR: transpose - too many flats\n");
}

TEST_F(TransposeHooksTest, KeyFieldsAreRewritten) {
  reader_test::ReadResult r;
  std::string out =
      transposed_text("A|\nK:G  % new key\nB|\n\n", 2, 1, Header{.K = "Am ^g"}, &r);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(out, "K:Bm ^aB|\nK:A  % new key\nc|\n\n");
  EXPECT_EQ(r.key_field().info1, 2);
  EXPECT_EQ(key_state.global_accidentals[0], NO_ACCIDENTAL);  // the body's K:G cleared it
}

// Up a fourth is one fifth down and three steps up; with no K: in the header the key C becomes F,
// and the title, repeats, triplets, ties, chords, grace notes and comment are kept.
TEST_F(TransposeHooksTest, EveryOtherElementIsCopied) {
  reader_test::ReadResult r;
  // Up a fourth.
  std::string out =
      transposed_text("T:Part\n|:A2 B>c (3def z2 g-| g [C/E/] {g}c' ~b,:|  % end\n\n", -1,
                      3, Header{.M = "C"}, &r);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(out, "K:FT:Part\n|:d2 e>f (3gab z2 c'-| c' [F/A/] {c'}f' ~e:|  % end\n\n");
}

// The chord roots move with the key, so "Bb" becomes "Cm" in D; parentheses and suffixes stay, and
// each note's gchord holds the moved text.
TEST_F(TransposeHooksTest, GuitarChordRoots) {
  reader_test::ReadResult r;
  std::string out =
      transposed_text("\"(G7)\"A \"Bbm\"B \"F#\"c|\n\n", 2, 1, Header(), &r);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(out, "K:D\"(A7)\"B \"Cm\"c \"G#\"d|\n\n");
  auto n = r.notes();
  EXPECT_EQ(n[0]->gchord, "(A7)");
  EXPECT_EQ(n[1]->gchord, "Cm");
  EXPECT_EQ(n[2]->gchord, "G#");
}

// Fb down a tone and B# up a tone have no spelling here, so both fail.
TEST_F(TransposeHooksTest, KeysWithoutANameAreRefused) {
  reader_test::ReadResult r;
  transposed_text("A|\n\n", -2, -1, Header{.K = "Fb"}, &r);
  EXPECT_EQ(message_of(r.error), "transposed key out of range");
  transposed_text("\"B#\"A|\n\n", 2, 1, Header(), &r);
  EXPECT_EQ(message_of(r.error), "transposed key out of range");
}

// With no newline at the end, the final B is still written, as "c".
TEST_F(TransposeHooksTest, TheLastNoteIsWrittenAtTheEndOfTheInput) {
  std::string out = transposed_text("AB", 2, 1);
  EXPECT_EQ(out, "K:DBc");
}

}  // namespace
