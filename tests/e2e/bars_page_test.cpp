// Bar numbers, endings and short lines on the printed page. Tunes are
// typeset with real TeX, with the macro file's trace on (\abctracetrue: one
// "abc-trace" line in the log for every bar line, bar number, note head of
// the top stave, piece of an ending's bracket and line's staves, with where
// it landed), and the page is read back with pdftotext. A number stands
// clear of every note under it, stem included; the numbers shown are those
// of the choice made; a pickup, at the start or before a later part, is not
// counted; an ending's bracket runs over every bar of the ending; a short
// line keeps the spacing of the lines before it and its staves end at its
// closing bar line. Skipped when TeX or pdftotext is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/page.h"

namespace {

// One trace line: its kind ("bar", "number", "head", "ending"), the line of
// music it is on, and its fields (positions in points, heights in
// internotes).
struct Trace {
  std::string kind;
  int line = 0;
  std::map<std::string, double> at;
};

std::vector<Trace> read_trace(const std::string& log) {
  std::vector<Trace> traces;
  std::istringstream in(log);
  std::string text;
  while (std::getline(in, text)) {
    if (text.rfind("abc-trace ", 0) != 0) continue;
    std::istringstream fields(text.substr(10));
    Trace t;
    std::string field;
    while (fields >> field) {
      size_t eq = field.find('=');
      if (eq == std::string::npos) {
        t.kind = field;
        continue;
      }
      std::string value = field.substr(eq + 1);
      if (value.size() > 2 && value.substr(value.size() - 2) == "pt")
        value.resize(value.size() - 2);
      if (field.substr(0, eq) == "line") {
        t.line = std::stoi(value);
      } else {
        t.at[field.substr(0, eq)] = std::stod(value);
      }
    }
    traces.push_back(t);
  }
  return traces;
}

struct Typeset {
  std::vector<Trace> trace;
  std::vector<PageWord> page;
  std::string log;
  std::string dir;
};

// Converts `abc` (with `options`), asks for `choice` of bar numbers (none
// given: the default) and the trace, and typesets it.
Typeset typeset(const std::string& abc, const std::string& choice,
                std::vector<std::string> options = {"-x", "-l"}) {
  Typeset result;
  result.dir = make_temp_dir("abcbars");
  options.push_back("tune.abc");
  RunResult r = run_morvalen(options, {{"tune.abc", abc}});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  std::string tex = r.files["music.tex"];
  const std::string input = "\\input header";
  size_t at = tex.find(input);
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return result;
  std::string ask = " \\abctracetrue";
  if (!choice.empty()) ask += "\\abcbarnumbers{" + choice + "}";
  tex.insert(at + input.size(), ask);
  result.page = typeset_tex(result.dir, tex, result.log);
  result.trace = read_trace(result.log);
  EXPECT_EQ(result.log.find("\n!"), std::string::npos) << "TeX reported an error";
  return result;
}

std::vector<Trace> of_kind(const std::vector<Trace>& trace, const std::string& kind) {
  std::vector<Trace> found;
  for (const Trace& t : trace) {
    if (t.kind == kind) found.push_back(t);
  }
  return found;
}

std::vector<int> numbers_shown(const std::vector<Trace>& trace) {
  std::vector<int> numbers;
  for (const Trace& t : of_kind(trace, "number"))
    numbers.push_back(int(t.at.at("value")));
  return numbers;
}

void clean(const Typeset& t) {
  std::error_code ignored;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(t.dir, ignored);
}

// High notes at the starts of lines and on both sides of bar lines, stems
// up and down, beams above and below, accidentals and texts above.
const char kHighReel[] =
    "X:1\n"
    "T:High Numbers\n"
    "M:C\n"
    "L:1/8\n"
    "K:D\n"
    "|:a'ga'f ^g'a'ba|\"^high\"d''c''ba gfed|a'g'f'e' d'c'b_b|g'e'c'a gec'a':|\n"
    "c''2 fa' g'2 eg'|f'd'ad' e'c'ae'|D2 FA c'2 d'2|B,DFA d'4|\n"
    "a'4 D4|=c''2 C2 E2 G2|]\n";

TEST(BarsPage, EveryNumberStandsClearOfTheNotesUnderIt) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  Typeset t = typeset(kHighReel, "1");
  ASSERT_FALSE(t.page.empty()) << "no PDF made; TeX files in " << t.dir;
  const std::vector<Trace> numbers = of_kind(t.trace, "number");
  const std::vector<Trace> heads = of_kind(t.trace, "head");
  ASSERT_FALSE(heads.empty()) << "no trace in the log";
  // Every bar but the first (full, so numbered 1 too) shows its number once.
  std::vector<int> expected;
  for (int bar = 1; bar <= 10; ++bar) expected.push_back(bar);
  EXPECT_EQ(numbers_shown(t.trace), expected);
  EXPECT_EQ(bar_numbers(t.page, "Numbers"), expected);

