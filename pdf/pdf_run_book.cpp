// The PDF command's run: the book around the tunes, its indexes with their
// pages, the page of incipits, and the title page with the contents (see
// pdf_run.h).
#include <cstdio>
#include <cstdlib>
#include <map>

#include "pdf/pdf_run.h"
#include "pdf/process.h"
#include "pdf/text_files.h"

bool PdfRun::book_records(std::vector<TuneRecord>& all) {
  // index.fmt is written once and read by the converter for every section.
  if (!write_file(folder_ + "/index.fmt", kBookFormat)) {
    say("cannot write in the work folder");
    return false;
  }
  // Sections are numbered from 1 to match convert's conv1, conv2, and so on. When transposing, the
  // transposed copy convN.abc that convert kept is read, so the index records match the tunes that
  // were typeset.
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
    // tune_records gives each index record its tune id by pairing this run's manifest with the
    // section's manifest and ids from convert.
    for (TuneRecord& record :
         tune_records(read_file(folder_ + "/" + name), manifest, sections_[r].manifest,
                      sections_[r].ids, transposing())) {
      all.push_back(std::move(record));
    }
  }
  return true;
}

bool PdfRun::sorted_index(const BookIndex& index, const std::vector<TuneRecord>& all,
                          std::string& tex,
                          std::vector<std::pair<size_t, int>>& incipits) {
  // Each index has its own files, named by its priority list, such as "sorted-T" or "sorted-KT",
  // so the three sorts do not overwrite each other.
  std::string name = std::string("sorted-") + index.priority;
  std::string text;
  for (const TuneRecord& record : all) text += record.record.text;
  write_file(folder_ + "/" + name, text);
  write_file(folder_ + "/" + name + ".fmt", kBookFormat);
  std::vector<std::string> argv{tessaly_, "-f", name, "-p", index.priority};
  if (utf8_) argv.emplace_back("-u");
  // tessaly's own output is shown with the work folder's paths taken out.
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
  // Indices are pushed from last to first, so each list has its earliest record at the back. If
  // records 2 and 5 share a text, the list is [5, 2]: the first match takes 2, and the next takes
  // 5.
  for (size_t i = all.size(); i-- > 0;) pool[all[i].record.text].push_back(i);
  std::vector<IndexEntry> entries;
  for (const IndexRecord& record : read_index(read_file(folder_ + "/" + name))) {
    auto it = pool.find(record.text);
    // A sorted text with no unused record left is skipped. So is a tune not converted or left out,
    // whose page is 0.
    if (it == pool.end() || it->second.empty()) continue;
    const size_t i = it->second.back();
    it->second.pop_back();
    const int page = page_of(all[i].id);
    if (page <= 0) continue;
    std::string group = index.group == BookIndex::kKey      ? record.key
                        : index.group == BookIndex::kRhythm ? record.rhythm
                                                            : "";
    // A record with no rhythm gets its own group, while an empty key stays empty.
    if (index.group == BookIndex::kRhythm && group.empty()) group = "(no rhythm)";
    entries.push_back({record.title, page, group});
    // Only the index of titles gives incipits, and only from each tune's first title record, so a
    // tune gets at most one incipit, in title order.
    if (index.group == BookIndex::kNone && all[i].first_title)
      incipits.emplace_back(i, page);
  }
  tex += index_tex(index.heading, entries);
  return true;
}

int PdfRun::page_of(int id) const {
  // An id of -1 marks a tune the converter did not convert.
  if (id < 0) return 0;
  const BookTune& tune = tunes_[static_cast<size_t>(id)];
  return tune.left_out ? 0 : tune.page;
}

// The back matter is set first, because its pages follow the tunes' last page. The incipits follow
// the back pages: with tunes ending on page 40 and a three-page index, the index starts on 41 and
// the incipits on 44. The front matter is set last, once contents() can read the pages, and is put
// before every other part.
bool PdfRun::make_book() {
  std::vector<TuneRecord> all;
  if (!book_records(all)) return false;
  std::string back = back_begin_tex(last_page_ + 1);
  std::vector<std::pair<size_t, int>> incipits;  // a tune's first record, its page
  // The index of titles is always made. It also collects the incipits, while the key and rhythm
  // indexes depend on their options.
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

std::vector<std::pair<std::string, int>> PdfRun::contents() const {
  std::vector<std::pair<std::string, int>> contents;
  // With a single selection there are no contents.
  if (options_.selections.size() < 2) return contents;
  // A section takes the page of its first typeset tune, and a section whose tunes were all left
  // out gets no line.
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

bool PdfRun::make_incipits(const std::vector<TuneRecord>& records,
                           const std::vector<std::pair<size_t, int>>& wanted,
                           int first_page) {
  std::vector<const IndexRecord*> openings;
  // The pointers follow the order of `wanted`, so a position in `openings` matches the same
  // position in `wanted`.
  for (const auto& [i, page] : wanted) openings.push_back(&records[i].record);
  write_file(folder_ + "/incipits.abc", incipits_abc(openings));
  std::vector<std::string> argv = converter({"-x", "-k"});
  argv.insert(argv.end(), {"-o", "incipits.tex", "incipits.abc"});
  std::vector<ManifestTune> manifest;
  if (!run_converter(argv, "incipits.list", folder_ + "/incipits.out", manifest))
    return false;
  TexSource source;
  std::string problem = split_tex(read_file(folder_ + "/incipits.tex"), manifest, source);
  if (!problem.empty()) {
    say("the page of incipits: " + problem);
    return false;
  }
  std::vector<BookTune> tunes;
  for (TexTune& tex : source.tunes) {
    // The tune's number is read as its 1-based position in `wanted`. atoi gives 0 for text that is
    // not a number, so such a tune, like one out of range, is skipped.
    size_t number = static_cast<size_t>(std::atoi(tex.number.c_str()));
    if (number < 1 || number > wanted.size()) continue;
    BookTune tune;
    // The title and page are put before the music, and `lines` grows by one for the added line.
    tex.text = "\\abcincipit{" + tex_escape(openings[number - 1]->title) + "}{" +
               std::to_string(wanted[number - 1].second) + "}%\n" + tex.text;
    tex.lines += 1;
    tune.tex = std::move(tex);
    tune.file = "incipits";
    tunes.push_back(std::move(tune));
  }
  return typeset_incipits(source, tunes, first_page);
}

bool PdfRun::typeset_incipits(const TexSource& source, std::vector<BookTune>& tunes,
                              int first_page) {
  // With no incipits to set, nothing is added, and the book goes on.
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
    say("TeX stopped on the page of incipits: " + without_folder(result.error, folder_));
    return false;
  }
  // An incipit that cannot be set is left out of its page; the tune is
  // in the book all the same.
  int left_out = 0;
  // left_out is a bool, so each incipit left out adds 1.
  for (const BookTune& tune : tunes) left_out += tune.left_out;
  if (left_out > 0) {
    say(std::to_string(left_out) + " of " + std::to_string(tunes.size()) +
        " incipits left out: TeX could not set their opening bars");
  }
  pieces_.insert(pieces_.end(), result.pdfs.begin(), result.pdfs.end());
  return true;
}
