// The lenient reading (-l, or the settings keyword "lenient"): each habit of
// other ABC tools is refused without it, with the message it has always
// had, and read with it as the same music written the strict way: the TeX,
// the index and the transposed TeX are those of the strict tune, and the
// transposed copy reads back.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

std::string tune(const std::string& header, const std::string& body) {
  return "X:1\n" + header + "T:Habit\nM:4/4\nL:1/8\nK:G\n" + body + "\n";
}

struct Habit {
  const char* name;
  const char* header;  // lines between X: and T:
  const char* lenient;
  const char* strict;  // the same music as the strict reading takes it
  const char* refused;  // the message without the lenient reading (the empty
                        // message of an inline field read as a chord)
  const char* copied;  // a text the transposed copy (-t:^2) must hold
  const char* transposed_names = nullptr;  // transposed TeX, where it differs
};

const Habit kHabits[] = {
    {"a tie after blanks", "", "\"D\"d3 -d2 ef|g8|]", "\"D\"d3- d2 ef|g8|]",
     "syntax error - tie cannot follow space", "\"E\"e3 -e2 fg|"},
    {"two chord names on a note", "", "\"G\"\"Em\"G3 A B4|]", "\"G Em\"G3 A B4|]",
     "syntax error - gchord cannot follow gchord", "\"A\"\"F#m\"A3",
     "\\zcharnote L{\\gfont A F\\Zsh m}"},
    {"a blank after a chord name", "", "\"D\" def g2 a2|]", "\"D\"def g2 a2|]",
     "syntax error - space cannot follow gchord", "\"E\" efg"},
    {"a chord name before a tuplet", "", "\"A7\"(3ABA g2 B4|]", "(3\"A7\"ABA g2 B4|]",
     "syntax error - tuplet cannot follow gchord", "\"B7\"(3BcB"},
    {"a chord name before a continuation", "", "B4 c4|\"G\"\\\nd8|]",
     "B4 c4|\\\n\"G\"d8|]", "syntax error - continuation cannot follow gchord",
     "|\"A\"\\\ne8|]"},
    {"a chord name at a line's end", "", "B4 c4|\"G\"\nd8|]", "B4 c4|\n\"G\"d8|]",
     "syntax error - newline cannot follow gchord", "|\"A\"\ne8|]"},
    {"decorations", "", "!trill!G2 !fermata!A2 !staccato!B2 !upbow!c2|!roll!d8|]",
     "TG2 HA2 .B2 uc2|~d8|]", "unrecognised symbol", "!trill!A2 !fermata!B2"},
    {"blanks inside a chord", "", "[G B d] [A c e] g4|]", "[GBd] [Ace] g4|]",
     "syntax error - space cannot be used in chord", "[A c e] [B d f]"},
    {"an inline key", "", "GABc dedB|[K:D]defg a4|]", "GABc dedB|\\\nK:D\ndefg a4|]",
     "", "|[K:E]efga b4|]"},
    {"an inline meter and length", "", "GABc dedB|[M:3/4][L:1/4]d e f|]",
     "GABc dedB|\\\nM:3/4\nL:1/4\nd e f|]", "", "[M:3/4][L:1/4]e f g|]"},
    {"an inline part", "", "GABc dedB|[P:B]gfed B4|]", "GABc dedB|\\\nP:B\ngfed B4|]", "",
     "[P:B]agfe c4|]"},
    {"a directive before the title", "%%MIDI program 1\n", "GABc dedB|]", "GABc dedB|]",
     "T: field should follow X: field", "%%MIDI program 1\nT:Habit"},
    {"header fields before the title", "M:3/4\nL:1/4\n", "GABc dedB|]", "GABc dedB|]",
     "T: field should follow X: field", "T:Habit"},
    {"a length after a chord", "", "[GB]2 [Ac]/[Bd]/ [ce]3/2[df]/ g3|]",
     "[G2B2] [A/c/][B/d/] [c3/2e3/2][d/f/] g3|]", "syntax error - length cannot follow close chord",
     "[Ac]2 [Bd]/[ce]/"},
    {"a broken rhythm after a chord", "", "[GB]>A [ce]<d g4|]", "[G3/2B3/2]A/ [c/e/]d3/2 g4|]",
     "syntax error - broken cannot follow close chord", "[Ac]>B"},
    {"a broken rhythm after a grace group", "", "B2{cB}>A2 G4|]", "B3{cB}A G4|]",
     "syntax error - broken cannot follow close grace", "c2{dc}>B2"},
    {"blanks after a tuplet sign and inside the tuplet", "", "(3 G A B (3:2:3 c d e g2 B2|]",
     "(3GAB (3:2:3cde g2 B2|]", "empty tuplet", "(3 A B c"},
    {"an end repeat joined to a final bar", "", "|:GABc d4:|]", "|:GABc d4:|",
     "syntax error - close chord cannot follow bar",
     "|:ABcd e4:|]"},
    {"repeat signs of today", "", "[|:GABc d4:|:gfed B4:||:GABc d4:||]",
     "|:GABc d4::gfed B4::GABc d4:|", "", "[|:ABcd e4:|:"},
    {"a second ending after a plain bar", "", "|:GABc d4|[1 gfed B4|2 g8|]",
     "|:GABc d4|[1 gfed B4:|2 g8|]", "syntax error - length cannot follow bar", "|2 a8|]"},
    {"a stray bracket before a bar line", "", "G2 z2 B4 ]|gfed B4|]", "G2 z2 B4 |gfed B4|]",
     "syntax error - close chord cannot follow space", "c4 ]|agfe"},
    {"a spacer", "", "GAyBc d4|]", "GABc d4|]", "unrecognised symbol", "ABycd e4|]"},
    {"a slashed grace note and a grace note's length", "", "{/g}a2 {g2}f2 B4|]",
     "{g}a2 {g}f2 B4|]", "syntax error - divisor cannot be used in grace", "{/a}b2"},
    {"the old decorations", "", "+trill+G2 +fermata+A2 B4|]", "TG2 HA2 B4|]",
     "++ syntax obsolete; use [] or change settings file", "+trill+A2"},
    {"the old line-break mark", "", "GABc d4|!\ngfed B4|]", "GABc d4|\ngfed B4|]",
     "unrecognised symbol", "e4|!\n"},
    {"a decoration letter a file defines", "", "wG2 A2 B4|]", "G2 A2 B4|]",
     "unrecognised symbol", "wA2"},
    {"a decoration before blanks", "", "!trill! G2 A2 B4|]", "TG2 A2 B4|]",
     "unrecognised symbol", "!trill! A2"},
    {"a second ending after a doubled end repeat", "", "|:GABc d4|1gfed B4:||2 g8|]",
     "|:GABc d4|1gfed B4:|2 g8|]", "syntax error - length cannot follow bar", ":||2 a8"},
    {"a slur placed below", "", "(,GA) B2 c4|]", "(GA) B2 c4|]",
     "syntax error - octaver cannot follow open slur", "(,AB)"},
};

