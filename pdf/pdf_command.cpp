// The PDF command's run (see pdf_command.h).
#include "pdf/pdf_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "pdf/book.h"
#include "pdf/process.h"
#include "pdf/text_files.h"
#include "pdf/typeset.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTexPackages =
    "texlive-music texlive-fonts-recommended texlive-plain-generic";

void say(const std::string& text) {
  std::fprintf(stderr, "morvalen-pdf: %s\n", text.c_str());
}

bool is_file(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

// A fresh folder for the run's files, removed with everything in it when
// the run ends.
class WorkFolder {
 public:
  WorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/morvalen-pdf.XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code error;
    const char* keep = std::getenv("MORVALEN_PDF_KEEP");
    if (keep != nullptr && *keep != '\0') {
      std::fprintf(stderr, "morvalen-pdf: the work folder is kept: %s\n", path_.c_str());
    } else if (!path_.empty()) {
      fs::remove_all(path_, error);
    }
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// `text` with every mention of the work folder taken out, so that no
// report names a file that is gone when the user reads it.
std::string without_folder(std::string text, const std::string& folder) {
  for (size_t at = text.find(folder); at != std::string::npos;
       at = text.find(folder, at)) {
    size_t end = at + folder.size();
    if (end < text.size() && text[end] == '/') ++end;
    text.erase(at, end - at);
  }
  return text;
}

std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/' || path == "-") return path;
  std::error_code error;
  fs::path here = fs::current_path(error);
  return (here / path).string();
}

// The macro file: $MORVALEN_HEADER, else the installed one beside the
// program, else the source tree's.
std::string find_header(const PdfSetup& setup) {
  if (const char* given = std::getenv("MORVALEN_HEADER");
      given != nullptr && *given != '\0') {
    return given;
  }
  std::string installed = setup.own_folder + "/../share/morvalen/header.tex";
  if (!setup.own_folder.empty() && is_file(installed)) return installed;
  if (!setup.source_examples.empty()) return setup.source_examples + "/header.tex";
  return "";
}

// The program `name`: from the environment variable `variable`, else
// beside this one, else on the PATH.
std::string find_tool(const char* name, const char* variable, const PdfSetup& setup) {
  if (const char* given = std::getenv(variable); given != nullptr && *given != '\0')
    return given;
  return find_program(name, setup.own_folder);
}

// The book's index layout: beside the macro file (installed or in the
// source tree).
std::string find_book_format(const std::string& header) {
  std::string folder = fs::path(header).parent_path().string();
  for (std::string candidate : {folder + "/book.fmt", folder + "/examples/book.fmt"}) {
    if (is_file(candidate)) return candidate;
  }
  return "";
}

// Whether `text` is valid UTF-8 (shortest forms, no surrogates).
bool valid_utf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int more = c < 0x80                 ? 0
               : c >= 0xC2 && c <= 0xDF ? 1
               : c >= 0xE0 && c <= 0xEF ? 2
               : c >= 0xF0 && c <= 0xF4 ? 3
                                        : -1;
    if (more < 0 || i + static_cast<size_t>(more) >= text.size()) return false;
    for (int k = 1; k <= more; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      // The second byte's range where the first allows less.
      if (k == 1 && ((c == 0xE0 && next < 0xA0) || (c == 0xED && next > 0x9F) ||
                     (c == 0xF0 && next < 0x90) || (c == 0xF4 && next > 0x8F))) {
        return false;
      }
    }
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

// Whether the tune files are UTF-8: every one valid, and one with a letter
// outside ASCII. The book's index then counts characters and folds accents.
bool files_in_utf8(const std::vector<Selection>& selections) {
  bool beyond_ascii = false;
  for (const Selection& selection : selections) {
    if (selection.file == "-") return false;
    std::string path = absolute(selection.file);
    if (!is_file(path)) path += ".abc";
    std::string text = read_file(path);
    if (!valid_utf8(text)) return false;
    for (char c : text)
      beyond_ascii = beyond_ascii || static_cast<unsigned char>(c) >= 0x80;
  }
  return beyond_ascii;
}

// `file` without ".abc" at its end.
std::string without_abc(std::string file) {
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".abc") == 0) {
    file.resize(file.size() - 4);
  }
  return file;
}

// A file name without its folders and without ".abc".
std::string file_stem(const std::string& file) {
  return without_abc(fs::path(file).filename().string());
}