  // A head spans some 6.5pt right of its place; its stem reaches `stem`
  // internotes over its top. The number's baseline stands at least one
  // internote above everything under it.
  for (const Trace& n : numbers) {
    for (const Trace& h : heads) {
      if (h.line != n.line) continue;
      if (h.at.at("x") + 6.5 <= n.at.at("from") || h.at.at("x") >= n.at.at("to"))
        continue;
      EXPECT_GE(n.at.at("base"), h.at.at("top") + h.at.at("stem") + 1)
          << "number " << n.at.at("value") << " on line " << n.line
          << " stands on the head at " << h.at.at("x") << "pt";
    }
  }
  // And clear of the text above the notes.
  const auto high = std::find_if(t.page.begin(), t.page.end(),
                                 [](const PageWord& w) { return w.text == "high"; });
  ASSERT_NE(high, t.page.end());
  for (const PageWord& w : t.page) {
    if (w.text != "2") continue;
    bool apart =
        w.x1 <= high->x0 || w.x0 >= high->x1 || w.y1 <= high->y0 || w.y0 >= high->y1;
    EXPECT_TRUE(apart) << "bar number 2 touches the text above the notes";
  }
  clean(t);
}

TEST(BarsPage, TheChoiceOfBarsThatShowTheirNumber) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  // The reel's lines begin with bars 1, 5 and 9 (the converter's lines).
  struct Case {
    std::string choice;
    std::vector<int> numbers;
  };
  for (const Case& c :
       {Case{"", {5, 9}}, Case{"line", {5, 9}}, Case{"4", {4, 8}}, Case{"none", {}}}) {
    Typeset t = typeset(kHighReel, c.choice);
    EXPECT_EQ(bar_numbers(t.page, "Numbers"), c.numbers)
        << "choice \"" << c.choice << "\"";
    clean(t);
  }
}

// A pickup before the first bar and one before the second part, whose
// first part ends with the short bar that the pickup completes.
const char kPickups[] =
    "X:1\n"
    "T:Pickups\n"
    "M:6/8\n"
    "L:1/8\n"
    "K:D\n"
    "A|:d2f a2f|e2d cBA|d2f a2f|e2c d2:|\n"
    "|:A|d2f a2f|e2d cBA|d2f a2f|e2c d2:|\n";

TEST(BarsPage, PickupsAreNotCounted) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  Typeset every = typeset(kPickups, "1");
  // The pickup (no number), bars 1 to 4, then the pickup "A" (no number),
  // then bars 5 to 8.
  EXPECT_EQ(bar_numbers(every.page, "Pickups"),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Bar 5 is the first full bar of the second line, after the pickup.
  for (const Trace& n : of_kind(every.trace, "number")) {
    if (n.at.at("value") != 5) continue;
    EXPECT_EQ(n.line, 2);
    const auto first_head =
        std::find_if(every.trace.begin(), every.trace.end(),
                     [](const Trace& t) { return t.kind == "head" && t.line == 2; });
    ASSERT_NE(first_head, every.trace.end());
    EXPECT_GT(n.at.at("to"), first_head->at.at("x") + 6) << "5 stands over the pickup";
  }
  clean(every);
  // By default the second line shows 5, over the first full bar.
  Typeset lines = typeset(kPickups, "");
  EXPECT_EQ(bar_numbers(lines.page, "Pickups"), (std::vector<int>{5}));
  clean(lines);
}

// A first ending of two bars closed by its repeat, a second of two bars that
// a double bar ends; then endings that a line break cuts.
const char kEndings[] =
    "X:1\n"
    "T:Endings\n"
    "M:C\n"
    "L:1/4\n"
    "K:G\n"
    "|:GABc|dedB|[1 FGAB|cBAG:|[2 FGAd|g4||\n"
    "|:B2dB|c2ec|[1 GABc|\n"
    "dcBA:|[2 GABA|\n"
    "G4|]\n";