// The run failed with an input error of this message (which may be empty).
bool has_error(const RunResult& r, const std::string& message) {
  return r.status == 1 && r.err.find(" - " + message + "\n") != std::string::npos;
}

const char kFormat[] = "X>3 T<20 K<4 M<5\n";

}  // namespace

TEST(Lenient, EachHabitIsReadAsTheSameMusicWrittenStrictly) {
  for (const Habit& h : kHabits) {
    SCOPED_TRACE(h.name);
    const std::string lenient = tune(h.header, h.lenient);
    const std::string strict = tune("", h.strict);
    const Files lenient_files = {{"t.abc", lenient}, {"index.fmt", kFormat}};
    const Files strict_files = {{"t.abc", strict}, {"index.fmt", kFormat}};

    RunResult refused = run_morvalen({"-x", "t.abc"}, lenient_files);
    EXPECT_TRUE(has_error(refused, h.refused)) << refused.err;

    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-x"}, {"-y"}, {}, {"-i"}, {"-x", "-t:^2"}}) {
      std::vector<std::string> args = options;
      args.push_back("t.abc");
      RunResult expected = run_morvalen(args, strict_files);
      ASSERT_EQ(expected.status, 0) << expected.out;
      args.insert(args.begin(), "-l");
      RunResult got = run_morvalen(args, lenient_files);
      ASSERT_EQ(got.status, 0) << got.out;
      const char* output = options == std::vector<std::string>{"-i"} ? "index" : "music.tex";
      if (options.size() == 2 && h.transposed_names != nullptr) {
        // Each chord name is transposed, where the strict tune's one text
        // has only its root moved.
        EXPECT_NE(got.files[output].find(h.transposed_names), std::string::npos)
            << got.files[output];
      } else {
        EXPECT_EQ(got.files[output], expected.files[output]) << output;
      }
      if (options.size() == 2) {
        const std::string& copy = got.files["transpose.abc"];
        EXPECT_NE(copy.find(h.copied), std::string::npos) << copy;
        RunResult back = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", copy}});
        EXPECT_EQ(back.status, 0) << back.out;
      }
    }
  }
}