class PdfRun {
 public:
  PdfRun(const PdfOptions& options, const PdfSetup& setup)
      : options_(options), setup_(setup) {}

  int run() {
    if (!find_tools()) return 1;
    if (work_.path().empty()) {
      say("cannot make a work folder");
      return 1;
    }
    folder_ = work_.path();
    if (!prepare_folder()) return 1;
    convert();
    if (tunes_.empty()) {
      say("no tune was converted");
      return 1;
    }
    if (!typeset_tunes()) return 1;
    report_left_out();
    if (options_.book && !make_book()) return 1;
    if (!join_pdfs()) return 1;
    std::printf("PDF: %s\n", pdf_.c_str());
    return status_;
  }

 private:
  bool find_tools() {
    morvalen_ = find_tool("morvalen", "MORVALEN", setup_);
    if (morvalen_.empty()) {
      say("morvalen not found (set MORVALEN to the program)");
      return false;
    }
    if (options_.book) {
      tessaly_ = find_tool("tessaly", "TESSALY", setup_);
      if (tessaly_.empty()) {
        say("tessaly not found (set TESSALY to the program)");
        return false;
      }
    }
    header_ = find_header(setup_);
    if (!is_file(header_)) {
      say("the macro file header.tex was not found (set MORVALEN_HEADER to it)");
      return false;
    }
    if (options_.book) {
      book_format_ = find_book_format(header_);
      if (book_format_.empty()) {
        say("the book's index format book.fmt was not found beside header.tex");
        return false;
      }
    }
    for (const char* name : {"etex", "musixflx", "kpsewhich", "dvipdfmx"}) {
      if (!on_path(name)) {
        say(std::string("TeX with MusiXTeX is needed; on Debian: apt-get install ") +
            kTexPackages);
        return false;
      }
    }
    if (run_command({{"kpsewhich", "musixtex.tex"}, "", "/dev/null"}) != 0) {
      say(std::string("MusiXTeX is needed; on Debian: apt-get install ") + kTexPackages);
      return false;
    }
    tools_ = {"etex", "musixflx", "dvipdfmx"};
    jobs_ = options_.jobs > 0
                ? options_.jobs
                : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // Joining parts needs pdfunite; without it everything is one part.
    if (!on_path("pdfunite")) {
      if (options_.book) {
        say("pdfunite is needed for a book; on Debian: apt-get install poppler-utils");
        return false;
      }
      jobs_ = 1;
    }
    std::string first = options_.selections.front().file;
    pdf_ = !options_.output.empty() ? options_.output
           : first == "-"           ? "music.pdf"
                                    : without_abc(first) + ".pdf";
    pdf_ = absolute(pdf_);
    return true;
  }

  bool prepare_folder() {
    std::error_code error;
    fs::copy_file(header_, folder_ + "/header.tex", error);
    if (error) {
      say("cannot copy the macro file into the work folder");
      return false;
    }
    std::string dscgrphy = fs::path(header_).parent_path().string() + "/dscgrphy.tex";
    if (is_file(dscgrphy)) fs::copy_file(dscgrphy, folder_ + "/dscgrphy.tex", error);
    if (is_file("settings")) fs::copy_file("settings", folder_ + "/settings", error);
    if (!options_.front_file.empty()) {
      if (!is_file(options_.front_file)) {
        say("cannot read the front-matter file " + options_.front_file);
        return false;
      }
      FrontMatter from_file;
      std::string problem = read_front_matter(read_file(options_.front_file), from_file);
      if (!problem.empty()) {
        say(options_.front_file + ": " + problem);
        return false;
      }
      front_ = from_file;
    }
    // Options on the command line win over the file.
    const FrontMatter& given = options_.front;
    if (!given.title.empty()) front_.title = given.title;
    if (!given.subtitle.empty()) front_.subtitle = given.subtitle;
    if (!given.compiler.empty()) front_.compiler = given.compiler;
    if (!given.date.empty()) front_.date = given.date;
    if (front_.title.empty())
      front_.title = file_stem(fs::path(pdf_).filename().string());
    utf8_ = options_.book && files_in_utf8(options_.selections);
    return true;
  }

