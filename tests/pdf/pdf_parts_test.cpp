// The PDF command's pure parts: the converter's manifest read, its output
// taken apart into tunes by it, TeX's log read for errors and pages, the
// command line, the front-matter file, and the book's index records given
// their tunes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pdf/book.h"
#include "pdf/manifest.h"
#include "pdf/options.h"
#include "pdf/tex_log.h"
#include "pdf/tex_source.h"
#include "pdf/typeset.h"

namespace {

// A manifest's line of eleven fields and the titles, the tabs written as
// "|" to be read.
std::string line(std::string fields) {
  for (char& c : fields) c = c == '|' ? '\t' : c;
  return fields + "\n";
}

TEST(ManifestReader, FieldsAndEscapes) {
  std::vector<ManifestTune> tunes;
  ASSERT_EQ(
      read_manifest(line("converted|reels.abc|10|4|24|D|4/4|1/8|reel|The Lark||"
                         "Lark, The|Dawn\\tand \\\\ Dusk|\\x1b\\r\\n\xC3\xA9") +
                        line("error|reels.abc|11|||||||Fiddler|error in line 3|Fiddler") +
                        line("no-music|stdin|1 2|7|7|C|C|||||") +
                        line("error|reels.abc|12||||||||"),
                    tunes),
      "");
  ASSERT_EQ(tunes.size(), 4u);
  const ManifestTune& lark = tunes[0];
  EXPECT_TRUE(lark.converted());
  EXPECT_EQ(lark.file, "reels.abc");
  EXPECT_EQ(lark.number, "10");
  EXPECT_EQ(lark.first, 4);
  EXPECT_EQ(lark.last, 24);
  EXPECT_EQ(lark.key + " " + lark.meter + " " + lark.length + " " + lark.rhythm,
            "D 4/4 1/8 reel");
  EXPECT_EQ(lark.heading, "The Lark");
  EXPECT_EQ(lark.why, "");
  EXPECT_EQ(lark.titles, (std::vector<std::string>{"Lark, The", "Dawn\tand \\ Dusk",
                                                   "\x1b\r\n\xC3\xA9"}));
  EXPECT_EQ(tunes[1].outcome, ManifestTune::Outcome::kError);
  EXPECT_FALSE(tunes[1].has_lines());
  EXPECT_EQ(tunes[1].why, "error in line 3");
  EXPECT_EQ(tunes[2].outcome, ManifestTune::Outcome::kNoMusic);
  EXPECT_EQ(tunes[2].number, "1 2");
  EXPECT_EQ(tunes[2].titles, std::vector<std::string>{""});  // one title, empty
  EXPECT_TRUE(tunes[3].titles.empty());                      // left out before its title

  EXPECT_EQ(read_manifest("", tunes), "");
  EXPECT_TRUE(tunes.empty());
}

TEST(ManifestReader, MalformedLinesAreNamed) {
  const std::string good = line("converted|a.abc|1|1|2|D|C|||A||A");
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {good + line("converted|a.abc|2"), "line 2: 11 fields or more expected, not 3"},
      {line("done|a.abc|1|1|2|D|C|||A||A"), "line 1: unknown outcome \"done\""},
      {line("converted|a.abc|1|x|2|D|C|||A||A"),
       "line 1: a line number is not a number from 1"},
      {line("converted|a.abc|1|0|2|D|C|||A||A"),
       "line 1: a line number is not a number from 1"},
      {line("converted|a.abc|1|-1|2|D|C|||A||A"),
       "line 1: a line number is not a number from 1"},
      {line("converted|a.abc|1|99999999999|2|D|C|||A||A"),
       "line 1: a line number is not a number from 1"},
      {line("converted|a.abc|1|3|2|D|C|||A||A"),
       "line 1: the first and the last line are no range"},
      {line("converted|a.abc|1|3||D|C|||A||A"),
       "line 1: the first and the last line are no range"},
      {line("converted|a.abc|1|1|2|D|C|||A||A\\q"), "line 1: unknown escape \\q"},
      {line("converted|a.abc|1|1|2|D|C|||A||A\\"), "line 1: a backslash ends a field"},
      {line("converted|a.abc|1|1|2|D|C||||A\\x4|A"),
       "line 1: \\x without two hexadecimal digits"},
      {line("converted|a.abc|1|1|2|D|C||||A\\x4F|A"),
       "line 1: \\x without two hexadecimal digits"},
      {good + "converted\ta.abc", "line 2: not ended by a line feed"},
  };
  for (const auto& c : cases) {
    std::vector<ManifestTune> tunes;
    EXPECT_EQ(read_manifest(c.text, tunes), c.problem) << c.text;
    // The lines before the one refused are read.
    EXPECT_EQ(tunes.size(), c.text.starts_with(good) ? 1u : 0u) << c.text;
  }
}