TEST(Lenient, TheSettingsKeywordActsAsTheOption) {
  const std::string text = tune("", "\"D\" d3 -d2 [A c e]|[K:D]!trill!d8|]");
  RunResult off = run_morvalen({"-x", "t.abc"}, {{"t.abc", text}});
  EXPECT_EQ(off.status, 1);
  RunResult option = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", text}});
  RunResult keyword =
      run_morvalen({"-x", "t.abc"}, {{"t.abc", text}, {"settings", "lenient\n"}});
  ASSERT_EQ(option.status, 0) << option.out;
  ASSERT_EQ(keyword.status, 0) << keyword.out;
  EXPECT_EQ(option.files["music.tex"], keyword.files["music.tex"]);
}

TEST(Lenient, WhatIsSkippedIsReported) {
  const std::string text =
      tune("", "!wiggle!G2 A2 B4|\nV:1\nGABc d4|\nV:2\nB,CDE F4|\nV:3\nG,A,B,C D4|]");
  RunResult r = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", text}});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("WARNING: tune X:1 \"Habit\" - 1 decoration skipped: !wiggle!\n"),
            std::string::npos)
      << r.out;
  // The other voices print, each on its staff: nothing of them is skipped.
  EXPECT_EQ(r.out.find("voice"), std::string::npos) << r.out;
  EXPECT_NE(r.files["music.tex"].find("\\instrumentnumber{3}"), std::string::npos);
  // What stays refused keeps its message: a chord name before a bar line.
  RunResult bar = run_morvalen({"-l", "-x", "t.abc"},
                               {{"t.abc", tune("", "GABc \"G\"|dedB|]")}});
  EXPECT_TRUE(has_error(bar, "syntax error - bar cannot follow gchord")) << bar.err;
}

TEST(Lenient, ATuneMayHaveNoTitle) {
  const std::string text = "X:1\nM:4/4\nL:1/8\nK:G\nGABc dedB|]\n";
  const Files files = {{"t.abc", text}, {"index.fmt", kFormat}};
  RunResult strict = run_morvalen({"-x", "t.abc"}, files);
  EXPECT_TRUE(has_error(strict, "T: field should follow X: field")) << strict.err;
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-x"}, {"-i"}, {"-x", "-t:^2"}}) {
    std::vector<std::string> args = options;
    args.insert(args.begin(), "-l");
    args.push_back("t.abc");
    RunResult r = run_morvalen(args, files);
    ASSERT_EQ(r.status, 0) << r.err;
    if (options.size() == 2) {
      // The copy is the tune transposed, still without a title.
      EXPECT_EQ(r.files["transpose.abc"], "X:1\nM:4/4\nL:1/8\nK:A\nABcd efec|]\n");
    }
  }
}

// Decorations that no mark draws are reported once a tune, however many:
// how many, and each name with how often, in the order first met; those
// drawn (a trill, a staccato dot) are not among them, and one after the
// last note counts too.
TEST(Lenient, UndrawnDecorationsAreReportedOnceATune) {
  std::string body;
  for (int bar = 0; bar < 50; ++bar) body += "!p!G2!1!A2!wiggle!!trill!B2!1!.c2|";
  body += "!dacapo!";
  RunResult r = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", tune("", body)}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("WARNING"), r.out.rfind("WARNING")) << r.out;
  EXPECT_NE(r.out.find("WARNING: tune X:1 \"Habit\" - 201 decorations skipped: !p! (50), "
                       "!1! (100), !wiggle! (50), !dacapo!\n"),
            std::string::npos)
      << r.out;
  // The trill is drawn as before.
  EXPECT_NE(r.files["music.tex"].find("\\userT"), std::string::npos);
}