  // The converter's common arguments.
  std::vector<std::string> converter(std::initializer_list<const char*> own) const {
    std::vector<std::string> argv{morvalen_};
    for (const char* arg : own) argv.emplace_back(arg);
    if (!options_.strict) argv.emplace_back("-l");
    return argv;
  }

  bool transposing() const {
    for (const std::string& option : options_.converter_options) {
      if (option.rfind("-t", 0) == 0) return true;
    }
    return false;
  }

  // Converts each selection on its own, so that every tune's file is
  // known, and takes the output apart into tunes.
  void convert() {
    for (size_t r = 0; r < options_.selections.size(); ++r) {
      const Selection& selection = options_.selections[r];
      std::string name = "conv" + std::to_string(r + 1);
      std::vector<std::string> argv = converter({"-x", "-k"});
      for (const std::string& option : options_.converter_options) argv.push_back(option);
      argv.push_back("-o");
      argv.push_back(name + ".tex");
      for (const std::string& line : selection.tex_lines) argv.push_back(line);
      argv.push_back(absolute(selection.argument));
      for (const std::string& line : selection.tex_after) argv.push_back(line);
      std::fflush(stdout);
      Command command{argv, folder_, "", false};
      if (run_command(command) != 0) status_ = 1;
      if (transposing()) {
        std::error_code error;
        fs::rename(folder_ + "/transpose.abc", folder_ + "/" + name + ".abc", error);
      }
      TexSource source = split_tex(read_file(folder_ + "/" + name + ".tex"));
      if (prologue_.empty() && !source.tunes.empty()) {
        prologue_ = source.prologue;
        if (!options_.bar_numbers.empty())
          prologue_ += "\\abcbarnumbers{" + options_.bar_numbers + "}\n";
        epilogue_ = source.epilogue;
      }
      std::string heading = selection.heading;
      if (heading.empty()) {
        auto it = front_.headings.find(selection.file);
        if (it == front_.headings.end())
          it = front_.headings.find(file_stem(selection.file));
        heading = it != front_.headings.end() ? it->second : file_stem(selection.file);
      }
      headings_.push_back(heading);
      for (TexTune& tex : source.tunes) {
        BookTune tune;
        tune.tex = std::move(tex);
        tune.file = selection.file;
        tune.section = static_cast<int>(r);
        tunes_.push_back(std::move(tune));
      }
    }
    if (options_.selections.size() == 1 && options_.selections[0].heading.empty() &&
        front_.headings.empty()) {
      headings_[0] = front_.title;
    }
  }

  bool typeset_tunes() {
    TypesetJob job;
    job.folder = folder_;
    job.prologue = prologue_;
    job.epilogue = epilogue_;
    job.tools = tools_;
    job.jobs = jobs_;
    job.book = options_.book;
    job.headings = headings_;
    job.progress = isatty(STDERR_FILENO) != 0;
    TypesetResult result = typeset(job, tunes_);
    if (!result.ok) {
      say("TeX stopped on the converted tunes:");
      std::fprintf(stderr, "  %s\n", without_folder(result.error, folder_).c_str());
      return false;
    }
    pieces_ = result.pdfs;
    last_page_ = result.pages;
    return true;
  }

  void report_left_out() {
    for (const BookTune& tune : tunes_) {
      if (!tune.left_out) continue;
      status_ = 1;
      say("left out " + tune.file + ":" + tune.tex.number + " " + tune.tex.title +
          ": TeX stopped on it:");
      std::string why = without_folder(tune.why, folder_);
      std::fprintf(stderr, "  %s\n", why.c_str());
    }
  }

