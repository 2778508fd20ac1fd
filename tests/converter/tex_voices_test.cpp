// Voices merged bar by bar onto their staves: how the notes of each voice
// fall into the bars of the score, read from small tunes written in blocks,
// line by line, inline, with a short voice and with a voice that enters
// late; and the note spaces that keep notes that begin together together.
#include "converter/tex/voice_merge.h"
#include "converter/tex/voices.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <unordered_map>

#include "tests/converter/reader_fixture.h"

namespace {

class VoicesTest : public reader_test::ReaderTest {
 protected:
  // The merged score of `body`, read leniently, written as text: each bar
  // its staves, lowest first, apart by " & ", then "|"; a note or rest as
  // its ABC name ("z" a rest) and its length in 32nds, "+n" when n note
  // spaces follow it.
  std::string score_of(const std::string& body, const std::string& layout = "") {
    settings.lenient = true;
    auto r = read_body(body, header);
    if (!r.error.empty()) return r.error;
    r.tune->header.score = read_score_layout(layout);
    w.state = TexState();
    SymbolList score;
    std::unordered_map<const Symbol*, const Symbol*> copies;
    testing::internal::CaptureStdout();
    merge_voices(w, voice_layout(*r.tune), score, copies);
    warnings = testing::internal::GetCapturedStdout();
    std::string text;
    for (const Symbol* s = score.first()->next; s != nullptr; s = s->next) {
      if (s->type == BAR) {
        text += " |";
      } else if (s->type == MISC) {
        const Misc& m = s->u.misc;
        text += m.level == NEXT_STAVE    ? " &"
                : m.level == NEXT_STAFF  ? " /"
                : m.level == STAFF_AHEAD ? " >"
                : m.level == STAFF_VOICES ? " ("
                : m.level == STAFF_KEY   ? " K" + std::to_string(m.sharps) + "@" +
                                             std::to_string(m.instrument)
                                         : " <" + std::to_string(m.back);
      } else if (s->type == NOTE && s->u.note.type == NORMAL_NOTE) {
        const Note& n = s->u.note;
        text += std::string(" ") + (n.pitch == REST ? "z" : note_name(n.pitch)) +
                std::to_string(n.length);
        const int pads = note_pads(w, n);  // the spaces after it
        if (pads > 0) text += "+" + std::to_string(pads);
        const auto stem = w.state.stems.find(&n);
        if (stem != w.state.stems.end()) text += stem->second < 0 ? "^" : "v";
      }
    }
    return text.empty() ? text : text.substr(1);
  }

  reader_test::Header header{"K:G", "M:4/4", "L:1/8", ""};
  TexWriter w{TexPackage::kMusiXTeX, settings};
  std::string warnings;
};

// Two bars of the upper voice (GABc d4 | gfed B4) over a lower voice of
// halves and a whole note: each half note spans the upper voice's eighths
// (three note spaces after it), the whole note four.
const char kAligned[] = "G,16+3 D,16 & G4 A4 B4 c4 d16 | G,32+4 & g4 f4 e4 d4 B16 |";

TEST_F(VoicesTest, BlocksLinesAndInlineVoicesAlignAlike) {
  struct Case {
    const char* name;
    const char* body;
    std::string expected = kAligned;
  } cases[] = {
      {"in blocks", "V:1\nGABc d4|gfed B4|\nV:2\nG,4 D,4|G,8|\n\n"},
      {"line by line", "V:1\nGABc d4|\nV:2\nG,4 D,4|\nV:1\ngfed B4|\nV:2\nG,8|\n\n"},
      {"inline", "[V:1]GABc d4|\n[V:2]G,4 D,4|\n[V:1]gfed B4|\n[V:2]G,8|\n\n"},
      // The first voice's bar lines that close no bar stay where they are;
      // the other voice's bars line up all the same.
      {"bar lines at the line starts", "V:1\n|GABc d4|\n|gfed B4|\nV:2\nG,4 D,4|G,8|\n\n",
       "| G,16+3 D,16 & G4 A4 B4 c4 d16 | | G,32+4 & g4 f4 e4 d4 B16 |"},
      {"the other voice's bar lines at its line starts",
       "V:1\nGABc d4|gfed B4|\nV:2\n|G,4 D,4|\n|G,8|\n\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(score_of(c.body), c.expected) << c.name;
    EXPECT_EQ(warnings, "") << c.name;
  }
}

TEST_F(VoicesTest, AShortVoiceIsFilledWithRestsAndALateOneEntersWhereItWasWritten) {
  // The lower voice stops after its first bar: a rest of the bar's length
  // fills the second, with a warning.
  EXPECT_EQ(score_of("V:1\nGABc d4|gfed B4|\nV:2\nG,4 D,4|\n\n"),
            "G,16+3 D,16 & G4 A4 B4 c4 d16 | z32+4 & g4 f4 e4 d4 B16 |");
  EXPECT_EQ(warnings, "WARNING: voice 2 has 1 bars fewer than the tune: rests fill them\n");
  // The lower voice is first written after the upper voice's second line:
  // it sounds with that line, the bar before it a rest.
  EXPECT_EQ(score_of("V:1\nGABc d4|\nV:1\ngfed B4|\nV:2\nG,8|\n\n"),
            "z32+4 & G4 A4 B4 c4 d16 | G,32+4 & g4 f4 e4 d4 B16 |");
  EXPECT_EQ(warnings, "");
}

TEST_F(VoicesTest, ADottedRestTakesTheSpacesOfItsParts) {
  // A dotted quarter rest is written as a quarter and an eighth rest, two
  // note spaces, the second where the lower voice's D begins; the upper
  // voice's c divides that D, and the lower voice's F the upper's d.
  EXPECT_EQ(score_of("V:1\nz3 c d4|\nV:2\nC2 D2 E2 F2|\n\n"),
            "C8 D8+1 E8 F8 & z12 c4 d16+1 |");
}

// The staves written as text: each staff its voices' ids, in parentheses
// when several share it; then each bracket "[first-last]" and brace
// "{first-last}", staves counted from the top.
std::string layout_text(const VoiceLayout& layout) {
  std::string text;
  for (const auto& staff : layout.staves) {
    text += text.empty() ? "" : " ";
    std::string ids;
    for (const Voice* v : staff) ids += (ids.empty() ? "" : " ") + v->id;
    text += staff.size() > 1 ? "(" + ids + ")" : ids;
  }
  for (const VoiceLayout::Group& g : layout.groups) {
    text += std::string(" ") + g.kind + std::to_string(g.first) + "-" + std::to_string(g.last) +
            (g.kind == '[' ? "]" : "}");
  }
  return text;
}

TEST(ReadScore, StavesGroupsAndTheVoicesNamed) {
  std::deque<Voice> store(6);
  const char* ids[] = {"S", "A", "T", "B", "RH", "LH"};
  std::vector<const Voice*> voices;
  for (size_t i = 0; i < 6; ++i) {
    store[i].id = ids[i];
    voices.push_back(&store[i]);
  }
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"(S A) (T B)", "(S A) (T B)"},
      {"[S A T B]", "S A T B [0-3]"},
      {"{RH LH}", "RH LH {0-1}"},
      {"[S A] {RH LH}", "S A RH LH [0-1] {2-3}"},
      {"[(S A) (T B)] | {RH LH}", "(S A) (T B) RH LH [0-1] {2-3}"},
      {"S | A", "S A"},
      {"B S", "B S"},
      {"S Flute A", "S A"},        // a voice the tune does not have is passed over
      {"(S A", "(S A)"},           // a parenthesis left open
      {"[S A", "S A"},             // a bracket left open brackets nothing
      {"S]) A}", "S A"},           // closings that close nothing
      {"(Flute S) A", "S A"},
      {"Flute", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout_text(read_score(read_score_layout(c.text), voices)), c.expected) << c.text;
  }
}

