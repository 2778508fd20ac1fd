#include "converter/music/tempo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The strict reading of a tempo, its quirks included: a beat "1/d" whose
// length is over a sixteenth is taken to have a one-digit denominator, and
// a fraction it does not know is no beat, its numerator the number.
TEST(StrictTempo, FormsAndValues) {
  struct Case {
    const char* text;
    bool valid;
    int length;
    bool relative;
    int new_beat;
    int bpm;
  } cases[] = {
      {"1/4=120", true, 8, false, 0, 120},
      {" 1/4=120", true, 8, false, 0, 120},
      {"C2=100", true, 8, false, 0, 100},
      {"1/16=120", true, 2, false, 0, 120},
      {"3/8=80", true, 4, false, 0, 3},
      {"1/8=C", true, 4, true, 4, 0},
      {"C=C2", true, 4, true, 8, 0},
      {"120", true, 4, false, 0, 120},
      {"1/10=60", false, 3, false, 0, 0},
      {"1/0=60", false, 0, false, 0, 0},
      {"C0=C", false, 0, true, 0, 0},
      {"1/4=x", false, 8, false, 0, 0},
      {"x", false, 4, false, 0, 0},
      {"", false, 4, false, 0, 0},
  };
  for (const Case& c : cases) {
    const StrictTempo t = read_strict_tempo(c.text, 4);
    EXPECT_EQ(t.valid, c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(t.length, c.length) << c.text;
    EXPECT_EQ(t.relative, c.relative) << c.text;
    EXPECT_EQ(t.new_beat, c.new_beat) << c.text;
    EXPECT_EQ(t.bpm, c.bpm) << c.text;
  }
}

// The lenient reading takes the 2.1 standard's forms, a unit of an eighth
// (4 32nds) in force.
TEST(TempoMark, TheStandardsForms) {
  struct Case {
    const char* text;
    const char* before;
    std::vector<int16_t> beats;
    int bpm;
    bool relative;
    int new_beat;
    const char* after;
  } cases[] = {
      {"\"Allegro\" 1/4=120", "Allegro", {8}, 120, false, 0, ""},
      {"1/4 3/8 1/4=40", "", {8, 12, 8}, 40, false, 0, ""},
      {"3/8=120", "", {12}, 120, false, 0, ""},
      {"120", "", {4}, 120, false, 0, ""},
      {"C2=C", "", {8}, 0, true, 8, ""},
      {"1/4=120 \"Swing\"", "", {8}, 120, false, 0, "Swing"},
      {"Andante con moto", "Andante con moto", {}, 0, false, 0, ""},
      {"\"Slowly\"", "Slowly", {}, 0, false, 0, ""},
  };
  for (const Case& c : cases) {
    const TempoMark t = read_tempo_mark(c.text, 4);
    EXPECT_EQ(t.before, c.before) << c.text;
    EXPECT_EQ(t.beats, c.beats) << c.text;
    EXPECT_EQ(t.bpm, c.bpm) << c.text;
    EXPECT_EQ(t.relative, c.relative) << c.text;
    EXPECT_EQ(t.new_beat, c.new_beat) << c.text;
    EXPECT_EQ(t.after, c.after) << c.text;
  }
}

// A field is read in both readings at once, from the unit in its info1.
TEST(TempoField, BothReadingsFromTheUnitInForce) {
  Field f;
  f.string = "Q:C=90";
  f.info1 = 8;
  read_tempo_field(f);
  ASSERT_NE(f.value, nullptr);
  EXPECT_EQ(f.value->tempo.strict.length, 8);
  EXPECT_EQ(f.value->tempo.strict.bpm, 90);
  EXPECT_EQ(f.value->tempo.mark.beats, std::vector<int16_t>{8});
  f.reset();
  EXPECT_EQ(f.value, nullptr);
}

}  // namespace