  // The book's index of titles: the converter's index of each section in
  // the book's layout, sorted by tessaly.
  bool make_book() {
    std::vector<IndexRecord> all;
    std::vector<int> ids;  // each record's tune
    std::string text;
    std::error_code error;
    fs::copy_file(book_format_, folder_ + "/index.fmt",
                  fs::copy_options::overwrite_existing, error);
    for (size_t r = 0; r < options_.selections.size(); ++r) {
      std::string name = "index" + std::to_string(r + 1);
      std::vector<std::string> argv = converter({"-i", "-k"});
      if (utf8_) argv.emplace_back("-u");
      argv.push_back("-o");
      argv.push_back(name);
      if (transposing()) {
        argv.push_back("conv" + std::to_string(r + 1) + ".abc");
      } else {
        argv.push_back(absolute(options_.selections[r].argument));
      }
      run_command({argv, folder_, folder_ + "/" + name + ".out"});
      std::string records_text = read_file(folder_ + "/" + name);
      std::vector<IndexRecord> records = read_index(records_text);
      std::vector<TypesetTune> typeset;
      for (size_t id = 0; id < tunes_.size(); ++id) {
        const BookTune& tune = tunes_[id];
        if (tune.section != static_cast<int>(r)) continue;
        typeset.push_back({tune.tex.number, tune.tex.title, static_cast<int>(id)});
      }
      std::vector<int> matched = match_records(records, typeset);
      for (size_t i = 0; i < records.size(); ++i) {
        all.push_back(records[i]);
        ids.push_back(matched[i]);
        text += records[i].text;
      }
    }
    // Each sorted record is matched to the first unused record of the same
    // text, which knows its tune and so its page.
    std::map<std::string, std::vector<size_t>> by_text;
    for (size_t i = all.size(); i-- > 0;) by_text[all[i].text].push_back(i);
    auto page_of = [&](size_t i) {
      if (ids[i] < 0) return 0;
      const BookTune& tune = tunes_[static_cast<size_t>(ids[i])];
      return tune.left_out ? 0 : tune.page;
    };
    int back_pages = 0;
    std::string back = back_begin_tex(last_page_ + 1);
    std::vector<std::pair<size_t, int>> incipits;  // a tune's first record, its page
    struct Wanted {
      const char* heading;
      const char* priority;
      bool wanted;
      int group;  // 0 none, 1 key, 2 rhythm
    };
    for (const Wanted& index :
         {Wanted{"Index of titles", "T", true, 0},
          Wanted{"Index by key", "KT", options_.key_index, 1},
          Wanted{"Index by rhythm", "RT", options_.rhythm_index, 2}}) {
      if (!index.wanted) continue;
      std::string name = std::string("sorted-") + index.priority;
      write_file(folder_ + "/" + name, text);
      fs::copy_file(book_format_, folder_ + "/" + name + ".fmt",
                    fs::copy_options::overwrite_existing, error);
      std::vector<std::string> argv{tessaly_, "-f", name, "-p", index.priority};
      if (utf8_) argv.emplace_back("-u");
      if (run_command({argv, folder_, folder_ + "/" + name + ".out"}) != 0) {
        say("tessaly could not sort the book's index:");
        std::fprintf(
            stderr, "  %s\n",
            without_folder(read_file(folder_ + "/" + name + ".out"), folder_).c_str());
        return false;
      }
      std::map<std::string, std::vector<size_t>> pool = by_text;
      std::vector<IndexEntry> entries;
      for (const IndexRecord& record : read_index(read_file(folder_ + "/" + name))) {
        auto it = pool.find(record.text);
        if (it == pool.end() || it->second.empty()) continue;
        size_t i = it->second.back();
        it->second.pop_back();
        int page = page_of(i);
        if (page <= 0) continue;
        std::string group = index.group == 1   ? record.key
                            : index.group == 2 ? record.rhythm
                                               : "";
        if (index.group == 2 && group.empty()) group = "(no rhythm)";
        entries.push_back({record.title, page, group});
        bool first_title = i == 0 || ids[i - 1] != ids[i];
        if (index.group == 0 && first_title) incipits.emplace_back(i, page);
      }
      back += index_tex(index.heading, entries);
    }
    back += back_end_tex();
    std::string problem = typeset_plain(folder_, "back", back, tools_, &back_pages);
    if (!problem.empty()) {
      say("TeX stopped on the book's index: " + without_folder(problem, folder_));
      return false;
    }
    pieces_.push_back(folder_ + "/back.pdf");
    if (options_.incipits && !make_incipits(all, incipits, last_page_ + back_pages + 1)) {
      return false;
    }
    // The title page and, for several sections, the contents.
    std::vector<std::pair<std::string, int>> contents;
    if (options_.selections.size() > 1) {
      for (size_t r = 0; r < headings_.size(); ++r) {
        int first = 0;
        for (const BookTune& tune : tunes_) {
          if (tune.section == static_cast<int>(r) && !tune.left_out && tune.page > 0) {
            first = tune.page;
            break;
          }
        }
        if (first > 0) contents.emplace_back(headings_[r], first);
      }
    }
    problem =
        typeset_plain(folder_, "front", front_tex(front_, contents), tools_, nullptr);
    if (!problem.empty()) {
      say("TeX stopped on the book's title page: " + without_folder(problem, folder_));
      return false;
    }
    pieces_.insert(pieces_.begin(), folder_ + "/front.pdf");
    return true;
  }

