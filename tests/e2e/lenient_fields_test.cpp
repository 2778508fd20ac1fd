// The lenient reading of header, key and field lines (-l): clefs and other
// settings in K: and V: lines, information fields after K: and in the body,
// the Q: field in every form of the ABC 2.1 standard, and tunes without a
// reference number or without music. Each habit that has a strict
// equivalent is refused or read otherwise without -l, and read with it as
// that equivalent: the same TeX, index and transposed TeX. Where it has
// none (a bass clef, a tempo text), the TeX is checked for what it prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

struct Habit {
  const char* name;
  const char* lenient;  // the whole tune, read with -l
  const char* strict;   // the same music as the strict reading takes it
  // The message without the lenient reading, or null where the strict
  // reading takes the tune but prints something else.
  const char* refused;
  const char* copied;  // a text the transposed copy (-t:^2) must hold
  // Where the strict reading takes the tune, whether it prints it otherwise.
  bool strict_differs = true;
};

const Habit kHabits[] = {
    {"a clef in the key line", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:Amaj clef=treble\nABcd e4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:Amaj\nABcd e4|]\n", "unrecognised accidental 't'in key string",
     "K:Bmaj clef=treble\nBcde f4|]"},
    {"settings in the key line",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:D clef=treble transpose=-2 stem=up stafflines=5 middle=B\n"
     "ABcd e4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:D\nABcd e4|]\n", "unrecognised accidental 't'in key string",
     "K:E clef=treble transpose=-2 stem=up stafflines=5 middle=B\nBcde f4|]"},
    {"a clef in a key line of the body",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\nK:D clef=treble\ndefg a4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\nK:D\ndefg a4|]\n",
     "unrecognised accidental 't'in key string", "K:E clef=treble\nefga b4|]"},
    {"a clef in an inline key", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|[K:D treble]defg a4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\\\nK:D\ndefg a4|]\n", "",
     "[K:E treble]efga b4|]"},
    {"a transcriber after the key", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nZ:Someone\nGABc d4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nZ:Someone\nK:G\nGABc d4|]\n", "Z field not allowed in tune body",
     "K:A\nZ:Someone\nABcd e4|]"},
    {"a composer, notes and a source after the key",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nC:Trad.\nN:From a session\nS:A book\nO:Ireland\n"
     "R:reel\nGABc d4|]\n",
     "X:1\nT:Habit\nC:Trad.\nN:From a session\nS:A book\nO:Ireland\nR:reel\nM:4/4\nL:1/8\nK:G\n"
     "GABc d4|]\n",
     "C field not allowed in tune body", "N:From a session"},
    {"fields inside the body",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\nN:Second part\nB:A book\nG:Group\n"
     "H:Old\nF:http://x.org/t.abc\nU:T=!trill!\ndefg a4|]\n",
     "X:1\nT:Habit\nB:A book\nG:Group\nN:Second part\nM:4/4\nL:1/8\nK:G\nGABc d4|\ndefg a4|]\n",
     "N field not allowed in tune body", "N:Second part\nB:A book"},
    {"inline information fields", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc [N:fast]d4|[I:x]defg a4|]\n",
     "X:1\nT:Habit\nN:fast\nM:4/4\nL:1/8\nK:G\nGABc d4|defg a4|]\n", "",
     "[N:fast]e4|[I:x]efga b4|]"},
    {"a remark line in the header", "X:1\nT:Habit\nr:from the web\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n", "unrecognised line", "r:from the web"},
    {"a remark line in the body", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\nr: 32\ndefg a4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\ndefg a4|]\n", "unrecognised symbol", "r: 32"},
    {"an inline remark", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|[r:bar 2]defg a4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|defg a4|]\n", "unrecognised symbol",
     "[r:bar 2]efga b4|]"},
    {"a field continued", "X:1\nT:Habit\nN:Learned from\n+:a fiddler\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n",
     "X:1\nT:Habit\nN:Learned from a fiddler\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n", "unrecognised line",
     "+:a fiddler"},
    {"several notes", "X:1\nT:Habit\nN:First\nN:Second.\nN:Third\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n",
     "X:1\nT:Habit\nN:First; Second. Third\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n", nullptr,
     "N:Second."},
    {"several composers", "X:1\nT:Habit\nC:Trad.\nC:arr. Someone\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n",
     "X:1\nT:Habit\nC:Trad., arr. Someone\nM:4/4\nL:1/8\nK:G\nGABc d4|]\n", nullptr,
     "C:arr. Someone"},
    {"a meter of the body under a unit length",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\nM:2/4\ndefg|a4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\nM:2/4\nL:1/8\ndefg|a4|]\n", nullptr, "M:2/4\nefga|"},
    {"an inline meter under a unit length", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|[M:3/4]def2 g2|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\\\nM:3/4\nL:1/8\ndef2 g2|]\n", nullptr,
     "[M:3/4]efg2 a2|]"},
    {"a meter of the body after a length of the body",
     "X:1\nT:Habit\nM:4/4\nK:G\nL:1/8\nGABc d4|\nM:2/4\ndefg|a4|]\n",
     "X:1\nT:Habit\nM:4/4\nK:G\nL:1/8\nGABc d4|\nM:2/4\nL:1/8\ndefg|a4|]\n", nullptr,
     "M:2/4\nefga|"},
    {"a meter of the body in a tune without a length, which it sets as strictly",
     "X:1\nT:Habit\nM:4/4\nK:G\nGABc d4|\nM:2/4\ndefg|a4|]\n",
     "X:1\nT:Habit\nM:4/4\nK:G\nGABc d4|\nM:2/4\ndefg|a4|]\n", nullptr, "M:2/4\nefga|", false},
    {"no key", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:none\nGABc d4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:C\nGABc d4|]\n", nullptr, "K:D\nABcd e4|]", false},
    {"no key, in capitals", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:None\nGABc d4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:C\nGABc d4|]\n", nullptr, "K:D\nABcd e4|]", false},
    {"no key inline, in capitals", "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|[K:NONE]GABc d4|]\n",
     "X:1\nT:Habit\nM:4/4\nL:1/8\nK:G\nGABc d4|\\\nK:C\nGABc d4|]\n", nullptr,
     "[K:D]ABcd e4|]", false},
};

