// Whole runs of tunes whose constructs once went wrong: chords cut by beam
// ends, dots inside chords, guitar chords and unison chords in tuplets,
// rests at line and piece ends, blanks in header fields, CR LF files, state
// carried from tune to tune, output files that cannot be created. Each tune
// is converted under MusicTeX, MusiXTeX and into an index, and what it
// writes is compared in full.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace {

// Everything from the tune's header macro on; the lines before it (preamble,
// banner, header texts) are the same for every tune of these tests.
std::string from_tune(const std::string& tex) {
  size_t at = tex.find("\\tune{\\header%\n");
  return at == std::string::npos ? "(no tune in: " + tex + ")" : tex.substr(at);
}

std::string head(const std::string& meter) {
  size_t slash = meter.find('/');
  return "\\tune{\\header%\n\\generalsignature{0}%\n\\generalmeter{\\meterfrac{" +
         meter.substr(0, slash) + "}{" + meter.substr(slash + 1) + "}}%\n";
}

// The tune from its header macro on under MusicTeX (`body` from the start of
// the piece to the end of the tune) and under MusiXTeX.
std::string musictex(const char* meter, const std::string& body) {
  return head(meter) + "\\normal\\elemskip=8.5pt%\n\\debutmorceau%\n" + body +
         "}%\n\n\\end%\n";
}
std::string musixtex(const char* meter, const std::string& body) {
  return head(meter) + "\\startpiece%\n" + body + "}%\n\n\\endmuflex%\n\\end%\n";
}

// An index format of two lines: number and title, then the pickup and the
// first two full bars.
const char kFormat[] = "X>4 T<8\n|02:80\n";

// The files a run wrote, without the inputs it was given.
Files outputs(const RunResult& r) {
  Files out;
  for (const char* name : {"music.tex", "index", "morvalen.log"}) {
    auto it = r.files.find(name);
    if (it != r.files.end()) out[name] = it->second;
  }
  return out;
}

std::string tune(const char* meter, const char* body) {
  return std::string("X:1\nT:a\nM:") + meter + "\nL:1/8\nK:C\n" + body + "\n";
}

struct Case {
  const char* what;
  const char* meter;
  const char* body;
  const char* musictex;  // from the start of the piece to the end of the tune
  const char* musixtex;
  const char* bars;  // the bars text of the index record
};

void expect_case(const Case& c) {
  Files files = {{"t.abc", tune(c.meter, c.body)}, {"index.fmt", kFormat}};
  RunResult r = run_morvalen({"t.abc"}, files);
  EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
  EXPECT_EQ(from_tune(r.files["music.tex"]), musictex(c.meter, c.musictex)) << c.what;
  r = run_morvalen({"-x", "t.abc"}, files);
  EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
  EXPECT_EQ(from_tune(r.files["music.tex"]), musixtex(c.meter, c.musixtex)) << c.what;
  r = run_morvalen({"-i", "t.abc"}, files);
  EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
  EXPECT_EQ(r.files["index"], std::string("   1 a       \n") + c.bars + "\n") << c.what;
}

}  // namespace