  // The page of incipits: the opening bars of each tune (of its record
  // `first`, with the tune's page), converted as tunes of their own and set
  // small, one line each, from page `first_page` on.
  bool make_incipits(const std::vector<IndexRecord>& records,
                     const std::vector<std::pair<size_t, int>>& wanted, int first_page) {
    std::vector<const IndexRecord*> openings;
    for (const auto& [i, page] : wanted) openings.push_back(&records[i]);
    write_file(folder_ + "/incipits.abc", incipits_abc(openings));
    std::vector<std::string> argv = converter({"-x", "-k"});
    argv.insert(argv.end(), {"-o", "incipits.tex", "incipits.abc"});
    run_command({argv, folder_, folder_ + "/incipits.out"});
    TexSource source = split_tex(read_file(folder_ + "/incipits.tex"));
    std::vector<BookTune> tunes;
    for (TexTune& tex : source.tunes) {
      size_t number = static_cast<size_t>(std::atoi(tex.number.c_str()));
      if (number < 1 || number > wanted.size()) continue;
      BookTune tune;
      tex.text = "\\abcincipit{" + tex_escape(openings[number - 1]->title) + "}{" +
                 std::to_string(wanted[number - 1].second) + "}%\n" + tex.text;
      tex.lines += 1;
      tune.tex = std::move(tex);
      tune.file = "incipits";
      tunes.push_back(std::move(tune));
    }
    if (tunes.empty()) return true;
    TypesetJob job;
    job.folder = folder_;
    job.prologue =
        source.prologue + "\\abcbarnumbers{none}\\abcincipits{" + std::to_string(first_page) + "}\n";
    job.epilogue = source.epilogue;
    job.tools = tools_;
    job.jobs = 1;  // one part: its pages are numbered in one run
    job.first_page = first_page;
    job.name = "incipits";
    TypesetResult result = typeset(job, tunes);
    if (!result.ok) {
      say("TeX stopped on the page of incipits: " +
          without_folder(result.error, folder_));
      return false;
    }
    // An incipit that cannot be set is left out of its page; the tune is
    // in the book all the same.
    int left_out = 0;
    for (const BookTune& tune : tunes) left_out += tune.left_out;
    if (left_out > 0) {
      say(std::to_string(left_out) + " of " + std::to_string(tunes.size()) +
          " incipits left out: TeX could not set their opening bars");
    }
    pieces_.insert(pieces_.end(), result.pdfs.begin(), result.pdfs.end());
    return true;
  }

  bool join_pdfs() {
    std::string joined = folder_ + "/joined.pdf";
    if (pieces_.size() == 1) {
      joined = pieces_[0];
    } else {
      std::vector<std::string> argv{"pdfunite"};
      for (const std::string& piece : pieces_) argv.push_back(piece);
      argv.push_back(joined);
      if (run_command({argv, folder_, folder_ + "/pdfunite.out"}) != 0) {
        say("pdfunite could not join the parts of the PDF");
        return false;
      }
    }
    std::error_code error;
    fs::copy_file(joined, pdf_, fs::copy_options::overwrite_existing, error);
    if (error) {
      say("cannot write " + pdf_);
      return false;
    }
    return true;
  }

  const PdfOptions& options_;
  const PdfSetup& setup_;
  WorkFolder work_;
  std::string folder_;
  std::string morvalen_, tessaly_, header_, book_format_, pdf_;
  TexTools tools_;
  int jobs_ = 1;
  bool utf8_ = false;
  FrontMatter front_;
  std::string prologue_, epilogue_;
  std::vector<std::string> headings_;
  std::vector<BookTune> tunes_;
  std::vector<std::string> pieces_;
  int last_page_ = 0;
  int status_ = 0;
};

}  // namespace

int run_pdf_command(const PdfOptions& options, const PdfSetup& setup) {
  // TeX's log keeps long lines whole, so that an error's line is read
  // right.
  setenv("max_print_line", "10000", 1);
  setenv("error_line", "254", 1);
  setenv("half_error_line", "238", 1);
  PdfRun run(options, setup);
  return run.run();
}
