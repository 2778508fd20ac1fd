/*
 * Checks key reading: `sharps_flats` turns a K: field into a signed count of sharps in info1
 * (negative for flats), pipe keys into info2, staves and global accidentals into the fixture's key
 * state. The tests also cover chord-root transposition, case-blind comparison, the key-name
 * table's bounds, and the lenient split of key words from clef settings and what those settings do
 * to a staff. The key state carries from call to call within a test, so several tests first read a
 * known key and then check what the next field keeps or replaces.
 */
#include "converter/music/key.h"

#include <gtest/gtest.h>

#include "tests/converter/reader_fixture.h"

namespace {

using reader_test::message_of;

// Adds `read_key` to the reader fixture so a single field is read against the fixture's shared key
// state and transposition.
class KeyTest : public reader_test::ReaderTest {
 protected:
  // Runs `sharps_flats` on a field text under the fixture's transposition;
  // returns what it printed.
  std::string read_key(Field* f, const std::string& text) {
    f->string = text;
    testing::internal::CaptureStdout();
    // The transposed copy is passed only while a transposition is active, so an untransposed read
    // writes nothing to it.
    sharps_flats(f, key_state, transposition,
                 transposition.active() ? &transposed : nullptr, diagnostics);
    // Messages go to the standard output, so an empty result means the field raised no warning.
    return testing::internal::GetCapturedStdout();
  }
};

// The text of the input error that `f` ends with, or "" when it returns.
template <typename F>
std::string input_error(F f) {
  // Returns the message alone, as the input error holds it; a callable that returns normally
  // yields "".
  try {
    f();
  } catch (const InputError& e) {
    return e.message();
  }
  return "";
}

// Modes shift the major count: "D dor" is D major's 2 less 2, giving 0, and "F#m" is F# major's 6
// less 3, giving 3. "AM" gives 3, so a bare capital M reads as major, while "MIN" in capitals is
// still minor.
TEST_F(KeyTest, TonicsAndModes) {
  struct Case {
    const char* field;
    int sharps;
  } cases[] = {
      {"K:G", 1},     {"K:F", -1},      {"K:Bb", -2},   {"K:Eb", -3},
      {"K:F#", 6},    {"K:C#", 7},      {"K:Cb", -7},   {"K:Fb", -8},
      {"K:Am", 0},    {"K:Em", 1},      {"K:F#m", 3},   {"K:Cm", -3},
      {"K:Dmin", -1}, {"K:Dminor", -1}, {"K:DMIN", -1}, {"K:D aeolian", -1},
      {"K:D dor", 0}, {"K:G mix", 0},   {"K:F lyd", 0}, {"K:B loc", 0},
      {"K:E phr", 0}, {"K:C major", 0}, {"K:AM", 3},    {"K:  G ion", 1},
  };
  for (const Case& c : cases) {
    Field f;
    EXPECT_EQ(read_key(&f, c.field), "") << c.field;
    EXPECT_EQ(f.info1, c.sharps) << c.field;
    // Each plain key leaves info2 at 0 and the staves at one treble and no bass.
    EXPECT_EQ(f.info2, 0) << c.field;
    EXPECT_EQ(key_state.staves.bass, 0) << c.field;
    EXPECT_EQ(key_state.staves.treble, 1) << c.field;
  }
}

TEST_F(KeyTest, PipeKeysAndStaves) {
  Field f;
  // "Hp" and "HP" both give info1 2 and differ only in info2, 1 against 2.
  read_key(&f, "K:Hp");
  EXPECT_EQ(f.info1, 2);
  EXPECT_EQ(f.info2, 1);
  Field g;
  read_key(&g, "K:HP");
  EXPECT_EQ(g.info1, 2);
  EXPECT_EQ(g.info2, 2);
  Field h;
  // "1&1" sets one bass and one treble staff, and the tonic G still gives info1 1.
  read_key(&h, "K:G 1&1");
  EXPECT_EQ(key_state.staves.bass, 1);
  EXPECT_EQ(key_state.staves.treble, 1);
  EXPECT_EQ(h.info1, 1);
}

TEST_F(KeyTest, UnrecognisedKeysKeepTheAccidentals) {
  for (const char* text : {"K:g", "K:H", "K:none", "K:"}) {
    Field set;
    // Each round first sets two staves and a sharp f, so the checks show what an unrecognised key
    // resets and what it keeps.
    read_key(&set, "K:C 1&1 ^f");
    Field f;
    transposition.transpose = 0;
    EXPECT_EQ(read_key(&f, text), "Key not recognised - using C\n") << text;
    EXPECT_EQ(f.info1, 0) << text;
    EXPECT_EQ(key_state.staves.bass, 0) << text;
    EXPECT_EQ(key_state.staves.treble, 1) << text;
    // Index 5 is f (the array runs a to g); the sharp from the earlier field survives the
    // unrecognised key, while the staves go back to the default.
    EXPECT_EQ(key_state.global_accidentals[5], SHARP) << text;
  }
  testing::internal::CaptureStdout();
  // An unrecognised chord root falls back to C, table place 0, with its own message.
  EXPECT_EQ(transpose_root("x", transposition, nullptr, diagnostics), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Gchord not recognised - using C\n");
}

TEST_F(KeyTest, ExplicitAccidentals) {
  struct Case {
    const char* field;
    int16_t accidentals[7];  // a to g
  } cases[] = {
      {"K:D =c ^g", {0, 0, NATURAL, 0, 0, 0, SHARP}},
      {"K:C __b", {0, DOUBLE_FLAT, 0, 0, 0, 0, 0}},
      {"K:C ^^f", {0, 0, 0, 0, 0, DOUBLE_SHARP, 0}},
      {"K:C ^", {0, 0, 0, 0, 0, 0, 0}},
      {"K:C _e _a  ", {FLAT, 0, 0, 0, FLAT, 0, 0}},
      {"K:C 1&1 =a", {NATURAL, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Field before;
    // Every letter is sharpened first, so each expected row shows that a new K: field replaces all
    // seven accidentals: letters it does not name go back to 0, and a lone "^" names none.
    read_key(&before, "K:C ^a ^b ^c ^d ^e ^f ^g");
    Field f;
    read_key(&f, c.field);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(key_state.global_accidentals[i], c.accidentals[i]) << c.field << " " << i;
    }
  }
  Field bad;
  bad.string = "K:C ^F";
  // A capital letter after an accidental is an input error; the expected text matches the message
  // as written, with no space before "in".
  EXPECT_EQ(input_error([&] { sharps_flats(&bad, key_state, transposition, nullptr, diagnostics); }),
            "unrecognised accidental 'F'in key string");
}

TEST_F(KeyTest, CaseBlindComparison) {
  // Only the first n characters count. "Do" sorts before "dor" because it ends first, and a length
  // of 99 is refused with a fatal error.
  EXPECT_EQ(mystrncasecmp("MINOR", "min", 3), 0);
  EXPECT_LT(mystrncasecmp("Do", "dor", 3), 0);
  EXPECT_GT(mystrncasecmp("Mix", "Maj", 3), 0);
  EXPECT_THROW(mystrncasecmp("a", "b", 99), FatalError);
  try {
    mystrncasecmp("a", "b", 99);
  } catch (const FatalError& e) {
    EXPECT_EQ(e.text(), "ERROR: string too long in mystrncasecmp\n");
  }
}

TEST_F(KeyTest, KeyNamesStayInsideTheTable) {
  // The table runs from -8 (Fb) through 0 (C) to 12 (B#), on the same scale as the sharp counts;
  // any index outside it is an input error.
  EXPECT_STREQ(key_name(-8), "Fb");
  EXPECT_STREQ(key_name(0), "C");
  EXPECT_STREQ(key_name(12), "B#");
  for (int k : {-9, 13, 20, -30}) {
    EXPECT_EQ(input_error([&] { key_name(k); }), "transposed key out of range") << k;
  }
}

// A chord root is read like a tonic: its transposed name is written, its
// place in the key-name table is returned, and the tune's staves and global
// accidentals stay as the key field left them.
TEST_F(KeyTest, AChordRootTouchesNothingButItsField) {
  Field key;
  read_key(&key, "K:C 1&1 ^f");
  transposition.transpose = 1;
  transposition.offset = 4;
  testing::internal::CaptureStdout();
  // Bb comes out as F, and the returned -1 is F's place on the key-name scale, one flat. Being a
  // chord root, it leaves the 1&1 staves and the sharp f read just before untouched.
  const int16_t root = transpose_root("Bb", transposition, &transposed, diagnostics);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(transposed.text(), "F");
  EXPECT_EQ(root, -1);
  EXPECT_EQ(key_state.staves.bass, 1);
  EXPECT_EQ(key_state.staves.treble, 1);
  EXPECT_EQ(key_state.global_accidentals[5], SHARP);
}


// Lenient: the settings after a key are told from the key's own words.
TEST(KeySettings, TheKeyIsSplitFromItsSettings) {
  struct Case {
    const char* text;
    const char* key;
    const char* settings;
  } cases[] = {
      {"Amaj clef=treble", "Amaj", "clef=treble"},
      {"G bass", "G", "bass"},
      {"F clef=bass middle=d", "F", "clef=bass middle=d"},
      {"D treble-8 name=\"Lead part\"", "D", "treble-8 name=\"Lead part\""},
      {"C 1&0", "C 1&0", ""},
      {"D =c ^g", "D =c ^g", ""},
      {"D clef=alto ^g", "D ^g", "clef=alto"},
      {"none", "none", ""},
      {"clef=bass", "", "clef=bass"},
      {"G mix", "G mix", ""},
      {"Em  ", "Em  ", ""},
      {"", "", ""},
  };
  // Accidentals and a staff spec stay with the key even after a setting, as in "D clef=alto ^g",
  // which gives "D ^g". Trailing spaces stay with the key, and text that opens with a setting
  // gives an empty key.
  for (const Case& c : cases) {
    std::string key, settings;
    split_key_settings(c.text, key, settings);
    EXPECT_EQ(key, c.key) << c.text;
    EXPECT_EQ(settings, c.settings) << c.text;
  }
  // A leading space still names a key, and "none" counts as a key name.
  EXPECT_TRUE(names_key("G"));
  EXPECT_TRUE(names_key(" Hp"));
  EXPECT_TRUE(names_key("none"));
  EXPECT_FALSE(names_key(""));
  EXPECT_FALSE(names_key("clef=bass"));
}

// Lenient: a K: text read once, "none" in any case and no key alike.
TEST(KeySettings, AKeyTextIsReadOnceWithNoneInAnyCase) {
  struct Case {
    const char* text;
    const char* key;
    const char* settings;
    bool names_key;
    bool none;
  } cases[] = {
      {"G", "G", "", true, false},
      {"Amaj clef=treble", "Amaj", "clef=treble", true, false},
      {"none", "none", "", true, true},
      {"None", "None", "", true, true},
      {" NONE", " NONE", "", true, true},
      {"None treble-8", "None", "treble-8", true, true},
      {"clef=bass", "", "clef=bass", false, true},
      {"", "", "", false, true},
      {"Hp", "Hp", "", true, false},
  };
  // `none` is true both for "none" in any case and for text with no key at all, such as settings
  // alone or an empty string.
  for (const Case& c : cases) {
    const KeyText k = read_key_text(c.text);
    EXPECT_EQ(k.key, c.key) << c.text;
    EXPECT_EQ(k.settings, c.settings) << c.text;
    EXPECT_EQ(k.names_key, c.names_key) << c.text;
    EXPECT_EQ(k.none, c.none) << c.text;
  }
}

TEST(KeySettings, ClefsAndWhereTheyPrintTheNotes) {
  struct Case {
    const char* settings;
    int clef;
    int eight;
    int shift;  // steps a note is printed above where it is written
  } cases[] = {
      {"", 0, 0, 0},
      {"clef=treble", 0, 0, 0},
      {"bass", 6, 0, 0},
      {"clef=bass4", 6, 0, 0},
      {"clef=F", 6, 0, 0},
      {"bass3", 5, 0, 0},
      {"clef=alto", 3, 0, 0},
      {"tenor", 4, 0, 0},
      {"alto1", 1, 0, 0},
      {"clef=C2", 2, 0, 0},
      {"treble1", 9, 0, 0},
      {"treble-8", 0, -1, 0},
      {"clef=bass+8", 6, 1, 0},
      {"perc", 0, 0, 0},
      {"clef=none", 0, 0, 0},
      {"octave=1", 0, 0, 7},
      {"octave=-2", 0, 0, -14},
      {"clef=bass middle=d", 6, 0, -14},
      {"middle=B", 0, 0, 0},
      {"middle=d", 0, 0, -2},
      {"clef=alto octave=1 transpose=-12 stem=up stafflines=5", 3, 0, 7},
      {"clef=viola", 0, 0, 0},
      {"octave=x", 0, 0, 0},
  };
  // The clef numbers come straight from the table: bass 6, bass3 5, alto 3, tenor 4, C2 2, treble1
  // 9. A trailing -8 or +8 sets `eight` to -1 or 1, octave=n shifts by 7n, middle=d on treble
  // shifts by -2 and on bass by -14. Unknown or malformed settings leave the defaults.
  for (const Case& c : cases) {
    StaffClef clef;
    clef.apply(read_clef_settings(c.settings));
    EXPECT_EQ(clef.clef, c.clef) << c.settings;
    EXPECT_EQ(clef.eight, c.eight) << c.settings;
    EXPECT_EQ(clef.shift(), c.shift) << c.settings;
  }
  // A new clef brings its own middle line; octave= stays.
  StaffClef clef;
  clef.apply(read_clef_settings("clef=bass middle=d octave=1"));
  // The treble clef drops bass's middle=d but keeps octave=1, so the shift becomes 7, and the stem
  // median follows the clef, 22 for treble and 12 for bass.
  clef.apply(read_clef_settings("clef=treble"));
  EXPECT_EQ(clef.shift(), 7);
  EXPECT_EQ(clef.stem_median(), 22);
  clef.apply(read_clef_settings("bass"));
  EXPECT_EQ(clef.stem_median(), 12);
}

}  // namespace