// The run failed with an input error of this message (which may be empty).
bool has_error(const RunResult& r, const std::string& message) {
  return r.status == 1 && r.err.find(" - " + message + "\n") != std::string::npos;
}

const char kFormat[] = "X>3 T<20 K<4 M<5\n";

// Runs morvalen with `options` on the tune file `text`.
RunResult convert(std::vector<std::string> options, const std::string& text) {
  options.push_back("t.abc");
  return run_morvalen(options, {{"t.abc", text}, {"index.fmt", kFormat}});
}

// The TeX of `text` under `options`, which must convert.
std::string tex_of(const std::vector<std::string>& options, const std::string& text) {
  RunResult r = convert(options, text);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  return r.files["music.tex"];
}

// The part of a TeX output from the tune's start to its end.
std::string tune_part(const std::string& tex) {
  const size_t start = tex.find("\\tune{");
  if (start == std::string::npos) return std::string();
  return tex.substr(start, tex.find("\n}%\n", start) - start);
}

// The TeX with every quarter note's stem direction left out.
std::string heads(std::string tex) {
  for (const char* stem : {"\\qu ", "\\ql "}) {
    for (size_t at = tex.find(stem); at != std::string::npos; at = tex.find(stem, at)) {
      tex.replace(at, 4, "\\q ");
    }
  }
  return tex;
}

}  // namespace

