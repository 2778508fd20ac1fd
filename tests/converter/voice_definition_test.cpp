#include "converter/music/voice_definition.h"

#include <gtest/gtest.h>

namespace {

// A V: line's text read once: the id is its first word, the names in
// either spelling, quoted or not, the clef as written and as settings,
// the transposition and the stems.
TEST(VoiceDefinition, EachSettingIsReadOnce) {
  struct Case {
    const char* text;
    const char* id;
    const char* name;
    const char* short_name;
    const char* clef;
    bool transpose_given;
    int transpose;
    StemDirection stem;
  } cases[] = {
      {"1", "1", "", "", "", false, 0, StemDirection::kAuto},
      {" T1 name=\"Tenor 1\" snm=T1 clef=treble-8", "T1", "Tenor 1", "T1", "treble-8", false, 0,
       StemDirection::kAuto},
      {"Bb nm=Clarinet transpose=-2 stem=down", "Bb", "Clarinet", "", "", true, -2,
       StemDirection::kDown},
      {"S name=Soprano nm=Other sname=S stem=up % a comment", "S", "Soprano", "S", "", false, 0,
       StemDirection::kUp},
      {"V transpose=x", "V", "", "", "", false, 0, StemDirection::kAuto},
      {"V transpose=+7", "V", "", "", "", true, 7, StemDirection::kAuto},
      {"V transpose=999", "V", "", "", "", false, 0, StemDirection::kAuto},
      {"", "", "", "", "", false, 0, StemDirection::kAuto},
  };
  for (const Case& c : cases) {
    const VoiceDefinition d = read_voice_definition(c.text);
    EXPECT_EQ(d.id, c.id) << c.text;
    EXPECT_EQ(d.name, c.name) << c.text;
    EXPECT_EQ(d.short_name, c.short_name) << c.text;
    EXPECT_EQ(d.clef, c.clef) << c.text;
    EXPECT_EQ(d.transpose_given, c.transpose_given) << c.text;
    EXPECT_EQ(d.transpose, c.transpose) << c.text;
    EXPECT_EQ(d.stem, c.stem) << c.text;
  }
}

// The clef settings come from the words after the id: a voice named like
// a clef is no clef.
TEST(VoiceDefinition, TheClefSettingsFollowTheId) {
  VoiceDefinition d = read_voice_definition("bass clef=alto middle=c");
  EXPECT_EQ(d.id, "bass");
  EXPECT_TRUE(d.settings.clef_given);
  EXPECT_EQ(d.settings.clef, 3);
  EXPECT_TRUE(d.settings.middle_given);
  EXPECT_EQ(d.settings.middle, 23);  // c
  d = read_voice_definition("bass");
  EXPECT_FALSE(d.settings.clef_given);
  d = read_voice_definition("LH bass");
  EXPECT_TRUE(d.settings.clef_given);
  EXPECT_EQ(d.settings.clef, 6);
  EXPECT_EQ(d.text, "LH bass");
}

}  // namespace
