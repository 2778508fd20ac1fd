#include "converter/reader/fields_marks.h"

#include <gtest/gtest.h>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::Header;
using reader_test::message_of;

class FieldsMarksTest : public reader_test::ReaderTest {};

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
  auto r = read_body("M:3/4\nA6|B6|\n\n", Header(), OutputKind::kIndex, 1);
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

// Guitar chords before blanks, macros or other chords; marks that no note
// letter follows stay on a pitchless note symbol.
TEST_F(FieldsMarksTest, GuitarChordsAndMarksWithoutANote) {
  struct Case {
    const char* body;
    const char* message;
  } errors[] = {
      {"\"G\" A|", "syntax error - space cannot follow gchord"},
      {"\"G\"\"D\"A|", "syntax error - gchord cannot follow gchord"},
  };
  for (const Case& c : errors) {
    auto r = read_body(std::string(c.body) + "\n\n");
    EXPECT_EQ(message_of(r.error), c.message) << c.body;
  }
  for (const char* body : {"\"G\"H |\n\n", "H |\n\n"}) {
    auto r = read_body(body);
    ASSERT_EQ(r.error, "") << body;
    const Note* pitchless = nullptr;
    for (Symbol* s : r.symbols) {
      if (s->type == NOTE && s->u.note.pitch == NO_PITCH) pitchless = &s->u.note;
    }
    ASSERT_NE(pitchless, nullptr) << body;
    EXPECT_EQ(pitchless->attributes, "H") << body;
    EXPECT_EQ(pitchless->gchord, body[0] == '"' ? "G" : "") << body;
  }
}

// T: and W: in the body end the piece at the symbol before them, which is
// also justified when the justification setting is on; M: brings its own
// default length.
TEST_F(FieldsMarksTest, PieceEndsAndMeterChanges) {
  settings.justification = 1;
  auto r = read_body("A2|\nW:words\nB|\n\n");
  ASSERT_EQ(r.error, "");
  Symbol* field = nullptr;
  Symbol* before = nullptr;
  for (size_t i = 1; i < r.symbols.size(); ++i) {
    if (r.symbols[i]->type == FIELD) {
      field = r.symbols[i];
      before = r.symbols[i - 1];
    }
  }
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->u.field.string, "W:words");
  EXPECT_EQ(before->newline, END_OF_PIECE);
  EXPECT_EQ(before->justify, 1);

  // 2/4 has the default length 1/16: B counts 2.
  r = read_body("A|\nM:2/4\nB|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.notes().back()->length, 2);
  r = read_body("A|\nM:2/4\nL:1/4\nB|\n\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.notes().back()->length, 8);
}

// With one bass stave declared, the notes of stave 0 are an octave lower;
// after "&" they belong to stave 1 until the bar line.
TEST_F(FieldsMarksTest, StaveSignsChooseTheBassStave) {
  auto r = read_body("ABCD & abcd | A|\n\n", Header{.K = "C 1&1"});
  ASSERT_EQ(r.error, "");
  auto n = r.notes();
  ASSERT_EQ(n.size(), 9u);
  const int written[] = {21, 22, 16, 17, 28, 29, 23, 24, 21};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(n[i]->pitch, written[i] - 7) << i;
  for (int i = 4; i < 8; ++i) EXPECT_EQ(n[i]->pitch, written[i]) << i;
  EXPECT_EQ(n[8]->pitch, written[8] - 7);  // stave 0 again after the bar line
}

}  // namespace

namespace {

// The decorations of `note` as "name/kind/mark" words, kind m (mark),
// s (span start) or e (span end), mark the attribute character or '-'.
std::string decorations_of(const Note& note) {
  std::string text;
  for (const Decoration& d : note.decorations) {
    if (!text.empty()) text += ' ';
    const char kind = d.kind == DecorationKind::kMark        ? 'm'
                      : d.kind == DecorationKind::kSpanStart ? 's'
                                                             : 'e';
    text += d.name + '/' + kind + '/' + (d.mark != '\0' ? d.mark : '-');
  }
  return text;
}

}  // namespace

// Leniently, every decoration is kept by name on the note it stands
// before, a grace group between them or not; one drawn by a mark keeps its
// attribute character too. After the last note, they stay with the voice.
TEST_F(FieldsMarksTest, DecorationsAreKeptByNameOnTheirNotes) {
  settings.lenient = true;
  auto r = read_body("!p!!trill!G2 !<(!{g}A2 +1+B2 !<)!!fermata!c2|!dacapo!\n\n");
  ASSERT_EQ(r.error, "");
  const std::vector<const Note*> notes = r.notes();
  ASSERT_EQ(notes.size(), 5u);  // the grace note among them
  EXPECT_EQ(decorations_of(*notes[0]), "p/m/- trill/m/T");
  EXPECT_EQ(notes[0]->attributes, "T");
  EXPECT_EQ(decorations_of(*notes[1]), "");  // the grace note
  EXPECT_EQ(decorations_of(*notes[2]), "<(/s/-");
  EXPECT_EQ(decorations_of(*notes[3]), "1/m/-");
  EXPECT_EQ(decorations_of(*notes[4]), "<)/e/- fermata/m/H");
  ASSERT_EQ(r.tune->melody().loose_decorations.size(), 1u);
  EXPECT_EQ(r.tune->melody().loose_decorations[0].name, "dacapo");
  // The strict reading keeps no names: its marks are its attributes.
  settings.lenient = false;
  r = read_body("TG2 .A2|\n\n");
  ASSERT_EQ(r.error, "");
  for (const Note* n : r.notes()) EXPECT_TRUE(n->decorations.empty());
}