TEST(LenientFields, EachHabitIsReadAsTheSameMusicWrittenStrictly) {
  for (const Habit& h : kHabits) {
    SCOPED_TRACE(h.name);
    RunResult strictly = convert({"-x"}, h.lenient);
    if (h.refused != nullptr) {
      EXPECT_TRUE(has_error(strictly, h.refused)) << strictly.err;
    }
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-x"}, {"-y"}, {}, {"-i"}, {"-x", "-t:^2"}}) {
      RunResult expected = convert(options, h.strict);
      ASSERT_EQ(expected.status, 0) << expected.out << expected.err;
      std::vector<std::string> lenient_options = options;
      lenient_options.insert(lenient_options.begin(), "-l");
      RunResult got = convert(lenient_options, h.lenient);
      ASSERT_EQ(got.status, 0) << got.out << got.err;
      const char* output = options == std::vector<std::string>{"-i"} ? "index" : "music.tex";
      EXPECT_EQ(got.files[output], expected.files[output]) << output;
      if (h.refused == nullptr && h.strict_differs && options == std::vector<std::string>{"-x"}) {
        // The strict reading prints something else.
        EXPECT_NE(strictly.files["music.tex"], got.files["music.tex"]);
      }
      if (options.size() == 2) {
        const std::string& copy = got.files["transpose.abc"];
        EXPECT_NE(copy.find(h.copied), std::string::npos) << copy;
        RunResult back = run_morvalen({"-l", "-x", "t.abc"}, {{"t.abc", copy}});
        EXPECT_EQ(back.status, 0) << back.out << back.err;
      }
    }
  }
}

// "none" is no key in any case, in the header and inline: the music is in
// C, with no message.
TEST(LenientFields, NoKeyInAnyCaseIsReadAlike) {
  std::string expected;
  for (const char* text : {"X:1\nT:Habit\nK:none\nGABc|[K:none]GABc|]\n",
                           "X:1\nT:Habit\nK:None\nGABc|[K:None]GABc|]\n",
                           "X:1\nT:Habit\nK:NONE\nGABc|[K:NONE]GABc|]\n"}) {
    RunResult r = convert({"-l", "-x"}, text);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("not recognised"), std::string::npos) << text << r.out;
    if (expected.empty()) expected = r.files["music.tex"];
    EXPECT_EQ(r.files["music.tex"], expected) << text;
  }
}

TEST(LenientFields, TheStrictReadingOfAClefIsUnchanged) {
  // Strictly, "clef=bass" is F major with a natural b, on a treble stave.
  const std::string text = "X:1\nT:Bass\nM:4/4\nL:1/4\nK:F clef=bass\nB, D F B|]\n";
  RunResult r = convert({"-x"}, text);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string tex = r.files["music.tex"];
  EXPECT_NE(tex.find("\\generalsignature{-1}"), std::string::npos);
  EXPECT_EQ(tex.find("\\setclef"), std::string::npos) << tex;
  EXPECT_NE(tex.find("\\qu {=b}"), std::string::npos) << tex;
}

TEST(LenientFields, ABassClefPrintsTheNotesWhereAStrictBassStavePutsThem) {
  // The strict reading's bass stave holds notes written an octave higher;
  // the bass clef of ABC 2.1 takes them as they sound. Both print the same.
  const std::string strict = "X:1\nT:Bass\nM:4/4\nL:1/4\nK:F 1&0\nF A c f|b d f a|]\n";
  for (const char* key : {"K:F clef=bass", "K:F bass", "K:F clef=bass4", "K:F clef=F",
                          "K:F clef=bass transpose=-12 stafflines=5"}) {
    SCOPED_TRACE(key);
    const std::string lenient =
        std::string("X:1\nT:Bass\nM:4/4\nL:1/4\n") + key + "\nF, A, C F|B D F A|]\n";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-x"}, {"-y"}, {}, {"-x", "-t:^2"}}) {
      std::vector<std::string> lenient_options = options;
      lenient_options.insert(lenient_options.begin(), "-l");
      EXPECT_EQ(tex_of(lenient_options, lenient), tex_of(options, strict));
    }
  }
  // The macro that sets the clef, and notes at their pitch (MusiXTeX's
  // letters name pitches whatever the clef): F3 is "M", A4 "h".
  const std::string tex = tex_of({"-l", "-x"}, "X:1\nT:Bass\nM:4/4\nL:1/4\nK:F clef=bass\nF, A|]\n");
  EXPECT_NE(tex.find("\\generalsignature{-1}%\n\\setclef1\\bass\n"), std::string::npos) << tex;
  EXPECT_NE(heads(tex).find("\\q M\\q h"), std::string::npos) << tex;
  EXPECT_NE(tex_of({"-l"}, "X:1\nT:Bass\nM:4/4\nL:1/4\nK:F clef=bass\nF, A|]\n")
                .find("\\cleftoksi{6}\n"),
            std::string::npos);
  // The transposed copy keeps the clef and the octave the notes were written in.
  RunResult t = convert({"-l", "-x", "-t:^2"}, "X:1\nT:Bass\nM:4/4\nL:1/4\nK:F clef=bass\nF, A|]\n");
  EXPECT_NE(t.files["transpose.abc"].find("K:G clef=bass\nG, B|]"), std::string::npos)
      << t.files["transpose.abc"];
}