TEST(Regressions, ChordsInsideBeamsAndTuplets) {
  const Case cases[] = {
      {"a beam end after the chord's first note does not cut the chord", "4/4",
       "(3cA[Bd] B4|",
       "\\notes\\Ibl0ji2\\qb0j\\zcharnote{M}{\\sevenrm 3}\\qb0h\\tbl0\\zq{k}\\qb0i%\n"
       "\\hl i\\enotes%\n\\barre% no 1\n\\hfil\\zsuspmorceau%\n",
       "\\notes\\Ibl0ji2\\isluru0{j}\\qb0j\\zcharnote{M}{\\sevenrm 3}\\qb0h"
       "\\tslur0{i}\\tbl0\\zq{k}\\qb0i%\n"
       "\\hl i\\enotes%\n\\stoppiece% bar no 1\n",
       "(3cAB B4|"},
      {"a dotted chord ending the beam adds no space", "4/4", "A[C3/E3/]|",
       "\\notes\\Ibu0hc1\\qh0h\\pt c\\pt e\\tbu0\\zq{e}\\qh0c\\qsk%\n"
       "\\enotes%\n\\barre% no 1\n\\hfil\\zsuspmorceau%\n",
       "\\notes\\Ibu0hc1\\qb0h\\pt c\\pt e\\tbu0\\zq{e}\\qb0c%\n"
       "\\enotes%\n\\stoppiece% bar no 1\n",
       "AC3/|"},
      {"a guitar chord after the tuplet sign is no tuplet note", "3/4", "(3\"G\"abc|",
       "\\notes\\Ibl0oj2\\zcharnote L{\\gfont G}\\qb0o\\zcharnote{b}{\\sevenrm 3}\\qb0p"
       "\\tbl0\\qb0j%\n\\enotes%\n\\barre% no 1\n\\hfil\\zsuspmorceau%\n",
       "\\notes\\Ibl0oj2\\zcharnote L{\\gfont G}\\isluru0{o}\\qb0o"
       "\\zcharnote{b}{\\sevenrm 3}\\qb0p\\tslur0{j}\\tbl0\\qb0j%\n"
       "\\enotes%\n\\stoppiece% bar no 1\n",
       "(3abc|"},
      {"a unison chord counts once in a tuplet", "3/4", "A6|(3[cc]AB A4|",
       "\\notes\\pt h\\hu h\\qsk\\enotes%\n\\barre% no 1\n"
       "\\notes\\zcu j\\cl j\\Ibu0hi1\\zcharnote{p}{\\kern 1\\Internote\\sevenrm 3}"
       "\\qh0h\\tbu0\\qh0i%\n\\hu h\\enotes%\n\\barre% no 2\n\\hfil\\zsuspmorceau%\n",
       "\\notes\\pt h\\hu h\\enotes%\n\\bar% no 1\n"
       "\\notes\\isluru0{j}\\zcu j\\cl j\\Ibu0hi1"
       "\\zcharnote{p}{\\kern 1\\Internote\\sevenrm 3}\\qb0h\\tslur0{i}\\tbu0\\qb0i%\n"
       "\\hu h\\enotes%\n\\stoppiece% bar no 2\n",
       "A6|(3cAB A4|"},
      {"the dot of the chord's first note spaces the next note", "4/4", "[A3/c]B/ z|",
       "\\notes\\Ibu0hi2\\pt h\\zq{j}\\qh0h\\qsk\\tbbu0\\tbu0\\qh0i%\n"
       "\\ds\\enotes%\n\\barre% no 1\n\\hfil\\zsuspmorceau%\n",
       "\\notes\\Ibu0hi2\\pt h\\zq{j}\\qb0h\\tbbu0\\tbu0\\qb0i%\n"
       "\\er\\enotes%\n\\stoppiece% bar no 1\n",
       "A3/B/ z|"},
      {"a dotted later chord note adds no space", "4/4", "[Ac3/]B/ z|",
       "\\notes\\Ibu0hi1\\pt j\\zq{j}\\qh0h\\tbbu0\\tbu0\\qh0i%\n"
       "\\ds\\enotes%\n\\barre% no 1\n\\hfil\\zsuspmorceau%\n",
       "\\notes\\Ibu0hi1\\pt j\\zq{j}\\qb0h\\tbbu0\\tbu0\\qb0i%\n"
       "\\er\\enotes%\n\\stoppiece% bar no 1\n",
       "AB/ z|"},
      {"rests end the score line and the piece", "2/4", "A2 z2\nB2 z2",
       "\\notes\\qu h\\qp\\enotes%\n\\hfil\\zalaligne%\n"
       "\\notes\\qu i\\qp\\enotes%\n\\hfil\\zsuspmorceau%\n",
       "\\notes\\qu h\\qr\\enotes%\n\\zalaligne%\n"
       "\\notes\\qu i\\qr\\enotes%\n\\zstoppiece%\n",
       "A2 z2"},
      // The same constructs without what used to go wrong.
      {"a tuplet without a chord", "4/4", "(3cAB B4|",
       "\\notes\\Ibu0ji2\\qh0j\\zcharnote{r}{\\kern 1\\Internote\\sevenrm 3}\\qh0h"
       "\\tbu0\\qh0i%\n\\hu i\\enotes%\n\\barre% no 1\n\\hfil\\zsuspmorceau%\n",
       "\\notes\\Ibu0ji2\\islurd0{j}\\qb0j\\zcharnote{r}{\\kern 1\\Internote\\sevenrm 3}"
       "\\qb0h\\tslur0{i}\\tbu0\\qb0i%\n\\hu i\\enotes%\n\\stoppiece% bar no 1\n",
       "(3cAB B4|"},
      {"an undotted chord ending the beam", "4/4", "A[CE]|",
       "\\notes\\Ibu0hc1\\qh0h\\tbu0\\zq{e}\\qh0c%\n\\enotes%\n\\barre% no 1\n"
       "\\hfil\\zsuspmorceau%\n",
       "\\notes\\Ibu0hc1\\qb0h\\tbu0\\zq{e}\\qb0c%\n\\enotes%\n\\stoppiece% bar no 1\n",
       "AC|"},
      {"a tuplet without a guitar chord", "3/4", "(3abc|",
       "\\notes\\Ibl0oj2\\qb0o\\zcharnote{b}{\\sevenrm 3}\\qb0p\\tbl0\\qb0j%\n"
       "\\enotes%\n\\barre% no 1\n\\hfil\\zsuspmorceau%\n",
       "\\notes\\Ibl0oj2\\isluru0{o}\\qb0o\\zcharnote{b}{\\sevenrm 3}\\qb0p"
       "\\tslur0{j}\\tbl0\\qb0j%\n\\enotes%\n\\stoppiece% bar no 1\n",
       "(3abc|"},
      {"a lone chord of quarter notes is one unbeamed group", "4/4", "[C2E2G2] A2 B4|",
       "\\notes\\zq{e}\\zq{g}\\qu c\\qu h\\hu i\\enotes%\n\\barre% no 1\n"
       "\\hfil\\zsuspmorceau%\n",
       "\\notes\\zq{e}\\zq{g}\\qu c\\qu h\\hu i\\enotes%\n\\stoppiece% bar no 1\n",
       "C2 A2 B4|"},
  };
  for (const Case& c : cases) expect_case(c);
}

