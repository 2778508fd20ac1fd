// The PDF command's run: its frame, finding what it needs, preparing the
// work folder and joining the parts (see pdf_run.h).
#include "pdf/pdf_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "pdf/process.h"
#include "pdf/text_files.h"
#include "pdf/utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTexPackages =
    "texlive-music texlive-fonts-recommended texlive-plain-generic";

}  // namespace

void PdfRun::say(const std::string& text) {
  std::fprintf(stderr, "morvalen-pdf: %s\n", text.c_str());
}

// The steps run in this order, and any failure ends the run with 1. The output name is settled
// first, so a PDF that would overwrite an input is refused before tools are looked for. Otherwise
// the result is status_, which a converter exit or a tune TeX stopped on may have set to 1 even
// though a PDF was written.
int PdfRun::run() {
  if (!settle_output()) return 1;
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

bool PdfRun::find_tools() {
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
  // These four must be on the PATH. kpsewhich is then asked for musixtex.tex with its output
  // discarded, so a TeX without MusiXTeX is caught before anything is typeset.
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
  // -j wins when given. hardware_concurrency may report 0, so max keeps at least one part.
  jobs_ = options_.jobs > 0
              ? options_.jobs
              : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // Joining parts needs pdfunite; without it everything is one part.
  if (!on_path("pdfunite")) {
    if (options_.book) {
      say("pdfunite is needed for a book; on Debian: apt-get install poppler-utils");
      return false;
    }
    // With one part, pieces_ holds a single PDF, and join_pdfs copies it without pdfunite.
    jobs_ = 1;
  }
  return true;
}

bool PdfRun::settle_output() {
  // front() requires at least one selection. The name is -o, else "music.pdf" for the standard
  // input, else the first file's name with ".abc" replaced: "reels.abc" gives "reels.pdf".
  std::string first = options_.selections.front().file;
  const std::string given = !options_.output.empty() ? options_.output
                           : first == "-"           ? "music.pdf"
                                                    : without_abc(first) + ".pdf";
  pdf_ = absolute(given);
  for (const Selection& selection : options_.selections) {
    if (selection.file == "-") continue;
    // The converter reads the name as given, or with ".abc" after it.
    for (const std::string& input : {selection.file, selection.file + ".abc"}) {
      std::error_code error;
      // equivalent reports an error when either file does not exist yet, so a new PDF name passes.
      // Only an existing file that is the same as the input is refused.
      if (fs::equivalent(pdf_, input, error) && !error) {
        say("output file " + given + " is also an input");
        return false;
      }
    }
  }
  return true;
}

bool PdfRun::prepare_folder() {
  std::error_code error;
  fs::copy_file(header_, folder_ + "/header.tex", error);
  if (error) {
    say("cannot copy the macro file into the work folder");
    return false;
  }
  std::string dscgrphy = fs::path(header_).parent_path().string() + "/dscgrphy.tex";
  // These copies are optional, and their errors are not checked. "settings" is taken from the
  // current folder.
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
    // A front-matter file replaces all of front_. Each non-empty command-line field then overrides
    // its own field.
    front_ = from_file;
  }
  // Options on the command line win over the file.
  const FrontMatter& given = options_.front;
  if (!given.title.empty()) front_.title = given.title;
  if (!given.subtitle.empty()) front_.subtitle = given.subtitle;
  if (!given.compiler.empty()) front_.compiler = given.compiler;
  if (!given.date.empty()) front_.date = given.date;
  // With no title anywhere, the title comes from the PDF's file name.
  if (front_.title.empty()) front_.title = file_stem(fs::path(pdf_).filename().string());
  // utf8_ is set only for a book, because only the book's index reads it.
  utf8_ = options_.book && files_in_utf8(options_.selections);
  return true;
}

bool PdfRun::join_pdfs() {
  std::string joined = folder_ + "/joined.pdf";
  // A single part is used where it stands. Several parts are joined by pdfunite into joined.pdf,
  // with its output kept in pdfunite.out.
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
  // Written beside the PDF under a name of its own, then renamed into
  // place, so that an old PDF stays whole until the new one is.
  std::string temporary = pdf_ + ".XXXXXX";
  // mkstemp makes a unique file in the PDF's own folder, so the rename stays on one file system
  // and replaces the old PDF in one step.
  const int fd = mkstemp(temporary.data());
  std::error_code error;
  if (fd >= 0) {
    close(fd);
    fs::copy_file(joined, temporary, fs::copy_options::overwrite_existing, error);
    // The permissions a new file gets (mkstemp's are the owner's alone).
    const mode_t mask = umask(0);
    umask(mask);
    if (!error) fs::permissions(temporary, static_cast<fs::perms>(0666 & ~mask), error);
    if (!error) fs::rename(temporary, pdf_, error);
  }
  if (fd < 0 || error) {
    // The temporary file is removed only if mkstemp made it. The message is the same for every
    // failure.
    if (fd >= 0) fs::remove(temporary, error);
    say("cannot write " + pdf_);
    return false;
  }
  return true;
}
