// An index written by the converter for a file of several tunes, compared
// byte for byte, and then sorted by title with the sorter.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

// Reference number, the J field and the title; file name, meter, default
// length and key; the pickup and the first two full bars.
const char kFormat[] = "X>3J<3 T:30\nF<6M<5L<6K:4\n|02:60\n";

const char kTunes[] =
    "% a file of five tunes\n"
    "X:1\nT:Reel, The\nT:Other Reel, The\nM:4/4\nL:1/8\nK:G\n"
    "G|A2B2 c2d2|e4 f4|g8|\n\n"
    "X:2\nT:Jig of Slurs\nA:Clare\nM:6/8\nL:1/8\nK:D\n"
    "ABc def|gfe d3|]\n\n"
    "X:3\nT:Air\nM:2/4\nK:Am\n"
    "A4B4|c8|\n\n"
    "X:3\nT:Hornpipe, The\nT:Bonny Hornpipe\nK:C\n"
    "cdef gabc|c'8|\n\n"
    "X:3\nT:March\nT:Quick March\nK:F\n"
    "FGAB c4|F8|\n";

// One record per title: all records of a tune alike but for the title; the
// J field numbers the tunes of more than one title within a reference
// number; a tune without L: gets the length its meter gives.
const char kIndex[] =
    "  1.1  Reel, The\ntunes 4/4  1/8   G\nG|A2B2 c2d2|e4 f4|\n"
    "  1.1  Other Reel, The\ntunes 4/4  1/8   G\nG|A2B2 c2d2|e4 f4|\n"
    "  2    Jig of Slurs (Clare)\ntunes 6/8  1/8   D\nABc def|gfe d3|]\n"
    "  3    Air\ntunes 2/4  1/16  Am\nA4B4|c8|\n"
    "  3.1  Hornpipe, The\ntunes C    1/8   C\ncdef gabc|c'8|\n"
    "  3.1  Bonny Hornpipe\ntunes C    1/8   C\ncdef gabc|c'8|\n"
    "  3.2  March\ntunes C    1/8   F\nFGAB c4|F8|\n"
    "  3.2  Quick March\ntunes C    1/8   F\nFGAB c4|F8|\n";

// The same records in title order, case and punctuation ignored.
const char kSorted[] =
    "  3    Air\ntunes 2/4  1/16  Am\nA4B4|c8|\n"
    "  3.1  Bonny Hornpipe\ntunes C    1/8   C\ncdef gabc|c'8|\n"
    "  3.1  Hornpipe, The\ntunes C    1/8   C\ncdef gabc|c'8|\n"
    "  2    Jig of Slurs (Clare)\ntunes 6/8  1/8   D\nABc def|gfe d3|]\n"
    "  3.2  March\ntunes C    1/8   F\nFGAB c4|F8|\n"
    "  1.1  Other Reel, The\ntunes 4/4  1/8   G\nG|A2B2 c2d2|e4 f4|\n"
    "  3.2  Quick March\ntunes C    1/8   F\nFGAB c4|F8|\n"
    "  1.1  Reel, The\ntunes 4/4  1/8   G\nG|A2B2 c2d2|e4 f4|\n";

}  // namespace

TEST(Index, RecordsOfSeveralTunesByteForByte) {
  RunResult r = run_morvalen({"-i", "tunes.abc"}, {{"tunes.abc", kTunes}, {"index.fmt", kFormat}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "\nselection: tunes.abc\n"
            " processing \"tunes   1 The Reel\"\n"
            " processing \"tunes   2 Jig of Slurs\"\n"
            " processing \"tunes   3 Air\"\n"
            " processing \"tunes   3 The Hornpipe\"\n"
            " processing \"tunes   3 March\"\n"
            "end of file \"tunes.abc\"\n\n");
  EXPECT_EQ(r.files["index"], kIndex);
  EXPECT_EQ(r.files["morvalen.log"],
            "tunes                   8    5\nTotal                   8    5\n");
  EXPECT_EQ(r.files.count("music.tex"), 0u);
}

TEST(Index, ConvertThenSortByTitle) {
  RunResult r = run_morvalen({"-i", "tunes.abc"}, {{"tunes.abc", kTunes}, {"index.fmt", kFormat}});
  ASSERT_EQ(r.status, 0) << r.err;
  RunResult sorted = run_program(TESSALY_PATH, {},
                                 {{"index", r.files["index"]}, {"index.fmt", kFormat}});
  EXPECT_EQ(sorted.status, 0) << sorted.err;
  EXPECT_EQ(sorted.err, "");
  EXPECT_EQ(sorted.files["index"], kSorted);
  // Sorting by reference number keeps the order of records with equal
  // numbers.
  RunResult by_number = run_program(TESSALY_PATH, {"-p", "X"},
                                    {{"index", sorted.files["index"]}, {"index.fmt", kFormat}});
  EXPECT_EQ(by_number.status, 0) << by_number.err;
  EXPECT_EQ(by_number.files["index"],
            "  1.1  Other Reel, The\ntunes 4/4  1/8   G\nG|A2B2 c2d2|e4 f4|\n"
            "  1.1  Reel, The\ntunes 4/4  1/8   G\nG|A2B2 c2d2|e4 f4|\n"
            "  2    Jig of Slurs (Clare)\ntunes 6/8  1/8   D\nABc def|gfe d3|]\n"
            "  3    Air\ntunes 2/4  1/16  Am\nA4B4|c8|\n"
            "  3.1  Bonny Hornpipe\ntunes C    1/8   C\ncdef gabc|c'8|\n"
            "  3.1  Hornpipe, The\ntunes C    1/8   C\ncdef gabc|c'8|\n"
            "  3.2  March\ntunes C    1/8   F\nFGAB c4|F8|\n"
            "  3.2  Quick March\ntunes C    1/8   F\nFGAB c4|F8|\n");
}