TEST(Regressions, BlanksAfterTheColonOfTempoAndSpacing) {
  Files files = {{"t.abc",
                  "X:1\nT:a\nM:2/4\nL:1/8\nQ: 1/4=120\nE: 10\nK:C\nA2 z2|\n"
                  "Q: 1/8=60\nE: 12\nB4|\n"}};
  RunResult r = run_morvalen({"t.abc"}, files);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      from_tune(r.files["music.tex"]),
      head("2/4") +
          "\\normal\\elemskip=10.0pt%\n\\debutmorceau%\n"
          "\\notes\\Uptext{\\metron{\\qu}{120}}\\enotes%\n"
          "\\notes\\qu h\\qp\\enotes%\n\\barre% no 1\n\\hfil\\zalaligne%\n"
          "\\notes\\Uptext{\\metron{\\cu}{60}}\\enotes%\n\\elemskip=12.0pt%\n"
          "\\notes\\hu i\\enotes%\n\\barre% no 2\n\\hfil\\zsuspmorceau%\n}%\n\n\\end%\n");
  r = run_morvalen({"-x", "t.abc"}, files);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      from_tune(r.files["music.tex"]),
      head("2/4") +
          "\\elemskip=10.0pt%\n\\startpiece%\n"
          "\\notes\\Uptext{\\metron{\\qu}{120}}\\enotes%\n"
          "\\notes\\qu h\\qr\\enotes%\n\\alaligne% bar no 1\n"
          "\\notes\\Uptext{\\metron{\\cu}{60}}\\enotes%\n\\elemskip=12.0pt%\n"
          "\\notes\\hu i\\enotes%\n\\stoppiece% bar no 2\n}%\n\n\\endmuflex%\n\\end%\n");
}

