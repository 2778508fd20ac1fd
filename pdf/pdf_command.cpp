// The PDF command's run (see pdf_command.h).
#include "pdf/pdf_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "pdf/book.h"
#include "pdf/manifest.h"
#include "pdf/paths.h"
#include "pdf/process.h"
#include "pdf/text_files.h"
#include "pdf/typeset.h"
#include "pdf/utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTexPackages =
    "texlive-music texlive-fonts-recommended texlive-plain-generic";

void say(const std::string& text) {
  std::fprintf(stderr, "morvalen-pdf: %s\n", text.c_str());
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
    if (!convert()) return 1;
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

  // Runs the converter with `argv` and the manifest `list` in the work
  // folder, its output to `log` (or ours when empty), and reads the
  // manifest into `manifest`. Returns false, having said why, when the
  // manifest cannot be read.
  bool run_converter(std::vector<std::string> argv, const std::string& list,
                     const std::string& log, std::vector<ManifestTune>& manifest) {
    argv.insert(argv.begin() + 1, {"-m", list});
    std::fflush(stdout);
    if (run_command({argv, folder_, log, !log.empty()}) != 0) status_ = 1;
    std::string problem = read_manifest(read_file(folder_ + "/" + list), manifest);
    if (!problem.empty()) say("the converter's manifest " + list + ": " + problem);
    return problem.empty();
  }

  // Converts each selection on its own, so that every tune's file is
  // known, and takes the output apart into tunes by the converter's
  // manifest. Returns false, having said why, when the output cannot be
  // taken apart.
  bool convert() {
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
      Section section;
      if (!run_converter(argv, name + ".list", "", section.manifest)) return false;
      if (transposing()) {
        std::error_code error;
        fs::rename(folder_ + "/transpose.abc", folder_ + "/" + name + ".abc", error);
      }
      TexSource source;
      std::string problem =
          split_tex(read_file(folder_ + "/" + name + ".tex"), section.manifest, source);
      if (!problem.empty()) {
        say(problem);
        return false;
      }
      if (prologue_.empty() && !source.tunes.empty()) {
        prologue_ = source.prologue;
        if (!options_.bar_numbers.empty())
          prologue_ += "\\abcbarnumbers{" + options_.bar_numbers + "}\n";
        epilogue_ = source.epilogue;
      }
      headings_.push_back(section_heading(selection));
      section.ids.assign(section.manifest.size(), -1);
      for (TexTune& tex : source.tunes) {
        section.ids[tex.entry] = static_cast<int>(tunes_.size());
        BookTune tune;
        tune.tex = std::move(tex);
        tune.file = selection.file;
        tune.section = static_cast<int>(r);
        tunes_.push_back(std::move(tune));
      }
      sections_.push_back(std::move(section));
    }
    if (options_.selections.size() == 1 && options_.selections[0].heading.empty() &&
        front_.headings.empty()) {
      headings_[0] = front_.title;
    }
    return true;
  }

  // The heading of `selection`'s section: given before it, or in the
  // front matter for its file, or the file's name.
  std::string section_heading(const Selection& selection) const {
    if (!selection.heading.empty()) return selection.heading;
    auto it = front_.headings.find(selection.file);
    if (it == front_.headings.end()) it = front_.headings.find(file_stem(selection.file));
    return it != front_.headings.end() ? it->second : file_stem(selection.file);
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

  // Names every tune that is not in the PDF, in the order of the book:
  // those the converter left out, and those TeX stopped on.
  void report_left_out() {
    for (size_t r = 0; r < sections_.size(); ++r) {
      const Section& section = sections_[r];
      for (size_t e = 0; e < section.manifest.size(); ++e) {
        const ManifestTune& entry = section.manifest[e];
        const std::string name = "left out " + options_.selections[r].file + ":" +
                                 entry.number + " " + entry.heading;
        if (entry.outcome == ManifestTune::Outcome::kNoMusic) {
          say(name + ": it has no music");
        } else if (entry.outcome == ManifestTune::Outcome::kError) {
          say(name + ": " + entry.why);
        } else if (section.ids[e] >= 0 &&
                   tunes_[static_cast<size_t>(section.ids[e])].left_out) {
          status_ = 1;
          say(name + ": TeX stopped on it:");
          const std::string why =
              without_folder(tunes_[static_cast<size_t>(section.ids[e])].why, folder_);
          std::fprintf(stderr, "  %s\n", why.c_str());
        }
      }
    }
  }

  // The index records of every section with their tunes: the converter's
  // index of each in the book's layout, its records given their tunes by
  // the manifests of the index and of the TeX.
  bool book_records(std::vector<TuneRecord>& all) {
    if (!write_file(folder_ + "/index.fmt", kBookFormat)) {
      say("cannot write in the work folder");
      return false;
    }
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
      std::vector<ManifestTune> manifest;
      if (!run_converter(argv, name + ".list", folder_ + "/" + name + ".out", manifest)) {
        return false;
      }
      for (TuneRecord& record :
           tune_records(read_file(folder_ + "/" + name), manifest, sections_[r].manifest,
                        sections_[r].ids, transposing())) {
        all.push_back(std::move(record));
      }
    }
    return true;
  }

  // An index of the book's back matter: its heading, tessaly's priority
  // list, and what its entries are grouped by.
  struct BookIndex {
    const char* heading;
    const char* priority;
    enum Group { kNone, kKey, kRhythm } group;
  };

  // The TeX of the index `index` of the records `all` sorted by tessaly,
  // each entry with its tune's page; a record whose tune is not typeset is
  // left out. For the index of titles, fills in `incipits`: each tune's
  // first record and page, in the index's order. Returns false, having
  // said why, when tessaly fails.
  bool sorted_index(const BookIndex& index, const std::vector<TuneRecord>& all,
                    std::string& tex, std::vector<std::pair<size_t, int>>& incipits) {
    std::string name = std::string("sorted-") + index.priority;
    std::string text;
    for (const TuneRecord& record : all) text += record.record.text;
    write_file(folder_ + "/" + name, text);
    write_file(folder_ + "/" + name + ".fmt", kBookFormat);
    std::vector<std::string> argv{tessaly_, "-f", name, "-p", index.priority};
    if (utf8_) argv.emplace_back("-u");
    if (run_command({argv, folder_, folder_ + "/" + name + ".out"}) != 0) {
      say("tessaly could not sort the book's index:");
      std::fprintf(
          stderr, "  %s\n",
          without_folder(read_file(folder_ + "/" + name + ".out"), folder_).c_str());
      return false;
    }
    // Each sorted record is the first unused record of the same text: the
    // sort keeps the order of records equal on every key.
    std::map<std::string, std::vector<size_t>> pool;
    for (size_t i = all.size(); i-- > 0;) pool[all[i].record.text].push_back(i);
    std::vector<IndexEntry> entries;
    for (const IndexRecord& record : read_index(read_file(folder_ + "/" + name))) {
      auto it = pool.find(record.text);
      if (it == pool.end() || it->second.empty()) continue;
      const size_t i = it->second.back();
      it->second.pop_back();
      const int page = page_of(all[i].id);
      if (page <= 0) continue;
      std::string group = index.group == BookIndex::kKey      ? record.key
                          : index.group == BookIndex::kRhythm ? record.rhythm
                                                              : "";
      if (index.group == BookIndex::kRhythm && group.empty()) group = "(no rhythm)";
      entries.push_back({record.title, page, group});
      if (index.group == BookIndex::kNone && all[i].first_title)
        incipits.emplace_back(i, page);
    }
    tex += index_tex(index.heading, entries);
    return true;
  }

  // The page of the book's tune `id`; 0 for none, or a tune left out.
  int page_of(int id) const {
    if (id < 0) return 0;
    const BookTune& tune = tunes_[static_cast<size_t>(id)];
    return tune.left_out ? 0 : tune.page;
  }

  // The book's back matter (its indexes, then the incipits) and its front
  // matter: the title page and, for several sections, the contents.
  bool make_book() {
    std::vector<TuneRecord> all;
    if (!book_records(all)) return false;
    std::string back = back_begin_tex(last_page_ + 1);
    std::vector<std::pair<size_t, int>> incipits;  // a tune's first record, its page
    for (const auto& [index, wanted] :
         {std::pair{BookIndex{"Index of titles", "T", BookIndex::kNone}, true},
          std::pair{BookIndex{"Index by key", "KT", BookIndex::kKey}, options_.key_index},
          std::pair{BookIndex{"Index by rhythm", "RT", BookIndex::kRhythm},
                    options_.rhythm_index}}) {
      if (wanted && !sorted_index(index, all, back, incipits)) return false;
    }
    back += back_end_tex();
    int back_pages = 0;
    std::string problem = typeset_plain(folder_, "back", back, tools_, &back_pages);
    if (!problem.empty()) {
      say("TeX stopped on the book's index: " + without_folder(problem, folder_));
      return false;
    }
    pieces_.push_back(folder_ + "/back.pdf");
    if (options_.incipits && !make_incipits(all, incipits, last_page_ + back_pages + 1)) {
      return false;
    }
    problem =
        typeset_plain(folder_, "front", front_tex(front_, contents()), tools_, nullptr);
    if (!problem.empty()) {
      say("TeX stopped on the book's title page: " + without_folder(problem, folder_));
      return false;
    }
    pieces_.insert(pieces_.begin(), folder_ + "/front.pdf");
    return true;
  }

  // The contents, for several sections: each section's heading and the
  // page of its first tune in the book.
  std::vector<std::pair<std::string, int>> contents() const {
    std::vector<std::pair<std::string, int>> contents;
    if (options_.selections.size() < 2) return contents;
    for (size_t r = 0; r < headings_.size(); ++r) {
      for (const BookTune& tune : tunes_) {
        if (tune.section == static_cast<int>(r) && !tune.left_out && tune.page > 0) {
          contents.emplace_back(headings_[r], tune.page);
          break;
        }
      }
    }
    return contents;
  }

  // The page of incipits: the opening bars of each tune (of its record
  // `first`, with the tune's page), converted as tunes of their own and set
  // small, one line each, from page `first_page` on.
  bool make_incipits(const std::vector<TuneRecord>& records,
                     const std::vector<std::pair<size_t, int>>& wanted, int first_page) {
    std::vector<const IndexRecord*> openings;
    for (const auto& [i, page] : wanted) openings.push_back(&records[i].record);
    write_file(folder_ + "/incipits.abc", incipits_abc(openings));
    std::vector<std::string> argv = converter({"-x", "-k"});
    argv.insert(argv.end(), {"-o", "incipits.tex", "incipits.abc"});
    std::vector<ManifestTune> manifest;
    if (!run_converter(argv, "incipits.list", folder_ + "/incipits.out", manifest))
      return false;
    TexSource source;
    std::string problem =
        split_tex(read_file(folder_ + "/incipits.tex"), manifest, source);
    if (!problem.empty()) {
      say("the page of incipits: " + problem);
      return false;
    }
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
    return typeset_incipits(source, tunes, first_page);
  }

  // Typesets the incipits `tunes`, of the converter's output `source`, as
  // one part from page `first_page` on.
  bool typeset_incipits(const TexSource& source, std::vector<BookTune>& tunes,
                        int first_page) {
    if (tunes.empty()) return true;
    TypesetJob job;
    job.folder = folder_;
    job.prologue = source.prologue + "\\abcbarnumbers{none}\\abcincipits{" +
                   std::to_string(first_page) + "}\n";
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
  std::string morvalen_, tessaly_, header_, pdf_;
  TexTools tools_;
  int jobs_ = 1;
  bool utf8_ = false;
  FrontMatter front_;
  std::string prologue_, epilogue_;
  std::vector<std::string> headings_;
  std::vector<BookTune> tunes_;
  // Each selection's tunes as the converter's manifest lists them, and the
  // id in `tunes_` of each (-1 for a tune not converted).
  struct Section {
    std::vector<ManifestTune> manifest;
    std::vector<int> ids;
  };
  std::vector<Section> sections_;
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