// A voice overlay in a tune of one staff is left out of the music with one
// warning a tune; the transposed copy keeps it, its notes moved. "[V:id]"
// before a line's music names the line's voice as a V: line does.
TEST(Lenient, AVoiceOverlayAndInlineVoices) {
  const std::string overlaid = tune("", "GABc d2 e2 & B4 c4|gfed B4 & G8|]");
  const std::string plain = tune("", "GABc d2 e2|gfed B4|]");
  RunResult got = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", overlaid}});
  RunResult expected = run_morvalen({"-x", "t.abc"}, {{"t.abc", plain}});
  ASSERT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.files["music.tex"], expected.files["music.tex"]);
  EXPECT_NE(got.out.find("WARNING: tune X:1 \"Habit\", line no. 6, column 12 - voice overlay & "
                         "skipped: only the first line of notes is converted\n"),
            std::string::npos)
      << got.out;
  EXPECT_EQ(got.out.find("WARNING", got.out.find("WARNING") + 1), std::string::npos) << got.out;
  RunResult copy = run_morvalen({"-l", "-t:^2", "t.abc"}, {{"t.abc", overlaid}});
  EXPECT_NE(copy.files["transpose.abc"].find("ABcd e2 f2 & c4 d4|agfe c4 & A8|]"),
            std::string::npos)
      << copy.files["transpose.abc"];

  // Voices named inline print as those named on lines of their own.
  const std::string voices = tune("", "[V:1]GABc d4|\n[V:2]B,CDE F4|\n[V:1]gfed B4|]");
  const std::string lines = tune("", "V:1\nGABc d4|\nV:2\nB,CDE F4|\nV:1\ngfed B4|]");
  got = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", voices}});
  expected = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", lines}});
  ASSERT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.files["music.tex"], expected.files["music.tex"]);
  EXPECT_NE(got.files["music.tex"].find("\\instrumentnumber{2}"), std::string::npos);
  copy = run_morvalen({"-l", "-t:^2", "t.abc"}, {{"t.abc", voices}});
  EXPECT_NE(copy.files["transpose.abc"].find("[V:1]ABcd e4|\n[V:2]CDEF G4|\n[V:1]agfe c4|]"),
            std::string::npos)
      << copy.files["transpose.abc"];
}

// Headers laid out with empty lines, or holding a PostScript block, are
// read whole; a header that ends before its key (at the next tune, or the
// file's end) is a tune without music, reported and not printed.
TEST(Lenient, HeadersWithEmptyLinesAndPostScript) {
  const std::string text =
      "X:1\n\nT:Spaced Out\n\nR:Visa\nM:3/4\n\nK:G\nGAB|]\n\n"
      "X:2\nT:Only a header\nC:Someone\n\n\n"
      "X:3\n%%beginps\n/x { 1 } def\n%%endps\nT:After PS\nK:D\ndef|]\n\n"
      "X:4\nT:At the end\n";
  RunResult strict = run_morvalen({"-x", "t.abc"}, {{"t.abc", text}});
  EXPECT_TRUE(has_error(strict, "T: field should follow X: field")) << strict.err;
  RunResult r = run_morvalen({"-l", "-k", "-x", "t.abc"}, {{"t.abc", text}});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string& tex = r.files["music.tex"];
  EXPECT_NE(tex.find("\\def\\Tstring{Spaced Out}"), std::string::npos) << tex;
  EXPECT_NE(tex.find("\\def\\Tstring{After PS}"), std::string::npos) << tex;
  EXPECT_EQ(tex.find("\\def\\Tstring{Only a header}"), std::string::npos) << tex;
  EXPECT_EQ(tex.find("\\def\\Tstring{At the end}"), std::string::npos) << tex;
  EXPECT_NE(r.out.find("WARNING: tune X:2 \"Only a header\" - no music: nothing of it is printed\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("converted 4 of 4 tunes; 0 with errors\n"), std::string::npos) << r.out;
}

// A meter written after a blank is that meter, in the header and the body.
TEST(Lenient, AMeterAfterABlank) {
  const auto with_meter = [](const char* meter) {
    return std::string("X:1\nT:Cut\nM:") + meter + "\nL:1/8\nK:G\nGABc dedB|\nM:" + meter +
           "\nGABc dedB|]\n";
  };
  RunResult spaced = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", with_meter(" C|")}});
  RunResult plain = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", with_meter("C|")}});
  ASSERT_EQ(spaced.status, 0) << spaced.err;
  EXPECT_EQ(spaced.out.find("not recognised"), std::string::npos) << spaced.out;
  EXPECT_EQ(spaced.files["music.tex"], plain.files["music.tex"]);
}
