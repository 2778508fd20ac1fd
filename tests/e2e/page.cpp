/*
 * Runs real TeX on a tune in a work folder and reads back where its words land. typeset_tex writes
 * music.tex and the examples' header.tex, then typeset_page runs etex, musixflx and etex again, in
 * MusiXTeX's three-pass order, before dvipdfmx and pdftotext. page_words turns the -bbox HTML into
 * word boxes, and bar_numbers picks bar numbers out of those boxes.
 */
#include "tests/e2e/page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "tests/e2e/harness.h"

bool have_command(const std::string& name) {
  const std::string cmd = "command -v " + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

bool have_page_tools() {
  for (const char* tool : {"etex", "musixflx", "dvipdfmx", "pdftotext", "kpsewhich"}) {
    if (!have_command(tool)) return false;
  }
  // The tools alone are not enough: kpsewhich exits nonzero when musixtex.tex is not on TeX's
  // search path.
  return std::system("kpsewhich musixtex.tex >/dev/null 2>&1") == 0;
}

bool run_in(const std::string& dir, const std::string& command) {
  // Input comes from /dev/null, so a TeX run that stops cannot wait for an answer.
  const std::string cmd =
      "cd '" + dir + "' && " + command + " </dev/null >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::vector<PageWord> typeset_page(const std::string& dir, const std::string& name,
                                   std::string& log) {
  const std::string etex = "etex -interaction=nonstopmode " + name;
  // The TeX passes' exit codes are ignored, since TeX can stop on an error and still leave output;
  // only dvipdfmx and pdftotext decide whether words come back.
  run_in(dir, etex);
  run_in(dir, "musixflx " + name);
  run_in(dir, etex);
  log = read_file(dir + "/" + name + ".log");
  std::vector<PageWord> words;
  if (!run_in(dir, "dvipdfmx " + name + " && pdftotext -f 1 -l 1 -bbox " + name +
                       ".pdf " + name + ".html")) {
    return words;
  }
  return page_words(read_file(dir + "/" + name + ".html"));
}

std::vector<PageWord> page_words(const std::string& html) {
  std::vector<PageWord> words;
  static const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
      "yMax=\"([0-9.]+)\">([^<]*)</word>");
  for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it) {
    const std::smatch& m = *it;
    words.push_back(PageWord{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
                             std::stod(m[4]), m[5]});
  }
  return words;
}

std::vector<PageWord> typeset_tex(const std::string& dir, const std::string& tex,
                                  std::string& log) {
  write_file(dir + "/music.tex", tex);
  write_file(dir + "/header.tex", read_file(std::string(EXAMPLES_DIR) + "/header.tex"));
  return typeset_page(dir, "music", log);
}

std::vector<int> bar_numbers(const std::vector<PageWord>& page,
                             const std::string& title) {
  // With no word equal to the title, this stays 0 and every digit word on the page counts.
  double title_bottom = 0;
  for (const PageWord& w : page) {
    if (w.text == title) title_bottom = std::max(title_bottom, w.y1);
  }
  std::vector<PageWord> digits;
  for (const PageWord& w : page) {
    if (w.y0 > title_bottom && w.y1 - w.y0 < 11 && !w.text.empty() &&
        w.text.find_first_not_of("0123456789") == std::string::npos) {
      digits.push_back(w);
    }
  }
  std::sort(digits.begin(), digits.end(), [](const PageWord& a, const PageWord& b) {
    // Words whose bottoms lie within 20 points count as one line, read left to right: bottoms of
    // 100 and 112 share a line, while 100 comes before 130.
    return a.y1 < b.y1 - 20 || (std::abs(a.y1 - b.y1) <= 20 && a.x0 < b.x0);
  });
  std::vector<int> numbers;
  for (const PageWord& w : digits) numbers.push_back(std::stoi(w.text));
  return numbers;
}
