// The PDF command's pure parts: the converter's output taken apart into
// tunes, TeX's log read for errors and pages, the command line, the
// front-matter file, and the book's index records matched to their tunes.
#include <gtest/gtest.h>

#include "pdf/book.h"
#include "pdf/options.h"
#include "pdf/tex_log.h"
#include "pdf/tex_source.h"
#include "pdf/typeset.h"

namespace {

// The shape of the converter's MusiXTeX output: a prologue ending where the
// music starts, a \message line of asterisks opening each tune, the end.
const char* const kConverted =
    "\\def\\abcmusix{Y}\n"
    "\\def\\abcopus{N}\n"
    "\\input header\n"
    "%\n"
    "\\startmuflex%\n"
    "\\vfill\n"
    "\\message{********** Lark at Dawn ****}%\n"
    "\\def\\Xtrue{Y}\\def\\Xstring{10}\n"
    "\\def\\Ttrue{Y}\\def\\Tstring{Lark at {\\it Dawn}}\n"
    "\\tune{\\header%\n"
    "}%\n"
    "\n"
    "\\message{********** Without Music ****}%\n"
    "\\message{A. Fiddler}%\n"
    "\\message{********** Second ****}%\n"
    "\\def\\Xtrue{Y}\\def\\Xstring{ 11}\n"
    "\\def\\Ttrue{Y}\\def\\Tstring{Second}\n"
    "\\tune{\\header%\n"
    "}%\n"
    "\\eject\n"
    "\\endmuflex%\n"
    "\\end%\n";

TEST(SplitTex, TunesWithTheirNumbersTitlesAndLines) {
  TexSource source = split_tex(kConverted);
  EXPECT_EQ(source.prologue,
            "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input header\n%\n\\startmuflex%\n");
  EXPECT_EQ(source.epilogue, "\\endmuflex%\n\\end%\n");
  ASSERT_EQ(source.tunes.size(), 2u);
  // A line of the user's TeX before the first tune goes with it; text
  // after a tune's end stays with that tune, and so do the messages of a
  // tune without music, which prints nothing.
  EXPECT_EQ(source.tunes[0].text.substr(0, 7), "\\vfill\n");
  EXPECT_EQ(source.tunes[0].number, "10");
  EXPECT_EQ(source.tunes[0].title, "Lark at {\\it Dawn}");
  EXPECT_EQ(source.tunes[0].lines, 9);
  // "X: 11" gives the number as the index gives it, without the blank.
  EXPECT_EQ(source.tunes[1].number, "11");
  EXPECT_EQ(source.tunes[1].lines, 6);
  // Nothing is lost: the parts put together are the text.
  std::string whole = source.prologue;
  for (const TexTune& tune : source.tunes) whole += tune.text;
  EXPECT_EQ(whole + source.epilogue, kConverted);
}

TEST(SplitTex, OutputWithoutTunes) {
  TexSource source =
      split_tex("\\input header\n\\startmuflex%\n\\vfill\n\\endmuflex%\n\\end%\n");
  EXPECT_TRUE(source.tunes.empty());
  EXPECT_EQ(source.prologue, "\\input header\n\\startmuflex%\n\\vfill\n");
  EXPECT_EQ(source.epilogue, "\\endmuflex%\n\\end%\n");
  // A line that starts the music after a tune began is that tune's.
  const char* late =
      "\\message{********** A ****}%\n\\startmuflex%\n\\tune{x}\n\\endmuflex%\n";
  TexSource odd = split_tex(late);
  ASSERT_EQ(odd.tunes.size(), 1u);
  EXPECT_EQ(odd.tunes[0].text,
            "\\message{********** A ****}%\n\\startmuflex%\n\\tune{x}\n");
  EXPECT_EQ(count_lines("a\nb"), 2);
  EXPECT_EQ(count_lines(""), 0);
}

TEST(TexLog, ErrorsWithTheLinesTheyWereMetAtAndThePages) {
  const char* log =
      "This is e-TeX\n"
      "! Missing $ inserted.\n"
      "<inserted text> \n"
      "                $\n"
      "l.40 \\Pa{A\\sharp\n"
      "                }\n"
      "! Undefined control sequence.\n"
      "<argument> Fiddler \\Hrrg\n"
      "l.112 ...\n"
      "! Emergency stop.\n"
      "<*> music.tex\n"
      "Output written on part1.dvi (12 pages, 3456 bytes).\n";
  TexLog read = read_tex_log(log);
  ASSERT_EQ(read.errors.size(), 3u);
  EXPECT_EQ(read.errors[0].message, "Missing $ inserted.");
  EXPECT_EQ(read.errors[0].line, 40);
  EXPECT_EQ(read.errors[0].context, "\\Pa{A\\sharp");
  EXPECT_EQ(read.errors[1].line, 112);
  // An error without an "l." line before the next error has no line.
  EXPECT_EQ(read.errors[2].line, 0);
  EXPECT_TRUE(read.finished);
  EXPECT_EQ(read.pages, 12);

  TexLog empty = read_tex_log("No pages of output.\n");
  EXPECT_TRUE(empty.finished);
  EXPECT_EQ(empty.pages, 0);
  EXPECT_FALSE(read_tex_log("! TeX capacity exceeded, sorry\n").finished);
}

TEST(PdfOptions, OwnOptionsConverterOptionsAndSelections) {
  PdfOptions options;
  std::string error = read_options(
      {"--book", "-t:^2", "-x", "-k", "--title", "Tunes", "-o", "b.pdf", "\\vfill",
       "--heading", "Reels", "reels.abc:1-3", "jigs", "\\eject", "--key-index"},
      options);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(options.book);
  EXPECT_TRUE(options.key_index);
  EXPECT_FALSE(options.strict);
  EXPECT_EQ(options.output, "b.pdf");
  EXPECT_EQ(options.front.title, "Tunes");
  // -x and -k are the command's own choice and not passed twice.
  EXPECT_EQ(options.converter_options, std::vector<std::string>{"-t:^2"});
  ASSERT_EQ(options.selections.size(), 2u);
  EXPECT_EQ(options.selections[0].file, "reels.abc");
  EXPECT_EQ(options.selections[0].heading, "Reels");
  EXPECT_EQ(options.selections[0].tex_lines, std::vector<std::string>{"\\vfill"});
  EXPECT_EQ(options.selections[1].file, "jigs");
  EXPECT_EQ(options.selections[1].heading, "");
  EXPECT_EQ(options.selections[1].tex_after, std::vector<std::string>{"\\eject"});

  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"-o"}, "no value after -o"},
      {{"-i", "a.abc"}, "option -i writes an index, not music: use morvalen -i"},
      {{"--bok", "a.abc"}, "unknown option --bok"},
      {{"-j", "0", "a.abc"}, "-j takes a number from 1 to 64"},
      {{"--bar-numbers"}, "no value after --bar-numbers"},
      {{"--bar-numbers", "0", "a.abc"},
       "--bar-numbers takes line, none or a number of bars from 1 to 9999"},
      {{"--bar-numbers", "every", "a.abc"},
       "--bar-numbers takes line, none or a number of bars from 1 to 9999"},
      {{"--bar-numbers", "12345", "a.abc"},
       "--bar-numbers takes line, none or a number of bars from 1 to 9999"},
  };
  for (const Case& c : cases) {
    PdfOptions bad;
    EXPECT_EQ(read_options(c.args, bad), c.error) << c.args[0];
  }
  // The choice of bars numbered, as the macro file takes it.
  for (auto [given, taken] : {std::pair{"line", "line"}, std::pair{"none", "none"},
                              std::pair{"4", "4"}, std::pair{"0016", "16"}}) {
    PdfOptions numbered;
    EXPECT_EQ(read_options({"--bar-numbers", given, "a.abc"}, numbered), "");
    EXPECT_EQ(numbered.bar_numbers, taken) << given;
  }
}

