// Transposition run end to end: the option forms and the prompts, what of a
// file reaches "transpose.abc", and the bundled examples moved up and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/e2e/harness.h"

namespace {

// File-level lines around an unselected and a selected tune.
const char kFile[] =
    "% Tunes for transposing\n"
    "\\def\\x{1}\n"
    "M:6/8\n"
    "F:other.abc\n"
    "O:Ireland\n"
    "R:jig\n"
    "free text is ignored\n"
    "\n"
    "\n"
    "\n"
    "X:1\n"
    "T:Skipped\n"
    "% not copied\n"
    "K:G\n"
    "ABc|\n"
    "\n"
    "X:2\n"
    "T:Kept, The\n"
    "% header comment\n"
    "C:Trad\n"
    "K:Am ^g   % minor\n"
    "\"(G7)\"A \"Bbm\"B ^G z3|\n"
    "% body comment\n"
    "\"N.C.\"c \"E/B\"d' e2 z2|\n"
    "\n"
    "\n"
    "% trailing comment\n";

// The same moved up a major second.
const char kFileUpATone[] =
    "% Tunes for transposing\n"
    "\\def\\x{1}\n"
    "M:6/8\n"
    "F:other.abc\n"
    "O:Ireland\n"
    "R:jig\n"
    "\n"
    "X:2\n"
    "T:Kept, The\n"
    "% header comment\n"
    "C:Trad\n"
    "K:Bm ^a   % minor\n"
    "\"(A7)\"B \"Cm\"c ^A z3|\n"
    "% body comment\n"
    "\"N.C.\"d \"F#/C#\"e' f2 z2|\n"
    "\n"
    "% trailing comment\n";

const char kThreeTunes[] =
    "X:1\nT:One\nM:4/4\nL:1/8\nK:G\nGABc d4|\n\n"
    "X:2\nT:Two\nM:4/4\nL:1/8\nK:D\nDEFG A4|\n\n"
    "X:3\nT:Three\nM:4/4\nL:1/8\nK:C\nCDEF G4|\n";

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The tunes of an ABC text: each from its X: line up to and including the
// empty line that ends it, or to the end of the text.
std::vector<std::string> tunes_of(const std::string& text) {
  std::vector<std::string> tunes;
  size_t at = text.rfind("X:", 0) == 0 ? 0 : text.find("\nX:");
  while (at != std::string::npos) {
    if (text[at] == '\n') ++at;
    size_t end = text.find("\n\n", at);
    end = end == std::string::npos ? text.size() : end + 2;
    tunes.push_back(text.substr(at, end - at));
    at = text.find("\nX:", end - 1);
  }
  return tunes;
}

}  // namespace

TEST(Transpose, EveryOptionFormMovesUpATone) {
  for (const char* option : {"-t:^2", "-t:2:1"}) {
    RunResult r = run_morvalen({option, "tunes:2"}, {{"tunes.abc", kFile}});
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_EQ(r.err, "") << option;
    EXPECT_EQ(r.files["transpose.abc"], kFileUpATone) << option;
    // No chord root goes unrecognised: "N.C." has none.
    EXPECT_EQ(r.out.find("not recognised"), std::string::npos) << r.out;
  }
  // Up a fourth: one flat more, three steps up.
  for (const char* option : {"-t:^4", "-t:-1:3"}) {
    RunResult r = run_morvalen({option, "tunes:1"}, {{"tunes.abc", kThreeTunes}});
    EXPECT_EQ(r.err, "") << option;
    EXPECT_EQ(r.files["transpose.abc"], "X:1\nT:One\nM:4/4\nL:1/8\nK:C\ncdef g4|\n\n")
        << option;
  }
  // A key change alone: the notes keep their letters. The empty line after
  // the first, unselected tune is copied; the one after the second is not,
  // as no line has been copied since.
  RunResult r = run_morvalen({"-t:-7", "tunes:3"}, {{"tunes.abc", kThreeTunes}});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.files["transpose.abc"], "\nX:3\nT:Three\nM:4/4\nL:1/8\nK:Cb\nCDEF G4|\n");
}