TEST(LenientFields, OtherClefsAndTheirSettings) {
  const std::string head = "X:1\nT:Clef\nM:4/4\nL:1/4\n";
  const std::string plain = tune_part(tex_of({"-l", "-x"}, head + "K:C\nC E G c|]\n"));
  struct Case {
    const char* key;
    const char* clef;          // the clef's macros in the MusiXTeX output
    const char* plain_clef;    // and in the MusicTeX output
  } cases[] = {
      {"K:C clef=alto", "\\setclef1\\alto\n", "\\cleftoksi{3}\n"},
      {"K:C alto", "\\setclef1\\alto\n", "\\cleftoksi{3}\n"},
      {"K:C clef=tenor", "\\setclef1{4}\n", "\\cleftoksi{4}\n"},
      {"K:C clef=alto4", "\\setclef1{4}\n", "\\cleftoksi{4}\n"},
      {"K:C clef=bass3", "\\setclef1{5}\n", "\\cleftoksi{5}\n"},
      {"K:C clef=C1", "\\setclef1{1}\n", "\\cleftoksi{1}\n"},
      {"K:C treble-8", "\\settrebleclefsymbol1\\treblelowoct\n", ""},
      {"K:C clef=treble+8", "\\settrebleclefsymbol1\\trebleoct\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string text = head + c.key + "\nC E G c|]\n";
    const std::string tex = tune_part(tex_of({"-l", "-x"}, text));
    EXPECT_NE(tex.find(c.clef), std::string::npos) << tex;
    // The notes stand where they are written, their stems turned for the
    // clef's middle line.
    EXPECT_NE(heads(tex).find("\\q c\\q e\\q g\\q j"), std::string::npos) << tex;
    const std::string plain_tex = tune_part(tex_of({"-l"}, text));
    if (*c.plain_clef != '\0') {
      EXPECT_NE(plain_tex.find(c.plain_clef), std::string::npos);
    }
    EXPECT_EQ(plain_tex.find("clefsymbol"), std::string::npos) << plain_tex;
  }
  // Percussion and no clef print on a treble stave, silently.
  for (const char* key : {"K:C perc", "K:C clef=none", "K:C stafflines=1"}) {
    RunResult r = convert({"-l", "-x"}, head + key + "\nC E G c|]\n");
    EXPECT_EQ(tune_part(r.files["music.tex"]), plain) << key;
    EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
  }
  // octave= moves the printed notes by octaves, middle= by the steps from
  // the clef's own middle line; "c" on the middle line of a bass stave is
  // printed as the D below middle C would be without it ("K").
  EXPECT_NE(heads(tex_of({"-l", "-x"}, head + "K:C octave=1\nC E G c|]\n")).find("\\q j\\q l\\q n\\q q"),
            std::string::npos);
  EXPECT_NE(heads(tex_of({"-l", "-x"}, head + "K:C octave=-1\nc e g c'|]\n")).find("\\q c\\q e\\q g\\q j"),
            std::string::npos);
  EXPECT_NE(heads(tex_of({"-l", "-x"}, head + "K:C clef=bass middle=d\nd f a d'|]\n"))
                .find("\\q K\\q M\\q a\\q d"),
            std::string::npos);
  EXPECT_EQ(tune_part(tex_of({"-l", "-x"}, head + "K:C clef=bass middle=d\nd f a d'|]\n")),
            tune_part(tex_of({"-l", "-x"}, head + "K:C clef=bass\nD, F, A, D|]\n")));
}