TEST(BarsPage, AnEndingsBracketSpansEveryBarOfIt) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  for (const char* options : {"-x -l", "-x"}) {
    std::vector<std::string> args = {"-x"};
    if (std::string(options) == "-x -l") args.push_back("-l");
    Typeset t = typeset(kEndings, "", args);
    // Each piece of bracket: its line and start, and how far it reaches.
    struct Piece {
      int line;
      double from, to;
      bool closed;
    };
    std::vector<Piece> pieces;
    for (const Trace& e : of_kind(t.trace, "ending")) {
      auto same = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) {
        return p.line == e.line && p.from == e.at.at("from");
      });
      if (same == pieces.end()) {
        pieces.push_back(
            {e.line, e.at.at("from"), e.at.at("to"), e.at.at("closed") == 1});
      } else {
        same->to = std::max(same->to, e.at.at("to"));
        same->closed = same->closed || e.at.at("closed") == 1;
      }
    }
    // The bar lines each piece spans, its end included.
    auto bars_under = [&](const Piece& p) {
      int bars = 0;
      for (const Trace& b : of_kind(t.trace, "bar")) {
        if (b.line == p.line && b.at.at("x") > p.from + 0.5 &&
            b.at.at("x") <= p.to + 0.01)
          ++bars;
      }
      return bars;
    };
    // Line 1: [1 over two bars, closed; [2 over two bars, open.
    // Line 2: [1 from its start to the line's end (one bar), open.
    // Line 3: [1 goes on over one bar, closed; [2 over one bar, open.
    // Line 4: [2 goes on over one bar to the final bar, open.
    struct Want {
      int line, bars;
      bool closed;
    };
    const std::vector<Want> want = {{1, 2, true}, {1, 2, false}, {2, 1, false},
                                    {3, 1, true}, {3, 1, false}, {4, 1, false}};
    ASSERT_EQ(pieces.size(), want.size()) << options;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(pieces[i].line, want[i].line) << options << " piece " << i;
      EXPECT_EQ(bars_under(pieces[i]), want[i].bars) << options << " piece " << i;
      EXPECT_EQ(pieces[i].closed, want[i].closed) << options << " piece " << i;
    }
    clean(t);
  }
}

// Two full lines of four bars of the same notes, and a short third line of
// one such bar.
const char kShortLines[] =
    "X:1\n"
    "T:Short Lines\n"
    "M:C\n"
    "L:1/8\n"
    "K:G\n"
    "GABc dBGB|GABc dBGB|GABc dBGB|GABc dBGB|\n"
    "GABc dBGB|GABc dBGB|GABc dBGB|GABc dBGB|\n"
    "GABc dBGB|]\n";

TEST(BarsPage, AShortLineKeepsTheSpacingAndItsStavesEndAtItsBarLine) {
  if (!have_page_tools())
    GTEST_SKIP() << "TeX with MusiXTeX, dvipdfmx or pdftotext missing";
  Typeset t = typeset(kShortLines, "");
  std::map<int, double> staff, last_bar, bar_width;
  std::map<int, std::vector<double>> bars;
  for (const Trace& s : of_kind(t.trace, "staff")) staff[s.line] = s.at.at("width");
  for (const Trace& b : of_kind(t.trace, "bar")) bars[b.line].push_back(b.at.at("x"));
  ASSERT_EQ(staff.size(), 3u);
  ASSERT_EQ(bars.size(), 3u);
  for (auto& [line, xs] : bars) {
    std::sort(xs.begin(), xs.end());
    last_bar[line] = xs.back();
    bar_width[line] = xs.size() > 1 ? xs.back() - xs[xs.size() - 2] : xs.back();
  }
  // Full lines: stretched over the whole width, their staves as wide.
  EXPECT_NEAR(staff[1], staff[2], 0.5);
  EXPECT_NEAR(bar_width[1], bar_width[2], 0.02 * bar_width[2]);
  // The short line's bar is as wide as theirs (the first bar of a line
  // also holds the room after the clef: compare the line's end).
  EXPECT_NEAR(last_bar[3], bar_width[2], 0.1 * bar_width[2]);
  // Its staves end at its closing bar line, as the full lines' end at
  // theirs: what the staves reach past the last bar line is the same.
  EXPECT_LT(staff[3], staff[2] * 2 / 3);
  EXPECT_NEAR(staff[3] - last_bar[3], staff[2] - last_bar[2], 1.0);
  clean(t);
}

}  // namespace