// The shape of the converter's MusiXTeX output: a prologue ending where the
// music starts, each tune's lines, the end.
const char* const kConverted =
    "\\def\\abcmusix{Y}\n"                         // 1
    "\\def\\abcopus{N}\n"                          // 2
    "\\input header\n"                             // 3
    "%\n"                                          // 4
    "\\startmuflex%\n"                             // 5
    "\\vfill\n"                                    // 6: the user's TeX
    "\\message{********** Lark at Dawn ****}%\n"   // 7: tune 10
    "\\def\\Xtrue{Y}\\def\\Xstring{10}\n"          // 8
    "\\tune{\\header%\n"                           // 9
    "}%\n"                                         // 10
    "\n"                                           // 11
    "\\message{********** Without Music ****}%\n"  // 12: tune 9, no music
    "\\message{A. Fiddler}%\n"                     // 13
    "\\message{********** Second ****}%\n"         // 14: tune 11
    "\\tune{\\header%\n"                           // 15
    "}%\n"                                         // 16
    "\\eject\n"                                    // 17: the user's TeX
    "\\endmuflex%\n"                               // 18
    "\\end%\n";                                    // 19

// The manifest of kConverted, and a tune left out for an error.
const std::string kManifest =
    line("converted|t.abc|10|7|11|D|C|||Lark at {\\\\it Dawn}||Lark at Dawn") +
    line("no-music|t.abc|9|12|13|D|C|||Without Music||Without Music") +
    line("error|t.abc|12|||D|C|||Broken|error in line 30|Broken") +
    line("converted|t.abc|11|14|16|D|C|||Second||Second");

TEST(SplitTex, TunesByTheManifestsLines) {
  std::vector<ManifestTune> manifest;
  ASSERT_EQ(read_manifest(kManifest, manifest), "");
  TexSource source;
  ASSERT_EQ(split_tex(kConverted, manifest, source), "");
  EXPECT_EQ(source.prologue,
            "\\def\\abcmusix{Y}\n\\def\\abcopus{N}\n\\input header\n%\n\\startmuflex%\n");
  EXPECT_EQ(source.epilogue, "\\endmuflex%\n\\end%\n");
  ASSERT_EQ(source.tunes.size(), 2u);
  // A line of the user's TeX before the first tune goes with it; the lines
  // after a tune's last (the messages of a tune without music, the user's
  // TeX) stay with it.
  EXPECT_EQ(source.tunes[0].text.substr(0, 7), "\\vfill\n");
  EXPECT_EQ(source.tunes[0].number, "10");
  EXPECT_EQ(source.tunes[0].title, "Lark at {\\it Dawn}");
  EXPECT_EQ(source.tunes[0].lines, 8);  // lines 6 to 13
  EXPECT_EQ(source.tunes[0].entry, 0u);
  EXPECT_EQ(source.tunes[1].number, "11");
  EXPECT_EQ(source.tunes[1].lines, 4);  // lines 14 to 17
  EXPECT_EQ(source.tunes[1].entry, 3u);
  // Nothing is lost: the parts put together are the text.
  std::string whole = source.prologue;
  for (const TexTune& tune : source.tunes) whole += tune.text;
  EXPECT_EQ(whole + source.epilogue, kConverted);
  EXPECT_EQ(count_lines("a\nb"), 2);
  EXPECT_EQ(count_lines(""), 0);
}

