// The TeX output file: preamble and ending per package, header-text
// definitions with their special-character check, and the piece and
// note-group operations with the state they change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/converter/tex_helpers.h"

using tex_test::fatal_text;
using tex_test::TexOutput;

namespace {

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file name in the test's temporary folder.
std::string temp_name(const char* base) {
  const char* dir = std::getenv("TMPDIR");
  std::string name = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  return name + "/" + base + std::to_string(::getpid()) + ".tex";
}

TEST(OpenTeX, PreambleAndEndingOfEachPackage) {
  struct Case {
    int musix, mine;
    const char* preamble;
    const char* ending;
  } cases[] = {
      {0, 0, "\\def\\abcmusix{N}\n\\input header\n%\n", "\\end%\n"},
      {1, 0, "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input header\n%\n\\startmuflex%\n",
       "\\endmuflex%\n\\end%\n"},
      {2, 0, "\\def\\abcmusix{Y}\n\\def\\abcopus{Y}\n\\input header\n%\n", "\\end%\n"},
      {0, 1, "\\def\\abcmusix{N}\n\\input dscgrphy\n\\input header\n%\n", "\\end%\n"},
      {1, 1,
       "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input dscgrphy\n\\input header\n%\n"
       "\\startmuflex%\n",
       "\\endmuflex%\n\\end%\n"},
  };
  std::string name = temp_name("open_tex");
  for (const Case& c : cases) {
    Settings settings;
    settings.mine = c.mine;
    {
      // An existing file is replaced.
      std::ofstream old(name);
      old << "old contents\n";
    }
    TexWriter w(static_cast<TexPackage>(c.musix), settings);
    w.open(name);
    draw_text(w, nullptr, "\\vsize=20cm");
    w.close();
    EXPECT_EQ(read_file(name), std::string(c.preamble) + "\\vsize=20cm%\n" + c.ending)
        << c.musix << c.mine;
  }
  std::remove(name.c_str());
}

TEST(DrawText, ThreeModes) {
  struct Case {
    const char* type;
    const char* string;
    const char* line;
  } cases[] = {
      // No type: the line passes through with a "%" appended, unchecked.
      {nullptr, "\\def\\x{#1&}", "\\def\\x{#1&}%\n"},
      // "Z": a message, unchecked.
      {"Z", "Tom & Jerry", "\\message{Tom & Jerry}%\n"},
      {"T", "Hunting", "\\def\\Ttrue{Y}\\def\\Tstring{Hunting}\n"},
      {"N", "", "\\def\\Ntrue{N}\n"},
      {"Ta", "", "\\def\\Tatrue{N}\n"},
      {"C", "Smith \\& Sons", "\\def\\Ctrue{Y}\\def\\Cstring{Smith \\& Sons}\n"},
      {"N", "50\\% slower", "\\def\\Ntrue{Y}\\def\\Nstring{50\\% slower}\n"},
      {"N", "in F\\#", "\\def\\Ntrue{Y}\\def\\Nstring{in F\\#}\n"},
  };
  for (const Case& c : cases) {
    TexOutput out(0);
    draw_text(out.w, c.type, c.string);
    EXPECT_EQ(out.text(), c.line) << c.string;
  }
}

TEST(DrawText, UnescapedSpecialCharactersEndTheRun) {
  struct Case {
    const char* string;
    char bad;
  } cases[] = {
      {"Tom & Jerry", '&'}, {"#1 hit", '#'},   {"50% slower", '%'},
      {"\\&&", '&'},        {"a\\#b%c#", '%'},
  };
  for (const Case& c : cases) {
    TexOutput out(0);
    draw_text(out.w, "T", "First");
    std::string message = std::string("ERROR: unescaped special TeX character ") + c.bad +
                          " detected\n\tthis will cause TeX to choke\n";
    EXPECT_EQ(fatal_text([&] { draw_text(out.w, "N", c.string); }), message) << c.string;
    // Nothing of the failing line is written; the earlier line stays.
    EXPECT_EQ(out.text(), "\\def\\Ttrue{Y}\\def\\Tstring{First}\n") << c.string;
  }
}

TEST(OpenTune, StartsAPieceAndClearsItsState) {
  for (int musix : {0, 1, 2}) {
    TexOutput out(musix);
    out.w.state.change_context = 1;
    out.w.state.change_signature = 1;
    out.w.state.bar_no = 7;
    out.w.state.new_tune = 1;
    out.w.state.stave = 2;
    open_tune(out.w);
    EXPECT_EQ(out.text(), musix == 0 ? "\\debutmorceau%\n" : "\\startpiece%\n");
    EXPECT_EQ(out.w.state.change_context, 0);
    EXPECT_EQ(out.w.state.change_signature, 0);
    EXPECT_EQ(out.w.state.bar_no, 0);
    EXPECT_EQ(out.w.state.new_tune, 0);
    EXPECT_EQ(out.w.state.stave, 0);
    EXPECT_EQ(out.w.state.in_tune, 1);
  }
}

TEST(NoteGroups, MacrosAndState) {
  TexOutput out(1);
  draw_header(out.w);
  open_music(out.w);
  EXPECT_EQ(out.w.state.in_notes, 1);
  next_stave(out.w);
  next_stave(out.w);
  EXPECT_EQ(out.w.state.stave, 2);
  close_open(out.w);
  EXPECT_EQ(out.w.state.stave, 0);
  EXPECT_EQ(out.w.state.in_notes, 1);
  close_music(out.w);
  EXPECT_EQ(out.w.state.in_notes, 0);
  open_grace(out.w);
  EXPECT_EQ(out.w.state.in_notes, 1);
  close_grace(out.w);
  EXPECT_EQ(out.w.state.in_notes, 0);
  // close_open leaves the flag as it finds it.
  close_open(out.w);
  EXPECT_EQ(out.w.state.in_notes, 0);
  EXPECT_EQ(out.text(),
            "\\tune{\\header%\n"
            "\\notes&&\\enotes\\notes\\enotes%\n\\grace\\egrace%\n\\enotes\\notes");
}

// Pieces written without a format: texts, characters and numbers of every
// integer type the writer meets, each as "%s", "%c" and "%d" would write it.
TEST(TexWriter, WritesPiecesAsTheirConversions) {
  TexOutput out(1);
  const char* word = "slur";
  int16_t level = -12;
  out.w.write("\\i", word, 'd', level, '{', std::string("c"), '}', 40000, "\n");
  out.w.print("\\i%s%c%d{%s}%d\n", word, 'd', level, "c", 40000);
  EXPECT_EQ(out.text(), "\\islurd-12{c}40000\n\\islurd-12{c}40000\n");
}

}  // namespace