TEST(Transpose, RunsOfEmptyLinesCountPerFile) {
  RunResult r = run_morvalen({"-t:^2", "a", "b"},
                             {{"a.abc", "% a\n\n\n"}, {"b.abc", "\n\n% b\nR:reel\n\n"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files["transpose.abc"], "% a\n\n\n% b\nR:reel\n\n");
}

TEST(Transpose, PlainOptionAsksForEachTune) {
  // Up a fifth; not at all; up a fourth given as the two numbers.
  RunResult r =
      run_morvalen({"-t", "tunes"}, {{"tunes.abc", kThreeTunes}}, "^5\n\n-1\n3\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(count(r.out, "  Transpose? "), 3u) << r.out;
  EXPECT_EQ(count(r.out, "  Note offset? "), 1u) << r.out;
  EXPECT_EQ(r.files["transpose.abc"],
            "X:1\nT:One\nM:4/4\nL:1/8\nK:D\ndefg a4|\n\n"
            "X:3\nT:Three\nM:4/4\nL:1/8\nK:F\nFGAB c4|\n");
}

TEST(Transpose, AmountsBeyondTwoOctavesAreRefused) {
  const char kRefused[] = "ERROR: transpose interval not recognised\n";
  for (const char* option : {"-t:15:1", "-t:1:-15", "-t:-15", "-t:^9"}) {
    RunResult r = run_morvalen({option, "tunes"}, {{"tunes.abc", kThreeTunes}});
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_EQ(r.err, kRefused) << option;
  }
  // At the prompts each number is refused as soon as it is read.
  struct Case {
    const char* answers;
    const char* last_prompt;
  } cases[] = {{"15\n", "  Transpose? "},
               {"2\n-20\n", "  Note offset? "},
               {"^7\n", "  Transpose? "}};
  for (const Case& c : cases) {
    RunResult r = run_morvalen({"-t", "tunes"}, {{"tunes.abc", kThreeTunes}}, c.answers);
    EXPECT_EQ(r.status, 1) << c.answers;
    EXPECT_EQ(r.err, kRefused) << c.answers;
    ASSERT_GE(r.out.size(), std::string(c.last_prompt).size());
    EXPECT_EQ(r.out.substr(r.out.size() - std::string(c.last_prompt).size()),
              c.last_prompt)
        << c.answers;
  }
}

TEST(Transpose, ErrorsOfTheTransposedText) {
  struct Case {
    const char* option;
    const char* body;
    const char* message;
  } cases[] = {
      {"-t:^2", "b'|\n", "transposed note out of range"},
      {"-t:_5", "C,|\n", "transposed note out of range"},
      {"-t:^2", "\"B#\"A|\n", "transposed key out of range"},
      {"-t:^2", "^^e|\n", nullptr},
  };
  for (const Case& c : cases) {
    std::string tune = std::string("X:1\nT:T\nK:C\n") + c.body;
    RunResult r = run_morvalen({c.option, "t"}, {{"t.abc", tune}});
    EXPECT_EQ(r.status, 1) << c.body;
    std::string expected =
        c.message == nullptr
            ? "ERROR: transpose - too many sharps\n"
            : std::string("error in input file t.abc: line no. 4 - ") + c.message + "\n";
    EXPECT_EQ(r.err, expected) << c.body;
  }
  // Fb, eight flats, moved down a fifth would need nine.
  RunResult r = run_morvalen({"-t:_5", "t"}, {{"t.abc", "X:1\nT:T\nK:Fb\nA|\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.substr(r.err.find(" - ")), " - transposed key out of range\n");
}

// A transposed key is spelled as a major key name, so a pipe key (Hp or HP,
// two sharps) comes back as D.
static std::vector<std::string> with_pipe_keys_spelled(std::vector<std::string> tunes) {
  for (std::string& tune : tunes) {
    for (const char* pipe : {"\nK:Hp", "\nK:HP"}) {
      size_t at = tune.find(pipe);
      if (at != std::string::npos) tune.replace(at, 5, "\nK:D");
    }
  }
  return tunes;
}

// Every bundled example moved up and then down by the same interval gives
// back the text of each of its tunes.
TEST(Transpose, ExamplesRoundTrip) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
    if (entry.path().extension() == ".abc")
      names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  const std::pair<const char*, const char*> intervals[] = {{"-t:^5", "-t:_5"},
                                                           {"-t:^2", "-t:_2"}};
  for (const std::string& name : names) {
    const std::string original = read_source_file(EXAMPLES_DIR, name);
    const std::vector<std::string> tunes = with_pipe_keys_spelled(tunes_of(original));
    EXPECT_FALSE(tunes.empty()) << name;
    for (const auto& [up, down] : intervals) {
      RunResult there = run_morvalen({up, name}, {{name, original}});
      ASSERT_EQ(there.status, 0) << name << " " << up << ": " << there.err;
      const std::string moved = there.files["transpose.abc"];
      RunResult back = run_morvalen({down, "moved.abc"}, {{"moved.abc", moved}});
      ASSERT_EQ(back.status, 0) << name << " " << down << ": " << back.err;
      const std::string returned = back.files["transpose.abc"];
      EXPECT_EQ(tunes_of(moved).size(), tunes.size()) << name << " " << up;
      EXPECT_EQ(tunes_of(returned), tunes) << name << " " << up;
      EXPECT_NE(moved, returned) << name << " " << up;
    }
  }
}