TEST_F(VoicesTest, TwoVoicesOnOneStaffGoBackToTheBarsStart) {
  // The upper voice takes five note spaces (G A B c d); the lower voice
  // goes back by as many and fills them with its two notes, stems down;
  // then the staff goes on to where its voices reached (">"). The staff's
  // voices are announced first ("("), so that their rests keep apart.
  EXPECT_EQ(score_of("V:1\nGABc d4|\nV:2\nG,4 D,4|\n\n", "(1 2)"),
            "( G4^ A4^ B4^ c4^ d16^ <5 G,16+3v D,16v > |");
  // Under a brace, the staves are one instrument's: "/" between them.
  EXPECT_EQ(score_of("V:1\nGABc d4|\nV:2\nG,4 D,4|\n\n", "{1 2}"),
            "G,16+3 D,16 / G4 A4 B4 c4 d16 |");
  // A key of the lower voice's own is its staff's (instrument 1), from
  // the bar where it is written; the upper voice's key is every staff's.
  EXPECT_EQ(score_of("V:1\nGABc d4|\nV:2\nK:F\nG,4 D,4|\n\n"),
            "K-1@1 G,16+3 D,16 & G4 A4 B4 c4 d16 |");
  // A voice the layout leaves out does not print.
  EXPECT_EQ(score_of("V:1\nGABc d4|\nV:2\nG,4 D,4|\nV:3\nc8|\n\n", "1 3"),
            "c32+4 & G4 A4 B4 c4 d16 |");
}

}  // namespace

namespace {

// A layout's signs as text: ids, the signs themselves.
std::string signs_of(const ScoreLayout& layout) {
  std::string text;
  for (const ScoreLayout::Item& item : layout.items) {
    if (!text.empty()) text += ' ';
    switch (item.sign) {
      case ScoreLayout::Sign::kVoice:
        text += item.id;
        break;
      case ScoreLayout::Sign::kOpenStaff:
        text += '(';
        break;
      case ScoreLayout::Sign::kCloseStaff:
        text += ')';
        break;
      case ScoreLayout::Sign::kOpenGroup:
        text += item.group;
        break;
      case ScoreLayout::Sign::kCloseGroup:
        text += "end";
        break;
    }
  }
  return text;
}

TEST(ScoreLayoutText, SignsAndIdsAreReadOnce) {
  struct Case {
    const char* text;
    const char* signs;
  } cases[] = {
      {"(S A) (T B)", "( S A ) ( T B )"},
      {"[S A] | {RH LH}", "[ S A end { RH LH end"},
      {" * V1*V2 ", "V1 V2"},
      {"{(RH1 RH2) | (LH1 LH2)}", "{ ( RH1 RH2 ) ( LH1 LH2 ) end"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const ScoreLayout layout = read_score_layout(c.text);
    EXPECT_EQ(signs_of(layout), c.signs) << c.text;
    EXPECT_EQ(layout.text, c.text);
  }
}

}  // namespace