TEST(LenientFields, ClefsOfVoicesAndChangesOfClef) {
  const std::string head = "X:1\nT:Clef\nM:4/4\nL:1/4\n";
  const std::string bass = tune_part(tex_of({"-l", "-x"}, head + "K:C clef=bass\nC, E, G, C|]\n"));
  // The first voice's clef, in the header or on its first line.
  EXPECT_EQ(tune_part(tex_of({"-l", "-x"},
                             head + "V:1 clef=bass name=\"Cello\"\nK:C\nV:1\nC, E, G, C|]\n")),
            bass);
  EXPECT_EQ(tune_part(tex_of({"-l", "-x"}, head + "K:C\nV:1 bass\nC, E, G, C|]\n")), bass);
  EXPECT_EQ(tune_part(tex_of({"-l", "-x"}, head + "V:1 clef=bass\nK:C\nC, E, G, C|]\n")), bass);
  // A change of clef between the bars changes the context at the bar line;
  // inside a bar it changes the clefs at once; at a line's end the next
  // line begins with it.
  std::string tex = tex_of({"-l", "-x"}, head + "K:C\nc d e f|[K:clef=bass]C, D, E, F,|]\n");
  EXPECT_NE(tex.find("\\setclef1\\bass%\n\\changecontext"), std::string::npos) << tex;
  EXPECT_NE(heads(tex).find("\\q J\\q K\\q L\\q M"), std::string::npos) << tex;
  tex = tex_of({"-l", "-x"}, head + "K:C\nc d [K:bass]C, D,|]\n");
  EXPECT_NE(tex.find("\\enotes%\n\\setclef1\\bass%\n\\changeclefs%\n"), std::string::npos) << tex;
  tex = tex_of({"-l", "-x"}, head + "K:C bass\nC, D, E, F,|\nK:clef=treble\nc d e f|]\n");
  EXPECT_NE(tex.find("\\setclef1\\treble%\n"), std::string::npos) << tex;
  // A key line with a clef alone keeps the key: no new signature.
  EXPECT_EQ(tex.find("\\generalsignature", tex.find("\\setclef1\\treble")), std::string::npos)
      << tex;
  tex = tex_of({"-l"}, head + "K:C\nc d e f|[K:clef=bass]C, D, E, F,|]\n");
  EXPECT_NE(tex.find("\\cleftoksi{6}%\n\\changecontext"), std::string::npos) << tex;
}

TEST(LenientFields, TempoInEveryForm) {
  struct Case {
    const char* field;
    const char* mark;  // what the tempo mark prints, inside \Uptext
  } cases[] = {
      {"Q:1/4=120", "\\metron{\\qu}{120}"},
      {"Q:3/8=120", "\\metron{\\pt1\\qu}{120}"},
      {"Q:3/4=90", "\\metron{\\pt1\\hu}{90}"},
      {"Q:1/2=60", "\\metron{\\hu}{60}"},
      {"Q:\"Allegro\" 1/4=120", "{\\bf Allegro}\\enspace\\metron{\\qu}{120}"},
      {"Q:1/4=120 \"Allegro\"", "\\metron{\\qu}{120}\\enspace{\\bf Allegro}"},
      {"Q:\"Andante\"", "{\\bf Andante}"},
      {"Q: Shropshire Morris tune", "{\\bf Shropshire Morris tune}"},
      {"Q:1/4 3/8 1/4=40", "\\metron{\\qu 1\\enspace\\pt1\\qu 1\\enspace\\qu}{40}"},
      {"Q:120", "\\metron{\\cu}{120}"},
      {"Q:\"Slow & sad\" 1/8=60", "{\\bf Slow \\& sad}\\enspace\\metron{\\cu}{60}"},
      {"Q:1/4=", "{\\bf 1/4=}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const std::string text = std::string("X:1\nT:Tempo\nM:3/4\nL:1/8\n") + c.field + "\nK:G\nGAB c2d|\n" +
                             c.field + "\nGAB c2d|]\n";
    RunResult r = convert({"-l", "-x"}, text);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string mark = std::string("\\notes\\Uptext{") + c.mark + "}\\enotes%\n";
    const std::string& tex = r.files["music.tex"];
    const size_t first = tex.find(mark);
    EXPECT_NE(first, std::string::npos) << tex;
    EXPECT_NE(tex.find(mark, first + 1), std::string::npos) << tex;
  }
  // Strictly the forms it cannot read stay refused, without a line.
  RunResult strict = convert({"-x"}, "X:1\nT:Tempo\nM:3/4\nL:1/8\nQ:\"Allegro\"\nK:G\nGAB c2d|]\n");
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, "ERROR: in Q field\n");
  // The lenient reading never fails on a Q: field.
  for (const char* field : {"Q:C", "Q:=", "Q:1/0=3", "Q:\"", "Q:1/4=C", "Q:x/y=z", "Q:1/4=120bpm"}) {
    RunResult r = convert({"-l", "-x", "-k"},
                          std::string("X:1\nT:Tempo\nM:3/4\nL:1/8\nQ:") + field + "\nK:G\nGAB c2d|]\n");
    EXPECT_EQ(r.status, 0) << field << r.err;
    EXPECT_EQ(r.err.find("Q field"), std::string::npos) << r.err;
  }
}

