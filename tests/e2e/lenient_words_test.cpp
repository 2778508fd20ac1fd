// Words under the notes as the converter writes them: the strict reading
// refuses a words line; the lenient one gives each syllable to its note
// in the TeX output, verse by verse, and keeps the words line as written
// in the transposed copy.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace {

const char kTune[] =
    "X:1\n"
    "T:Song\n"
    "M:4/4\n"
    "L:1/4\n"
    "K:C\n"
    "C D E F|G4|\n"
    "w:Hap-py day_ to\n"
    "w:one two three four five\n";

// The text from the first "\startpiece" to the end of the tune.
std::string music_of(const std::string& tex) {
  const size_t at = tex.find("\\startpiece");
  return at == std::string::npos ? "" : tex.substr(at, tex.find("}%\n", at) - at);
}

}  // namespace

TEST(LenientWords, StrictReadingRefusesAWordsLine) {
  RunResult r = run_morvalen({"-x", "t.abc"}, {{"t.abc", kTune}});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("unrecognised symbol"), std::string::npos) << r.err;
}

// Verse 1: "Hap" (a hyphen after it) on C, "py" on D, "day" on E held over
// F (the extender ends there), "to" on G. Verse 2: one word a note. Each
// note's rooms come before its syllables; the level and the verses are
// set before the piece starts.
TEST(LenientWords, EachNoteCarriesItsSyllablesVerseByVerse) {
  RunResult r = run_morvalen({"-x", "-l", "t.abc"}, {{"t.abc", kTune}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string tex = r.files["music.tex"];
  EXPECT_NE(tex.find("\\abcwords{1}{-7}{2}%\n\\generalmeter"), std::string::npos) << tex;
  const std::string music = music_of(tex);
  const char* in_order[] = {
      "\\abcroom{1}{Hap}\\abcroom{2}{one}\\abcsyl{1}{Hap}\\abchyphen{1}\\abcsyl{2}{one}",
      "\\abcroom{1}{py}\\abcroom{2}{two}\\abcsyl{1}{py}\\abcsyl{2}{two}",
      "\\abcroom{1}{day}\\abcroom{2}{three}\\abcsyl{1}{day}\\abcsyl{2}{three}",
      "\\abcroom{2}{four}\\abcheld{1}\\abcsyl{2}{four}",
      "\\abcroom{1}{to}\\abcroom{2}{five}\\abcsyl{1}{to}\\abcsyl{2}{five}",
  };
  size_t at = 0;
  for (const char* part : in_order) {
    const size_t found = music.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " not after offset " << at << " in\n" << music;
    at = found + 1;
  }
}

TEST(LenientWords, TheTransposedCopyKeepsTheWordsLines) {
  RunResult r = run_morvalen({"-l", "-t:^2", "t.abc"}, {{"t.abc", kTune}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string copy = r.files["transpose.abc"];
  EXPECT_NE(copy.find("D E F G|A4|\nw:Hap-py day_ to\nw:one two three four five\n"),
            std::string::npos)
      << copy;
}
