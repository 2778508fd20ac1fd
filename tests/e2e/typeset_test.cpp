// Typesets what the converter writes with real TeX: the bundled examples,
// the end-to-end fixture tunes and the typesetting tunes are converted for
// MusiXTeX (-x), for OpusTeX (-y) and for MusicTeX (no option), and once more
// for MusiXTeX with every layout setting on; each file is run through the
// three MusiXTeX passes (etex, musixflx, etex) with examples/header.tex.
// Any TeX error ("!" line) or runaway argument fails the test, naming the
// tune whose banner message TeX showed last, and so does an overfull box (a
// text or a line that runs past the page's edge), a failed musixflx and a
// character missing from a font (accented letters, in UTF-8 and in Latin-1,
// must all print). Skipped when TeX is missing.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/page.h"

namespace {

// The tune files whose every tune must typeset: name and text.
using TuneFiles = std::vector<std::pair<std::string, std::string>>;

// The .abc files of a folder, in name order; none when it does not exist.
TuneFiles abc_files(const std::string& dir) {
  TuneFiles files;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return files;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".abc") {
      files.emplace_back(name, read_file(dir + "/" + name));
    }
  }
  closedir(d);
  std::sort(files.begin(), files.end());
  return files;
}

// The title of the last banner on a log line, or "". TeX's log runs the
// banners of several tunes together on one line: a banner opens with ten
// stars after a blank or the line's start, and its title ends at " *".
std::string banner_title(const std::string& line) {
  std::string title;
  const std::string open = "********** ";
  for (size_t at = line.find(open); at != std::string::npos;
       at = line.find(open, at + 1)) {
    if (at > 0 && line[at - 1] != ' ') continue;
    size_t start = at + open.size();
    size_t end = line.find(" *", start);
    title =
        line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return title;
}

// What a log reports, one text each, with the tune whose banner TeX showed
// last: the TeX errors (the error line and the line that shows where TeX
// was reading) and the overfull boxes (TeX's line about the box and the
// line after it, which shows what the box holds).
struct LogFindings {
  std::vector<std::string> errors;
  std::vector<std::string> overfull;
};

LogFindings read_log(const std::string& log) {
  LogFindings found;
  std::istringstream in(log);
  std::string line, tune = "(before the first tune)";
  while (std::getline(in, line)) {
    std::string title = banner_title(line);
    if (!title.empty()) tune = title;
    if (line.rfind("!", 0) == 0 || line.rfind("Runaway argument", 0) == 0) {
      std::string where;
      for (int i = 0; i < 20 && std::getline(in, where); ++i) {
        if (where.rfind("l.", 0) == 0) break;
        where.clear();
      }
      found.errors.push_back("tune \"" + tune + "\": " + line +
                             (where.empty() ? "" : " at " + where));
    } else if (line.rfind("Overfull \\hbox", 0) == 0 ||
               line.rfind("Overfull \\vbox", 0) == 0) {
      std::string contents;
      std::getline(in, contents);
      found.overfull.push_back("tune \"" + tune + "\": " + line + "\n" +
                               contents.substr(0, 300));
    }
  }
  return found;
}

class Typeset : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_command("etex") || !have_command("musixflx") ||
        !have_command("kpsewhich") ||
        std::system("kpsewhich musixtex.tex >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "TeX with MusiXTeX is not installed (Debian: texlive-music "
                      "texlive-fonts-recommended texlive-plain-generic)";
    }
    dir_ = make_temp_dir("abctypeset");
  }

  void TearDown() override {
    if (dir_.empty()) return;
    if (HasFailure()) {
      std::printf("TeX files kept in %s\n", dir_.c_str());
    } else {
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
    }
  }

  // Converts `files` with the options `args` into `name`.tex, a run that
  // ends with `status`, and typesets it in three passes, recording every
  // TeX error.
  void typeset(const std::string& name, std::vector<std::string> args,
               const TuneFiles& files, const Files& extra = {}, int status = 0) {
    Files input(extra.begin(), extra.end());
    args.push_back("-o");
    args.push_back(name + ".tex");
    for (const auto& [file, text] : files) {
      input[file] = text;
      args.push_back(file);
    }
    RunResult r = run_morvalen(args, input);
    ASSERT_EQ(r.status, status) << name << ": " << r.err;
    ASSERT_TRUE(r.files.count(name + ".tex")) << name << ": no TeX file written";
    write_file(dir_ + "/" + name + ".tex", r.files[name + ".tex"]);
    // A character that a font lacks is left out by TeX with no error: the
    // log names it ("Missing character").
    const std::string etex =
        "max_print_line=10000 etex -interaction=nonstopmode -jobname=" + name +
        " '\\tracinglostchars=1 \\input " + name + ".tex'";
    run_in(dir_, etex);
    // musixflx shares the bars out among the lines; when it cannot, it says
    // why and ends with a status other than 0.
    const std::string flx = name + ".flx";
    EXPECT_TRUE(run_in(dir_, "(musixflx " + name + " >" + flx + " 2>&1)"))
        << name << ": musixflx failed:\n"
        << read_file(dir_ + "/" + flx);
    run_in(dir_, etex);
    std::string log = read_file(dir_ + "/" + name + ".log");
    ASSERT_NE(log.find("Output written on " + name + ".dvi"), std::string::npos)
        << name << ": TeX wrote no pages\n"
        << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    const LogFindings found = read_log(log);
    for (const std::string& e : found.errors) ADD_FAILURE() << name << ": " << e;
    for (const std::string& b : found.overfull) {
      ADD_FAILURE() << name << ": " << b;
    }
    for (size_t at = log.find("Missing character"); at != std::string::npos;
         at = log.find("Missing character", at + 1)) {
      ADD_FAILURE() << name << ": " << log.substr(at, log.find('\n', at) - at);
    }
  }

  std::string dir_;  // the folder TeX runs in
};