TEST(FrontMatter, KeywordsHeadingsAndMistakes) {
  FrontMatter front;
  EXPECT_EQ(read_front_matter("# my book\n"
                              "title: Tunes of the Valley\n"
                              "\n"
                              "subtitle:  for fiddle \n"
                              "compiler: A. Fiddler\n"
                              "date: 2026\n"
                              "heading reels.abc: Reels: fast ones\n",
                              front),
            "");
  EXPECT_EQ(front.title, "Tunes of the Valley");
  EXPECT_EQ(front.subtitle, "for fiddle");
  EXPECT_EQ(front.compiler, "A. Fiddler");
  EXPECT_EQ(front.date, "2026");
  EXPECT_EQ(front.headings.at("reels.abc"), "Reels: fast ones");

  EXPECT_EQ(read_front_matter("title: A\nauthor: B\n", front),
            "line 2: unknown keyword \"author\"");
  EXPECT_EQ(read_front_matter("\ntitle A\n", front),
            "line 2: no colon after its keyword");
}

TEST(BookIndex, RecordsMatchTheirTunesByNumberAndJointNumber) {
  // Tune 5 has two titles (joint number .1), tune 6 is missing from the
  // TeX output, tune 7 follows; the book's layout has eight lines a record:
  // title, number, joint number, key, rhythm, meter, length, opening bars.
  const char* index =
      "Kesh Market, The\n5\n.1\nG\njig\n6/8\n1/8\nGFG BAG|\n"
      "Market at Kesh\n5\n.1\nG\njig\n6/8\n1/8\nGFG BAG|\n"
      "Left Out\n6\n\nD\nreel\nC|\n1/8\nDEFG|\n"
      "Last One\n7\n\nA\n\n3/4\n1/4\nA2 B|\n";
  std::vector<IndexRecord> records = read_index(index);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].title, "Kesh Market, The");
  EXPECT_EQ(records[0].joint, ".1");
  EXPECT_EQ(records[3].rhythm, "");
  EXPECT_EQ(records[3].meter, "3/4");
  EXPECT_EQ(records[3].opening, "A2 B|");
  EXPECT_EQ(records[3].text, "Last One\n7\n\nA\n\n3/4\n1/4\nA2 B|\n");
  std::vector<int> ids =
      match_records(records, {{"5", "The Kesh Market", 20}, {"7", "Last One", 21}});
  EXPECT_EQ(ids, (std::vector<int>{20, 20, -1, 21}));

  // The opening bars as tunes of their own, for the page of incipits.
  EXPECT_EQ(incipits_abc({&records[3], &records[0]}),
            "X:1\nT:Last One\nM:3/4\nL:1/4\nK:A\nA2 B|\n\n"
            "X:2\nT:Kesh Market, The\nM:6/8\nL:1/8\nK:G\nGFG BAG|\n\n");
}