TEST(SplitTex, OutputWithoutTunesAndLinesThatDoNotFit) {
  const char* empty = "\\input header\n\\startmuflex%\n\\vfill\n\\endmuflex%\n\\end%\n";
  TexSource source;
  ASSERT_EQ(split_tex(empty, {}, source), "");
  EXPECT_TRUE(source.tunes.empty());
  EXPECT_EQ(source.prologue, "\\input header\n\\startmuflex%\n\\vfill\n");
  EXPECT_EQ(source.epilogue, "\\endmuflex%\n\\end%\n");

  // Lines in the prologue or the epilogue, past the text, or over the tune
  // before's.
  auto tune = [](const char* number, const char* first, const char* last) {
    return line(std::string("converted|t.abc|") + number + "|" + first + "|" + last +
                "|D|C|||A||A");
  };
  for (const std::string& text :
       {tune("10", "5", "11"), tune("10", "7", "18"), tune("10", "7", "40"),
        tune("10", "7", "11") + tune("11", "11", "16")}) {
    std::vector<ManifestTune> manifest;
    ASSERT_EQ(read_manifest(text, manifest), "") << text;
    EXPECT_EQ(
        split_tex(kConverted, manifest, source).find("the manifest's lines of tune 1"),
        0u)
        << text;
    EXPECT_TRUE(source.tunes.empty()) << text;
  }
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
      {{"-j", "2x", "a.abc"}, "-j takes a number from 1 to 64"},
      {{"a.abc", ""}, "an empty selection names no file"},
      {{":1-3"}, "the selection \":1-3\" names no file"},
      {{"--", ""}, "the selection \"\" names no file"},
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
  // After "--" every argument is a selection, one that begins with '-'
  // or a backslash too.
  PdfOptions ended;
  EXPECT_EQ(read_options({"--strict", "--", "-lead.abc", "--book"}, ended), "");
  EXPECT_TRUE(ended.strict);
  EXPECT_FALSE(ended.book);
  ASSERT_EQ(ended.selections.size(), 2u);
  EXPECT_EQ(ended.selections[0].file, "-lead.abc");
  EXPECT_EQ(ended.selections[1].file, "--book");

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

// Tune 5 has two titles (joint number .1), tune 6 one and tune 7 one; the
// book's layout has eight lines a record: title, number, joint number,
// key, rhythm, meter, length, opening bars.
const char* const kIndex =
    "Kesh Market, The\n5\n.1\nG\njig\n6/8\n1/8\nGFG BAG|\n"
    "Market at Kesh\n5\n.1\nG\njig\n6/8\n1/8\nGFG BAG|\n"
    "Left Out\n6\n\nD\nreel\nC|\n1/8\nDEFG|\n"
    "Last One\n7\n\nA\n\n3/4\n1/4\nA2 B|\n";

TEST(BookIndex, RecordsOfTheBooksLayout) {
  std::vector<IndexRecord> records = read_index(kIndex);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].title, "Kesh Market, The");
  EXPECT_EQ(records[0].joint, ".1");
  EXPECT_EQ(records[3].rhythm, "");
  EXPECT_EQ(records[3].meter, "3/4");
  EXPECT_EQ(records[3].opening, "A2 B|");
  EXPECT_EQ(records[3].text, "Last One\n7\n\nA\n\n3/4\n1/4\nA2 B|\n");
  // The layout is the book's own format's.
  EXPECT_EQ(std::count(kBookFormat, kBookFormat + std::strlen(kBookFormat), '\n'),
            kRecordLines);

  // The opening bars as tunes of their own, for the page of incipits.
  EXPECT_EQ(incipits_abc({&records[3], &records[0]}),
            "X:1\nT:Last One\nM:3/4\nL:1/4\nK:A\nA2 B|\n\n"
            "X:2\nT:Kesh Market, The\nM:6/8\nL:1/8\nK:G\nGFG BAG|\n\n");
}

// Each index record gets the tune whose lines of the index hold it; the
// index run's tune is the TeX run's at the same place in the list.
TEST(BookIndex, RecordsGetTheirTunesByTheManifests) {
  std::vector<ManifestTune> index, tex, transposed_tex;
  ASSERT_EQ(read_manifest(line("converted|t.abc|5|1|16|G|6/8||jig|x||a|b") +
                              line("converted|t.abc|6|17|24|D|C||reel|x||c") +
                              line("converted|t.abc|7|25|32|A|3/4|1/4||x||d"),
                          index),
            "");
  // Tune 6 did not get through TeX, or was left out for an error.
  ASSERT_EQ(read_manifest(line("converted|t.abc|5|4|20|G|6/8||jig|x||a|b") +
                              line("converted|t.abc|6|21|30|D|C||reel|x||c") +
                              line("converted|t.abc|7|31|40|A|3/4|1/4||x||d"),
                          tex),
            "");
  ASSERT_EQ(read_manifest(line("converted|t.abc|5|4|20|G|6/8||jig|x||a|b") +
                              line("error|t.abc|8|||A|C|||x|error|e") +
                              line("converted|t.abc|6|21|30|D|C||reel|x||c") +
                              line("converted|t.abc|7|31|40|A|3/4|1/4||x||d"),
                          transposed_tex),
            "");
  auto ids_of = [](const std::vector<TuneRecord>& records) {
    std::vector<std::pair<int, bool>> ids;
    for (const TuneRecord& r : records) ids.emplace_back(r.id, r.first_title);
    return ids;
  };
  std::vector<TuneRecord> records = tune_records(kIndex, index, tex, {20, -1, 21}, false);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].record.title, "Market at Kesh");
  EXPECT_EQ(ids_of(records), (std::vector<std::pair<int, bool>>{
                                 {20, true}, {20, false}, {-1, true}, {21, true}}));
  // An index made from the transposed copy lacks the tune left out for an
  // error; without knowing so, the numbers disagree and no tune is given.
  EXPECT_EQ(ids_of(tune_records(kIndex, index, transposed_tex, {20, -1, 22, 21}, true)),
            (std::vector<std::pair<int, bool>>{
                {20, true}, {20, false}, {22, true}, {21, true}}));
  EXPECT_EQ(ids_of(tune_records(kIndex, index, transposed_tex, {20, -1, 22, 21}, false)),
            (std::vector<std::pair<int, bool>>{
                {20, true}, {20, false}, {-1, true}, {-1, true}}));
  // A tune left out of the index has no records there.
  index[0].outcome = ManifestTune::Outcome::kError;
  index[0].first = index[0].last = 0;
  EXPECT_EQ(ids_of(tune_records(kIndex, index, tex, {20, -1, 21}, false)),
            (std::vector<std::pair<int, bool>>{{-1, true}, {21, true}}));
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
