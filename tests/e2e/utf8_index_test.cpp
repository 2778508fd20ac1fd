// The utf8 setting end to end: morvalen -u (or the settings keyword utf8)
// writes an index whose widths count characters and whose titles lose
// their outer blanks, tessaly -u reads it back by characters and sorts
// accented initials with their base letters; without the setting the same
// tunes give the index of byte widths they always gave.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

RunResult run_tessaly(const std::vector<std::string>& args, const Files& files) {
  return run_program(TESSALY_PATH, args, files);
}

// The title in 16 columns, the number right-aligned in 3, the key.
const char kFormat[] = "T<16 X>3 K:2\n";

// Titles in UTF-8, two of them written after a blank.
const char kTunes[] =
    "X:1\nT: \xc3\x84ppelbo g\xc3\xa5ngl\xc3\xa5t\nK:G\nabc|\n\n"  // Äppelbo gånglåt
    "X:2\nT:Deireadh F\xc3\xb3mhair\nK:Ador\nabc|\n\n"             // Deireadh Fómhair
    "X:3\nT: The Cotillion\nK:A\nabc|\n\n"
    "X:4\nT:\xc3\x96stg\xc3\xb6tasverpen\nK:Em\nabc|\n\n"  // Östgötasverpen
    "X:5\nT:\xc3\x96ver sj\xc3\xb6\nK:D\nabc|\n\n"         // Över sjö
    "X:6\nT:Oxdansen\nK:G\nabc|\n\n"
    "X:7\nT:Apple Tree\nK:D\nabc|\n";

// With -u: every title fills 16 characters, so the numbers stand in one
// column; " The Cotillion" is "The Cotillion".
const char kUtf8Index[] =
    "\xc3\x84ppelbo g\xc3\xa5ngl\xc3\xa5t    1 G\n"
    "Deireadh F\xc3\xb3mhair   2 Ador\n"
    "The Cotillion      3 A\n"
    "\xc3\x96stg\xc3\xb6tasverpen     4 Em\n"
    "\xc3\x96ver sj\xc3\xb6           5 D\n"
    "Oxdansen           6 G\n"
    "Apple Tree         7 D\n";

// Without: 16 bytes, an accented letter taking two of them (the first
// title, cut inside "gånglåt", and the second lose characters, Över sjö
// gains blanks), and the leading blanks stay.
const char kBytesIndex[] =
    " \xc3\x84ppelbo g\xc3\xa5ngl   1 G\n"
    "Deireadh F\xc3\xb3mhai   2 Ador\n"
    " The Cotillion     3 A\n"
    "\xc3\x96stg\xc3\xb6tasverpen   4 Em\n"
    "\xc3\x96ver sj\xc3\xb6         5 D\n"
    "Oxdansen           6 G\n"
    "Apple Tree         7 D\n";

}  // namespace

TEST(Utf8Index, WidthsInCharactersAndTrimmedTitles) {
  RunResult r = run_morvalen({"-u", "-i", "tunes.abc"},
                             {{"tunes.abc", kTunes}, {"index.fmt", kFormat}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.files["index"], kUtf8Index);
  // The settings keyword does what -u does.
  r = run_morvalen(
      {"-i", "tunes.abc"},
      {{"tunes.abc", kTunes}, {"index.fmt", kFormat}, {"settings", "utf8\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["index"], kUtf8Index);
  // Without the setting the widths are bytes, as always.
  r = run_morvalen({"-i", "tunes.abc"}, {{"tunes.abc", kTunes}, {"index.fmt", kFormat}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["index"], kBytesIndex);
}

TEST(Utf8Index, AccentedInitialsSortWithTheirBaseLetters) {
  // Ä with A (Äppelbo's "appe" before "appl"), Ö with O (Östgöta before
  // Över before Oxdansen), the number column read in its place.
  RunResult r =
      run_tessaly({"-p", "T", "-u"}, {{"index", kUtf8Index}, {"index.fmt", kFormat}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.files["index"],
            "\xc3\x84ppelbo g\xc3\xa5ngl\xc3\xa5t    1 G\n"
            "Apple Tree         7 D\n"
            "Deireadh F\xc3\xb3mhair   2 Ador\n"
            "\xc3\x96stg\xc3\xb6tasverpen     4 Em\n"
            "\xc3\x96ver sj\xc3\xb6           5 D\n"
            "Oxdansen           6 G\n"
            "The Cotillion      3 A\n");
  // Without -u the index of byte widths sorts as always: the accented
  // letters are passed over, so Äppelbo sorts as "ppelbo".
  r = run_tessaly({}, {{"index", kBytesIndex}, {"index.fmt", kFormat}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["index"],
            "Apple Tree         7 D\n"
            "Deireadh F\xc3\xb3mhai   2 Ador\n"
            "Oxdansen           6 G\n"
            " \xc3\x84ppelbo g\xc3\xa5ngl   1 G\n"
            "\xc3\x96stg\xc3\xb6tasverpen   4 Em\n"
            " The Cotillion     3 A\n"
            "\xc3\x96ver sj\xc3\xb6         5 D\n");
}

TEST(Utf8Index, BytesThatAreNotUtf8PassThrough) {
  // A Latin-1 é (one byte) and a UTF-8 sequence cut short: each byte is a
  // character of its own, so the index is the one of byte widths.
  const char tunes[] =
      "X:1\nT:Cafe Bleu\nK:G\nabc|\n\n"
      "X:2\nT:Caf\xe9 Noir\nK:D\nabc|\n\n"
      "X:3\nT:Zo\xc3\nK:A\nabc|\n";
  const char format[] = "T<10 X>2\n";
  const char index[] =
      "Cafe Bleu   1\n"
      "Caf\xe9 Noir   2\n"
      "Zo\xc3         3\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-u", "-i", "t.abc"},
        std::vector<std::string>{"-i", "t.abc"}}) {
    RunResult r = run_morvalen(args, {{"t.abc", tunes}, {"index.fmt", format}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.files["index"], index) << args[0];
  }
  // tessaly -u reads the byte as no letter: "caf noir" before "cafe bleu".
  RunResult r = run_tessaly({"-u"}, {{"index", index}, {"index.fmt", format}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["index"],
            "Caf\xe9 Noir   2\n"
            "Cafe Bleu   1\n"
            "Zo\xc3         3\n");
}
