// Texts read leniently (-l): the notation's text escapes printed as the
// letters they name, in UTF-8; TeX's special characters printed as
// themselves, where the strict reading refuses some of them; annotations
// ("^...", "_...", "<...", ">...", "@...") printed by their note through
// the macro file's annotation macros, never as chord names and never
// transposed.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/e2e/harness.h"

namespace {

std::string tune(const std::string& header, const std::string& body) {
  return "X:1\n" + header + "M:4/4\nL:1/8\nK:G\n" + body + "\n";
}

// The text macro of header field `type` in a TeX output, or "" without one.
std::string text_macro(const std::string& tex, const std::string& type) {
  const std::string start = "\\def\\" + type + "string{";
  size_t at = tex.find(start);
  if (at == std::string::npos) return "";
  at += start.size();
  return tex.substr(at, tex.find("}\n", at) - at);
}

struct Letter {
  const char* written;
  const char* letter;  // UTF-8
};

// The standard's escapes, each with the letter it names.
const Letter kEscapes[] = {
    {"\\`a", "à"},     {"\\'e", "é"},      {"\\^o", "ô"},      {"\\\"u", "ü"},
    {"\\~n", "ñ"},     {"\\cc", "ç"},      {"\\aa", "å"},      {"\\AA", "Å"},
    {"\\oo", "ø"},     {"\\ua", "ă"},      {"\\vs", "š"},      {"\\Ho", "ő"},
    {"\\;a", "ą"},     {"\\=o", "ō"},      {"\\.z", "ż"},      {"\\ss", "ß"},
    {"\\ae", "æ"},     {"\\AE", "Æ"},      {"\\oe", "œ"},      {"\\OE", "Œ"},
    {"\\'E", "É"},     {"\\vZ", "Ž"},      {"&aring;", "å"},   {"&aacute;", "á"},
    {"&Ouml;", "Ö"},   {"&szlig;", "ß"},   {"&#229;", "å"},    {"&#xE5;", "å"},
    {"&#XE5;", "å"},   {"\\u00e5", "å"},   {"\\u0151", "ő"},   {"&ndash;", "–"},
    // TeX's spellings of the letters, as older files write them.
    {"\\c c", "ç"},  {"{\\\"o}", "ö"}, {"\\\"{o}", "ö"}, {"\\'{\\i}", "í"},
    {"\\'\\i", "í"}, {"\\o", "ø"},     {"\\ss{}", "ß"},
    // Not escapes: kept as written, then set as characters.
    {"\\qx", "$\\backslash$qx"}, {"&nosuch;", "\\&nosuch;"}, {"\\u00g5", "$\\backslash$u00g5"},
};

const char kFormat[] = "X>3 T<30 C<12\n";

}  // namespace

TEST(LenientTexts, EscapesPrintAsTheLettersTheyName) {
  std::string written = "H\\aargal\\aaten";
  std::string letters = "Hårgalåten";
  for (const Letter& l : kEscapes) {
    written += std::string(" ") + l.written;
    letters += std::string(" ") + l.letter;
  }
  const std::string text = tune("T:" + written + "\nC:\\'Etienne\n", "GABc d4|]");
  RunResult r = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", text}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(text_macro(r.files["music.tex"], "T"), letters);
  EXPECT_EQ(text_macro(r.files["music.tex"], "C"), "Étienne");
  EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;

  // The transposed copy keeps the text as written.
  RunResult t = run_morvalen({"-l", "-x", "-t:^2", "t.abc"}, {{"t.abc", text}});
  ASSERT_EQ(t.status, 0) << t.out << t.err;
  EXPECT_NE(t.files["transpose.abc"].find("T:" + written + "\n"), std::string::npos);
}

TEST(LenientTexts, SpecialCharactersPrintAsThemselves) {
  // The strict reading refuses '&' and '#' in a text; read leniently each
  // special character is set as itself.
  const std::string text =
      tune("T:R&B #1 $5 a_b x^2 ~ <b> a|b {c} \\\\ \\& \\# \\$\n"
           "N:http://x.org/?lang=sw&id=12#top\n",
           "GABc d4|]");
  RunResult strict = run_morvalen({"-x", "t.abc"}, {{"t.abc", text}});
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.err.find("unescaped special TeX character & detected"), std::string::npos)
      << strict.err;

  RunResult r = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", text}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string& tex = r.files["music.tex"];
  EXPECT_EQ(text_macro(tex, "T"),
            "R\\&B \\#1 \\$5 a\\_b x\\^{}2 \\~{} $<$b$>$ a$\\vert$b $\\{$c$\\}$ $\\backslash$ "
            "\\& \\# \\$");
  EXPECT_EQ(text_macro(tex, "N"), "http://x.org/?lang=sw\\&id=12\\#top");
}

