// The PDF command's run: the selections converted, taken apart into tunes
// and typeset in parts, and the tunes left out named (see pdf_run.h).
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "pdf/pdf_run.h"
#include "pdf/process.h"
#include "pdf/text_files.h"

namespace fs = std::filesystem;

std::vector<std::string> PdfRun::converter(std::initializer_list<const char*> own) const {
  // The program comes first, then the caller's own flags. -l is added unless the strict reading
  // was asked for.
  std::vector<std::string> argv{morvalen_};
  for (const char* arg : own) argv.emplace_back(arg);
  if (!options_.strict) argv.emplace_back("-l");
  return argv;
}

bool PdfRun::transposing() const {
  for (const std::string& option : options_.converter_options) {
    // Any converter option that starts with "-t" counts, whether "-t" alone or with a value joined
    // to it.
    if (option.rfind("-t", 0) == 0) return true;
  }
  return false;
}

bool PdfRun::run_converter(std::vector<std::string> argv, const std::string& list,
                           const std::string& log, std::vector<ManifestTune>& manifest) {
  // The manifest option goes right after the program's name, before every other argument.
  argv.insert(argv.begin() + 1, {"-m", list});
  // stdout is flushed so that the command's earlier output comes before the converter's when both
  // write to the same place.
  std::fflush(stdout);
  // A failing exit only marks the status, and the run goes on. Only a manifest that cannot be read
  // stops it.
  if (run_command({argv, folder_, log, !log.empty()}) != 0) status_ = 1;
  std::string problem = read_manifest(read_file(folder_ + "/" + list), manifest);
  if (!problem.empty()) say("the converter's manifest " + list + ": " + problem);
  return problem.empty();
}

bool PdfRun::convert() {
  for (size_t r = 0; r < options_.selections.size(); ++r) {
    const Selection& selection = options_.selections[r];
    std::string name = "conv" + std::to_string(r + 1);
    std::vector<std::string> argv = converter({"-x", "-k"});
    for (const std::string& option : options_.converter_options) argv.push_back(option);
    argv.push_back("-o");
    argv.push_back(name + ".tex");
    // The TeX lines given before the file come before it and those after come after it, so each
    // keeps its place around the tunes.
    for (const std::string& line : selection.tex_lines) argv.push_back(line);
    argv.push_back(absolute(selection.argument));
    for (const std::string& line : selection.tex_after) argv.push_back(line);
    Section section;
    if (!run_converter(argv, name + ".list", "", section.manifest)) return false;
    if (transposing()) {
      std::error_code error;
      // The converter writes the transposed tunes to transpose.abc, and each selection would
      // overwrite it. It is kept as convN.abc for book_records, and a failed rename is ignored.
      fs::rename(folder_ + "/transpose.abc", folder_ + "/" + name + ".abc", error);
    }
    TexSource source;
    std::string problem =
        split_tex(read_file(folder_ + "/" + name + ".tex"), section.manifest, source);
    if (!problem.empty()) {
      say(problem);
      return false;
    }
    // The prologue and epilogue come from the first selection that yields tunes, so a selection
    // with none does not set them.
    if (prologue_.empty() && !source.tunes.empty()) {
      prologue_ = source.prologue;
      if (!options_.bar_numbers.empty())
        prologue_ += "\\abcbarnumbers{" + options_.bar_numbers + "}\n";
      epilogue_ = source.epilogue;
    }
    headings_.push_back(section_heading(selection));
    // tex.entry is the tune's index in the manifest. An entry with no TeX keeps -1, and the rest
    // get their position in tunes_.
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
  // A single selection with no heading of its own gets the book's title as its heading.
  if (options_.selections.size() == 1 && options_.selections[0].heading.empty() &&
      front_.headings.empty()) {
    headings_[0] = front_.title;
  }
  return true;
}

std::string PdfRun::section_heading(const Selection& selection) const {
  if (!selection.heading.empty()) return selection.heading;
  auto it = front_.headings.find(selection.file);
  // The file is looked up as given, then by its stem: "music/reels.abc" is looked up as "reels".
  if (it == front_.headings.end()) it = front_.headings.find(file_stem(selection.file));
  return it != front_.headings.end() ? it->second : file_stem(selection.file);
}

bool PdfRun::typeset_tunes() {
  TypesetJob job;
  job.folder = folder_;
  job.prologue = prologue_;
  job.epilogue = epilogue_;
  job.tools = tools_;
  job.jobs = jobs_;
  job.book = options_.book;
  job.headings = headings_;
  // Progress is shown only when the standard error is a terminal.
  job.progress = isatty(STDERR_FILENO) != 0;
  TypesetResult result = typeset(job, tunes_);
  if (!result.ok) {
    say("TeX stopped on the converted tunes:");
    std::fprintf(stderr, "  %s\n", without_folder(result.error, folder_).c_str());
    return false;
  }
  // pieces_ is replaced here. The book's parts are added to it later, around these.
  pieces_ = result.pdfs;
  last_page_ = result.pages;
  return true;
}

void PdfRun::report_left_out() {
  // The current folder, as `absolute` puts it before a name.
  std::string here = absolute(".");
  here.pop_back();
  for (size_t r = 0; r < sections_.size(); ++r) {
    const Section& section = sections_[r];
    for (size_t e = 0; e < section.manifest.size(); ++e) {
      const ManifestTune& entry = section.manifest[e];
      const std::string name = "left out " + options_.selections[r].file + ":" +
                               entry.number + " " + entry.heading;
      // A tune that the converter gave an outcome of no music or of an error has no TeX. Only a
      // converted tune that TeX stopped on sets the status here.
      if (entry.outcome == ManifestTune::Outcome::kNoMusic) {
        say(name + ": it has no music");
      } else if (entry.outcome == ManifestTune::Outcome::kError) {
        // The converter names the file as the command handed it, under the
        // current folder; the user gave it as `name` says.
        say(name + ": " + without_folder(entry.why, here));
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