TEST(Regressions, CrLfFilesReadAsLfFiles) {
  const std::string lf =
      "X:1\nT:a\nM:2/4\nL:1/8\nK:C\n\"G\"A2 z2|\nB4|]\n\nX:2\nT:b\nK:D\nd4|\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string settings = "gchords above\n";
  const std::string settings_crlf = "gchords above\r\n";
  for (const char* option : {"-x", "-i"}) {
    RunResult want =
        run_morvalen({option, "t.abc"},
                     {{"t.abc", lf}, {"settings", settings}, {"index.fmt", kFormat}});
    ASSERT_EQ(want.status, 0) << want.err;
    RunResult got =
        run_morvalen({option, "t.abc"}, {{"t.abc", crlf},
                                         {"settings", settings_crlf},
                                         {"index.fmt", "X>4 T<8\r\n|02:80\r\n"}});
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, want.out) << option;
    EXPECT_EQ(outputs(got), outputs(want)) << option;
    RunResult piped = run_morvalen(
        {option, "-"}, {{"settings", settings_crlf}, {"index.fmt", kFormat}}, crlf);
    RunResult piped_lf =
        run_morvalen({option, "-"}, {{"settings", settings}, {"index.fmt", kFormat}}, lf);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(outputs(piped), outputs(piped_lf)) << option;
  }
  // A selection typed at the prompt with CR LF names the file without the CR.
  RunResult prompted = run_morvalen({"-x"}, {{"t.abc", lf}}, "t.abc\r\nq\r\n");
  RunResult given = run_morvalen({"-x", "t.abc"}, {{"t.abc", lf}});
  EXPECT_EQ(prompted.status, 0) << prompted.err;
  EXPECT_EQ(outputs(prompted), outputs(given));
  // The guitar chord goes above the note: the settings line was recognised.
  RunResult r =
      run_morvalen({"-x", "t.abc"}, {{"t.abc", crlf}, {"settings", settings_crlf}});
  EXPECT_NE(r.files["music.tex"].find("\\zcharnote q{\\gfont G}"), std::string::npos);
}

TEST(Regressions, NothingOfATuneLeaksIntoTheNext) {
  const char file[] =
      "X:1\nT:a\nM:4/4\nL:1/8\nK:C\nA4 A4-|\nA8|\n\n"
      "X:2\nT:b\nM:4/4\nL:1/8\nK:C\n[G2B2] c6|\n";
  Files files = {{"t.abc", file}, {"index.fmt", kFormat}};
  RunResult r = run_morvalen({"-i", "t.abc"}, files);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["index"], "   1 a       \nA4 A4-|\n   2 b       \nG2 c6|\n");

  const std::string second_banner =
      "\\message{********** b " + std::string(66, '*') + "}%\n" +
      "\\def\\Xtrue{Y}\\def\\Xstring{2}\n\\def\\Ttrue{Y}\\def\\Tstring{b}\n"
      "\\def\\Strue{N}\n\\def\\Ctrue{N}\n\\def\\Atrue{N}\n\\def\\Ntrue{N}\n"
      "\\def\\Tatrue{N}\n\\def\\Tbtrue{N}\n\\def\\Ptrue{N}\n";
  r = run_morvalen({"t.abc"}, files);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      from_tune(r.files["music.tex"]),
      head("4/4") +
          "\\normal\\elemskip=8.5pt%\n\\debutmorceau%\n"
          "\\notes\\hu h\\hu h\\utie{f}\\enotes%\n\\barre% no 1\n\\hfil\\zalaligne%\n"
          "\\notes\\wh h\\enotes%\n\\barre% no 2\n\\hfil\\zsuspmorceau%\n}%\n\n" +
          second_banner + head("4/4") +
          "\\normal\\elemskip=8.5pt%\n\\debutmorceau%\n"
          "\\notes\\zq{i}\\qu g\\pt j\\hl j\\qsk\\enotes%\n\\barre% no 1\n"
          "\\hfil\\zsuspmorceau%\n}%\n\n\\end%\n");
  r = run_morvalen({"-x", "t.abc"}, files);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_tune(r.files["music.tex"]),
            head("4/4") +
                "\\startpiece%\n"
                "\\notes\\hu h\\itied0{h}\\hu h\\enotes%\n\\alaligne% bar no 1\n"
                "\\notes\\ttie0\\wh h\\enotes%\n\\stoppiece% bar no 2\n}%\n\n" +
                second_banner + head("4/4") +
                "\\startpiece%\n"
                "\\notes\\zq{i}\\qu g\\pt j\\hl j\\enotes%\n\\stoppiece% bar no 1\n"
                "}%\n\n\\endmuflex%\n\\end%\n");
}