TEST(LenientTexts, TheDiscographyMacrosOfTheMineSettingStayTeX) {
  const std::string text = tune("T:Tune\nS:Kerr & co\nD:LP2001 side 2\n", "GABc d4|]");
  RunResult r = run_morvalen({"-x", "t.abc"}, {{"t.abc", text}, {"settings", "mine\nlenient\n"}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(text_macro(r.files["music.tex"], "S"), "Kerr \\& co, {\\LP} -- 1 side 2");
}

TEST(LenientTexts, ALetterTheMacroFileCannotPrintIsWarnedOfAndMarked) {
  const std::string text = tune("T:Tune \\U0001F3B5 &#x250; end\n", "GABc d4|]");
  RunResult r = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", text}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(text_macro(r.files["music.tex"], "T"), "Tune ? ? end");
  // The warning names the tune by its title, its escapes read as letters.
  const std::string tune_named = "WARNING: tune X:1 \"Tune \U0001F3B5 \u0250 end\" - ";
  EXPECT_NE(r.out.find(tune_named + "the letter U+1F3B5"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(tune_named + "the letter U+0250"), std::string::npos) << r.out;
}

// The converter's list of the letters the macro file prints holds no
// letter the macro file lacks: in the ranges the escapes reach, a letter
// written as itself is one examples/header.tex defines. (The macro file
// prints more letters than the list holds: those written in the file
// itself, read strictly, and the list's own when it grows.)
TEST(LenientTexts, EveryLetterWrittenIsOneTheMacroFilePrints) {
  std::ifstream in(std::string(EXAMPLES_DIR) + "/header.tex");
  std::stringstream macros;
  macros << in.rdbuf();
  const std::string file = macros.str();
  std::set<long> defined;
  const std::regex latin(R"(\\abc@deflatin\{([0-9A-F]{2})\})");
  const std::regex uni(R"(\\abc@defuni\{([0-9]+)\})");
  for (std::sregex_iterator m(file.begin(), file.end(), latin), e; m != e; ++m) {
    defined.insert(std::stol((*m)[1], nullptr, 16));
  }
  for (std::sregex_iterator m(file.begin(), file.end(), uni), e; m != e; ++m) {
    defined.insert(std::stol((*m)[1]));
  }
  ASSERT_GT(defined.size(), 150u);

  std::vector<long> tried;
  for (long c = 0xA0; c < 0x250; ++c) tried.push_back(c);
  for (long c = 0x2010; c < 0x20B0; ++c) tried.push_back(c);
  std::string title;
  for (long c : tried) title += "&#" + std::to_string(c) + "; ";
  title += "end";
  RunResult r = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", tune("T:" + title + "\n", "G8|]")}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string got = text_macro(r.files["music.tex"], "T");
  // Each letter and its blank: "? " for a letter written as '?'.
  size_t at = 0;
  for (long c : tried) {
    SCOPED_TRACE(c);
    ASSERT_LT(at, got.size());
    const bool marked = got.compare(at, 2, "? ") == 0;
    if (!marked) {
      EXPECT_EQ(defined.count(c), 1u);
    }
    at = got.find(' ', at) + 1;
  }
}

TEST(LenientTexts, AnnotationsPrintByTheirNoteAndAreNotTransposed) {
  // G (a step under the middle line) takes chord names at 'L' below the
  // stave, or at 'q' over it; annotations stand clear of them, four steps
  // further out on the chord names' side.
  struct Case {
    const char* name;
    const char* body;
    const char* settings;
    const char* tex;
  };
  const Case cases[] = {
      {"above, two stacked, with a chord name below", "\"^Allegro\"\"^x2\"\"G\"G8|]", "",
       "\\zcharnote L{\\gfont G}\\abcabove q{\\abcline{Allegro}\\abcline{x2}}"},
      {"below, under the chord names", "\"_fine\"\"G\"G8|]", "",
       "\\zcharnote L{\\gfont G}\\abcbelow H{\\abcline{fine}}"},
      {"above, over chord names above", "\"^Allegro\"\"G\"G8|]", "gchords above\n",
       "\\zcharnote q{\\gfont G}\\abcabove u{\\abcline{Allegro}}"},
      {"below, chord names above", "\"_fine\"G8|]", "gchords above\n",
       "\\abcbelow L{\\abcline{fine}}"},
      {"left and right, at the note", "\"<(\"\">)\"G8|]", "", "\\abcleft g{\\abcline{(}}"
                                                             "\\abcright g{\\abcline{)}}"},
      {"at an offset: above", "\"@-5,10 here\"G8|]", "", "\\abcabove q{\\abcline{here}}"},
      {"before a blank: on the next note", "\"^wait\" G8|]", "",
       "\\abcabove q{\\abcline{wait}}\\wh g"},
      {"escapes and special characters", "\"^R&B #1 &#229;\"G8|]", "",
       "\\abcabove q{\\abcline{R\\&B \\#1 å}}"},
      {"an escaped quote in the text", "\"^K\\\"onig\"G8|]", "", "\\abcabove q{\\abcline{König}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files files = {{"t.abc", tune("T:Annotated\n", c.body)}};
    if (*c.settings != '\0') files["settings"] = c.settings;
    RunResult r = run_morvalen({"-l", "-x", "t.abc"}, files);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.files["music.tex"].find(c.tex), std::string::npos) << r.files["music.tex"];
  }

  // Transposed up a tone, the chord name moves and the annotation does not;
  // the copy has both as written, the chord's root moved.
  const Files files = {{"t.abc", tune("T:Annotated\n", "\"^A\"\"_B\"\"A\"G8|]")}};
  RunResult t = run_morvalen({"-l", "-x", "-t:^2", "t.abc"}, files);
  ASSERT_EQ(t.status, 0) << t.out << t.err;
  EXPECT_NE(t.files["music.tex"].find("\\zcharnote L{\\gfont B}\\abcabove q{\\abcline{A}}"
                                      "\\abcbelow H{\\abcline{B}}"),
            std::string::npos)
      << t.files["music.tex"];
  EXPECT_NE(t.files["transpose.abc"].find("\"^A\"\"_B\"\"B\"A8|]"), std::string::npos)
      << t.files["transpose.abc"];

  // Without -l the text is a chord name, as it has always been.
  RunResult strict = run_morvalen({"-x", "t.abc"}, {{"t.abc", tune("T:A\n", "\"^A\"G8|]")}});
  ASSERT_EQ(strict.status, 0) << strict.err;
  EXPECT_EQ(strict.files["music.tex"].find("\\abcabove"), std::string::npos);
  EXPECT_NE(strict.files["music.tex"].find("{\\gfont "), std::string::npos);
}

TEST(LenientTexts, ChordNamesKeepTheirSignsAndPrintTheirTextAsCharacters) {
  struct Case {
    const char* chord;
    const char* tex;
  };
  const Case cases[] = {
      {"F#m7b5", "\\zcharnote L{\\gfont F\\Zsh m7b5}"},
      {"Bb7/F#", "\\zcharnote L{\\gfont B\\Zfl 7/F\\Zsh }"},
      {"(D7)", "\\zcharnote L{\\gfont (D7)}"},
      {"N.C.", "\\zcharnote L{\\gfont N.C.}"},
      {"C&D_1", "\\zcharnote L{\\gfont C\\&D\\_1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chord);
    const std::string text = tune("T:Chords\n", std::string("\"") + c.chord + "\"G8|]");
    RunResult r = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", text}});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.files["music.tex"].find(c.tex), std::string::npos) << r.files["music.tex"];
  }
}

// The index and the progress line show a title's letters, and the body's
// titles, parts and words print them too.
TEST(LenientTexts, LettersInTheIndexAndTheBodysTexts) {
  const std::string text =
      "X:1\nT:H\\aargal\\aaten\nM:2/4\nL:1/8\nK:G\nGABc|\nT:Del \\\"ost\nP:B \\aa\nW:K\\\"onig\ndefg|]\n";
  RunResult index = run_morvalen({"-l", "-i", "t.abc"}, {{"t.abc", text}, {"index.fmt", "T:30\n"}});
  ASSERT_EQ(index.status, 0) << index.err;
  EXPECT_EQ(index.files["index"], "Hårgalåten\n");
  EXPECT_NE(index.out.find(" processing \"t   1 Hårgalåten\"\n"), std::string::npos) << index.out;
  RunResult tex = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", text}});
  ASSERT_EQ(tex.status, 0) << tex.err;
  for (const char* line : {"\\Tline{Del öst}%\n", "\\Pline{B å}%\n", "\\Wline{König}%\n"}) {
    EXPECT_NE(tex.files["music.tex"].find(line), std::string::npos) << line;
  }
}