TEST_F(Typeset, EveryVariantOfEveryTuneTypesets) {
  const std::string examples = EXAMPLES_DIR;
  write_file(dir_ + "/header.tex", read_file(examples + "/header.tex"));
  write_file(dir_ + "/dscgrphy.tex", read_file(examples + "/dscgrphy.tex"));

  TuneFiles files = abc_files(examples);
  ASSERT_FALSE(files.empty()) << "no examples in " << examples;
  // Fixture files that show an input error are left out (the examples must
  // all convert); their names get a prefix so that none hides an example.
  for (auto& [name, text] : abc_files(TYPESET_FIXTURES_DIR)) {
    RunResult r = run_morvalen({"-x", name}, {{name, text}});
    if (r.status == 0) files.emplace_back("f_" + name, text);
  }

  typeset("tunes-x", {"-x"}, files);
  typeset("tunes-y", {"-y"}, files);
  typeset("tunes-plain", {}, files);
  // The layout settings on: justified lines, chords above the notes,
  // old-style endings, and the personal macros of dscgrphy.
  const Files settings = {{"settings", "justify\ngchords above\noldrepeats\nmine\n"}};
  typeset("tunes-x-settings", {"-x"}, files, settings);
  typeset("tunes-plain-settings", {}, files, settings);
  // Collections in the habits of other ABC tools, read leniently.
  const TuneFiles lenient = abc_files(std::string(TYPESET_FIXTURES_DIR) + "/lenient");
  ASSERT_FALSE(lenient.empty());
  typeset("tunes-lenient-x", {"-x", "-l"}, lenient);
  typeset("tunes-lenient-y", {"-y", "-l"}, lenient);
  typeset("tunes-lenient-plain", {"-l"}, lenient);
  // A collection whose tunes with errors are left out.
  const TuneFiles mistakes = {
      {"mistakes.abc", read_file(std::string(TYPESET_FIXTURES_DIR) + "/mistakes.abc")}};
  typeset("tunes-kept", {"-x", "-k"}, mistakes, {}, 1);
  typeset("tunes-kept-plain", {"-k"}, mistakes, {}, 1);
}

// The bundled examples are meant for printing: no warning, no default
// taken for something the converter did not recognise.
TEST(Examples, ConvertWithoutWarnings) {
  for (const auto& [name, text] : abc_files(EXAMPLES_DIR)) {
    RunResult r = run_morvalen({"-x", name}, {{name, text}});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << name << ":\n" << r.out;
    EXPECT_EQ(r.out.find("not recognised"), std::string::npos) << name << ":\n" << r.out;
  }
}

}  // namespace