TEST(LenientFields, TunesWithoutANumberAreConvertedWithTheWholeFile) {
  const std::string text =
      "X:1\nT:One\nM:2/4\nL:1/8\nK:G\nGABc|]\n\n"
      "X:EJ-64\nT:Two\nM:2/4\nL:1/8\nK:G\nBcde|]\n\n"
      "X:0\nT:Three\nM:2/4\nL:1/8\nK:G\ndefg|]\n";
  RunResult strict = convert({"-x", "-k"}, text);
  EXPECT_NE(strict.out.find("converted 1 of 1 tune;"), std::string::npos) << strict.out;
  RunResult r = convert({"-l", "-x", "-k"}, text);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("converted 3 of 3 tunes;"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("WARNING: line no. 8 - tune X:EJ-64 has no reference number: "
                       "converted with the whole file\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("WARNING: line no. 15 - tune X:0 has no reference number"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.files["music.tex"].find("\\def\\Xstring{EJ-64}"), std::string::npos);
  EXPECT_NE(r.files["music.tex"].find("\\def\\Tstring{Three}"), std::string::npos);
  // With ranges, only numbered tunes are selected, as strictly.
  RunResult ranged = run_morvalen({"-l", "-x", "-k", "t.abc:1-"}, {{"t.abc", text}});
  EXPECT_NE(ranged.out.find("converted 1 of 1 tune;"), std::string::npos) << ranged.out;
  EXPECT_EQ(ranged.out.find("WARNING"), std::string::npos) << ranged.out;
}

TEST(LenientFields, ATuneWithoutMusicIsReportedAndNotPrinted) {
  const std::string text =
      "X:1\nT:Empty\nM:2/4\nL:1/8\nK:G\n\nGABc|]\n\nX:2\nT:Full\nM:2/4\nL:1/8\nK:G\nGABc|]\n";
  RunResult strict = convert({"-x"}, text);
  ASSERT_EQ(strict.status, 0);
  EXPECT_NE(strict.files["music.tex"].find("\\def\\Tstring{Empty}"), std::string::npos);
  RunResult r = convert({"-l", "-x"}, text);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("WARNING: tune X:1 \"Empty\" - no music: nothing of it is printed\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.files["music.tex"].find("\\def\\Tstring{Empty}"), std::string::npos);
  EXPECT_NE(r.files["music.tex"].find("\\def\\Tstring{Full}"), std::string::npos);
}

TEST(LenientFields, WhatStaysRefusedNamesTheFileAndLine) {
  // An X: line in the body begins the next tune, whose header then lacks
  // its title and key.
  RunResult r = convert({"-l", "-x"}, "X:1\nT:Two tunes\nM:2/4\nL:1/8\nK:G\nGABc|\nX:2\ndefg|]\n");
  EXPECT_EQ(r.err,
            "error in input file t.abc: tune X:2, line no. 8 - T: field should follow X: field\n");
  r = convert({"-l", "-x"}, "X:1\nT:Stray text\nthis is no field\nM:2/4\nK:G\nGABc|]\n");
  EXPECT_EQ(r.err,
            "error in input file t.abc: tune X:1 \"Stray text\", line no. 3 - unrecognised line\n");
}