TEST(Regressions, OutputsThatCannotBeCreatedAreFatal) {
  struct Case {
    const char* blocked;  // a folder of this name stands where the file would go
    std::vector<std::string> args;
  } cases[] = {
      {"music.tex", {"t.abc"}},
      {"out.tex", {"-o", "out.tex", "t.abc"}},
      {"morvalen.log", {"t.abc"}},
      {"index", {"-i", "t.abc"}},
      {"transpose.abc", {"-t:^5", "t.abc"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {
        "-c", std::string("mkdir ") + c.blocked + " && exec \"$0\" \"$@\"",
        MORVALEN_PATH};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run_program("/bin/sh", args,
                              {{"t.abc", "X:1\nT:a\nK:C\nA|\n"}, {"index.fmt", kFormat}});
    EXPECT_EQ(r.status, 1) << c.blocked;
    EXPECT_EQ(r.err, std::string("ERROR: cannot open file ") + c.blocked + "\n");
  }
}

TEST(Regressions, EveryTitleOfATuneIsKept) {
  std::string file = "X:7\nT:Title 1\n";
  std::string index;
  for (int k = 2; k <= 35; ++k) file += "T:Title " + std::to_string(k) + "\n";
  file += "K:C\nA|\n";
  RunResult r =
      run_morvalen({"-i", "t.abc"}, {{"t.abc", file}, {"index.fmt", "X>4 T:20\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  for (int k = 1; k <= 35; ++k) index += "   7 Title " + std::to_string(k) + "\n";
  EXPECT_EQ(r.files["index"], index);
  EXPECT_EQ(r.files["morvalen.log"],
            "t                      35    1\nTotal                  35    1\n");
  r = run_morvalen({"t.abc"}, {{"t.abc", file}});
  std::string others = "Title 2";
  for (int k = 3; k <= 35; ++k) others += "; Title " + std::to_string(k);
  EXPECT_NE(r.files["music.tex"].find(
                "\\def\\Tbtrue{N}\n\\def\\Tatrue{Y}\\def\\Tastring{" + others + "}\n"),
            std::string::npos);
}

TEST(Regressions, ATuneEndingOnAMacroLetterAlone) {
  RunResult r =
      run_morvalen({"t.abc"}, {{"t.abc", "X:1\nT:a\nM:2/4\nL:1/8\nK:C\nA4|H\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_tune(r.files["music.tex"]),
            head("2/4") +
                "\\normal\\elemskip=8.5pt%\n\\debutmorceau%\n"
                "\\notes\\hu h\\enotes%\n\\barre% no "
                "1\n\\userH\\zsuspmorceau%\n}%\n\n\\end%\n");
}

TEST(Regressions, NotesMovedBeyondTheNamedPitchesEndTheRun) {
  // b' moved up an octave has no name in the transposed text: the run ends
  // there, before anything of the tune reaches the TeX output.
  RunResult r = run_morvalen({"-t:^8", "t.abc"},
                             {{"t.abc", "X:1\nT:a\nM:2/4\nL:1/8\nK:C\nb'4|\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "error in input file t.abc: line no. 6 - transposed note out of range\n");
  EXPECT_EQ(r.files["music.tex"].find("\\notes"), std::string::npos);
}

TEST(Regressions, LongTextsAreKeptWhole) {
  const std::string title = "Long " + std::string(150, 'x');
  const std::string area = "Area " + std::string(120, 'y');
  const std::string composer = std::string(300, 'c');
  const std::string chord = "G" + std::string(150, 'm');
  std::string others, file = "X:1\nT:" + title + "\n";
  for (int k = 0; k < 15; ++k) {
    std::string t = "Other " + std::to_string(10 + k) + " " + std::string(80, 'z');
    file += "T:" + t + "\n";
    others += (k == 0 ? "" : "; ") + t;
  }
  std::string bar;
  for (int k = 0; k < 15; ++k) bar += "=A/=B/ ";
  bar += "=A/=B/|";
  file += "A:" + area + "\nC:" + composer + "\nS:" + std::string(200, 's') +
          "\nS:" + std::string(200, 't') + "\nM:4/4\nL:1/16\nK:C\n\"" + chord + "\"" +
          bar + "c16|\n";

  RunResult r = run_morvalen({"-i", "t.abc"},
                             {{"t.abc", file}, {"index.fmt", "T:400\n|1:400\nC:400\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  // The area goes to the last title; every record carries the whole bar.
  std::string want = title + "\n" + bar + "\n" + composer + "\n";
  for (int k = 0; k < 15; ++k) {
    std::string t = "Other " + std::to_string(10 + k) + " " + std::string(80, 'z');
    want += t + (k == 14 ? " (" + area + ")" : "") + "\n" + bar + "\n" + composer + "\n";
  }
  EXPECT_EQ(r.files["index"], want);

  r = run_morvalen({"t.abc"}, {{"t.abc", file}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& tex = r.files["music.tex"];
  for (const std::string& part :
       {"\\def\\Ttrue{Y}\\def\\Tstring{" + title + "}\n",
        "\\def\\Tatrue{Y}\\def\\Tastring{" + others + "}\n",
        "\\def\\Strue{Y}\\def\\Sstring{" + std::string(200, 's') + ", " +
            std::string(200, 't') + "}\n",
        "\\def\\Ctrue{Y}\\def\\Cstring{" + composer + "}\n",
        "\\def\\Atrue{Y}\\def\\Astring{" + area + "}\n", "{\\gfont " + chord + "}"}) {
    EXPECT_NE(tex.find(part), std::string::npos) << part;
  }
}

TEST(Regressions, ReferenceNumbersAndRangesWrapAsSixteenBits) {
  // 65536 is 0 both as a tune's number and in the ranges: the tune numbered
  // 0 that follows it is the second occurrence of 0.
  const char file[] = "X:65536\nT:A\nK:C\nC|\n\nX:0\nT:B\nK:C\nD|\n\nX:3\nT:C\nK:C\nE|\n";
  RunResult r = run_morvalen({"-i", "f.abc:65536.2"},
                             {{"f.abc", file}, {"index.fmt", "X>6 T<4\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "\nselection: f.abc\n processing \"f   0 B\"\nend of file \"f.abc\"\n\n");
  EXPECT_EQ(r.files["index"], "     0 B   \n");
}

TEST(Regressions, AnOldStyleEndingOnTheLastBarLine) {
  // The ending's notes group is closed before the tune's closing brace, so
  // the next tune's meter is written as a general meter again.
  const char file[] =
      "X:1\nT:a\nM:4/4\nL:1/8\nK:C\nA8|1\n\nX:2\nT:b\nM:3/4\nL:1/8\nK:C\nA6|\n";
  RunResult r =
      run_morvalen({"-x", "t.abc"}, {{"t.abc", file}, {"settings", "oldrepeats\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string tex = from_tune(r.files["music.tex"]);
  std::string first = tex.substr(0, tex.find("\\message"));
  EXPECT_EQ(first, head("4/4") +
                       "\\startpiece%\n\\notes\\wh h\\enotes%\n\\stoppiece% bar no 1\n"
                       "\\notes\\rpt{1}\\enotes%\n}%\n\n");
  EXPECT_NE(tex.find(head("3/4") + "\\startpiece%\n\\notes\\pt h\\hu h\\enotes%\n"),
            std::string::npos)
      << tex;
}

TEST(Regressions, MetersTemposAndTranspositionsWrapAsSixteenBits) {
  // Each number below is 65536 more than the one it stands for.
  const char wrapped[] = "X:1\nT:a\nM:65539/4\nL:1/8\nQ:1/4=65656\nK:C\nA6|\n";
  const char plain[] = "X:1\nT:a\nM:3/4\nL:1/8\nQ:1/4=120\nK:C\nA6|\n";
  RunResult a = run_morvalen({"-x", "t.abc"}, {{"t.abc", wrapped}});
  RunResult b = run_morvalen({"-x", "t.abc"}, {{"t.abc", plain}});
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.files["music.tex"], b.files["music.tex"]);
  EXPECT_NE(a.files["music.tex"].find("\\generalmeter{\\meterfrac{3}{4}}%\n"),
            std::string::npos);
  EXPECT_NE(a.files["music.tex"].find("\\metron{\\qu}{120}"), std::string::npos);

  // The option's numbers are read whole, not wrapped: beyond -14 to 14
  // they are refused.
  a = run_morvalen({"-t:65536:65537", "t.abc"}, {{"t.abc", plain}});
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.err, "ERROR: transpose interval not recognised\n");

  a = run_morvalen({"-t", "t.abc"}, {{"t.abc", plain}}, "65538\n65536\n");
  b = run_morvalen({"-t", "t.abc"}, {{"t.abc", plain}}, "2\n0\n");
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.files["transpose.abc"], b.files["transpose.abc"]);
}

TEST(Regressions, ANulByteIsAnInputError) {
  // A NUL byte would cut its line short unseen: with -t the rest of the line
  // and the blank line after the tune went missing from the copy. Any line
  // holding one is refused, at its number, whether in a tune or between.
  const char text[] = "X:1\nT:a\nM:2/4\nL:1/8\nK:C\nab\0cd|\n\nX:2\nT:b\nK:C\nA|\n";
  const std::string tune(text, sizeof text - 1);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"t.abc"}, {"-t:^2", "t.abc"}, {"-x", "t.abc"}}) {
    RunResult r = run_morvalen(args, {{"t.abc", tune}});
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, "error in input file t.abc: line no. 6 - NUL character in input\n")
        << args[0];
  }
  const char between[] = "% a\0b\nX:1\nT:a\nK:C\nA|\n";
  RunResult r =
      run_morvalen({"t.abc"}, {{"t.abc", std::string(between, sizeof between - 1)}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error in input file t.abc: line no. 1 - NUL character in input\n");
}

TEST(Regressions, SlurNumbersStartAtZeroInEveryTune) {
  // The first tune leaves a slur open; the second numbers its own from 0,
  // and a slur end with none open writes nothing.
  RunResult r = run_morvalen(
      {"-x", "f.abc"},
      {{"f.abc",
        "X:1\nT:A\nM:2/4\nL:1/8\nK:C\n(AB cd|\n\nX:2\nT:B\nM:2/4\nL:1/8\nK:C\n"
        "(AB) c)d|\n"}});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string& tex = r.files["music.tex"];
  size_t second = tex.find("\\def\\Tstring{B}");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(tex.find("\\islurd0{", second), std::string::npos) << tex.substr(second);
  EXPECT_EQ(tex.find("\\islurd1", second), std::string::npos) << tex.substr(second);
  EXPECT_EQ(tex.find("\\tslur-1"), std::string::npos);
}