// The index and the TeX output may each hold tunes the other lacks; where
// numbers repeat (every tune numbered 1), the titles tell the tunes apart.
TEST(BookIndex, AlignmentOfTheIndexWithTheTypesetTunes) {
  auto record = [](const char* title, const char* number) {
    IndexRecord r;
    r.title = title;
    r.number = number;
    return r;
  };
  struct Case {
    const char* what;
    std::vector<IndexRecord> records;
    std::vector<TypesetTune> tunes;
    std::vector<int> ids;
  } cases[] = {
      {"a typeset tune the index lacks",
       {record("One", "1"), record("Three", "3")},
       {{"1", "One", 0}, {"2", "Two", 1}, {"3", "Three", 2}},
       {0, 2}},
      {"tunes numbered alike, one of them not typeset",
       {record("Aa", "1"), record("Bb", "1"), record("Cc", "1"), record("Dd", "1")},
       {{"1", "Aa", 0}, {"1", "Cc", 1}, {"1", "Dd", 2}},
       {0, -1, 1, 2}},
      {"an article put last and an area added in the index",
       {record("Rose, The (Donegal)", "4")},
       {{"4", "The {\\it Rose}", 7}},
       {7}},
      {"titles too different to compare, the numbers agree",
       {record("Caf\xC3\xA9 Polska", "8")},
       {{"8", "Caf\\'e Polska", 3}},
       {3}},
      {"nothing typeset", {record("One", "1")}, {}, {-1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(match_records(c.records, c.tunes), c.ids) << c.what;
  }
  EXPECT_TRUE(title_fits("The Kesh Market", "Kesh Market, The"));
  EXPECT_FALSE(title_fits("Kesh Market", "Lark at Dawn"));
}

TEST(BookTex, SpecialCharactersPrintAsThemselves) {
  EXPECT_EQ(tex_escape("Rock & Roll #2 100% a_b {x} ~ ^ $ \\"),
            "Rock \\& Roll \\#2 100\\% a\\_b $\\{$x$\\}$ \\~{} \\^{} \\$ $\\backslash$");
  std::string tex = index_tex("By key", {{"A", 3, "D"}, {"B", 1, "D"}, {"C", 2, "G"}});
  EXPECT_EQ(tex,
            "\\abcindex{By key}\n"
            "\\abcindexgroup{D}\n\\abcindexentry{A}{3}\n\\abcindexentry{B}{1}\n"
            "\\abcindexgroup{G}\n\\abcindexentry{C}{2}\n"
            "\\abcindexend\n");
}

}  // namespace
