// Typesetting the converted tunes in parts (see typeset.h).
#include "pdf/typeset.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "pdf/process.h"
#include "pdf/tex_log.h"
#include "pdf/text_files.h"

namespace {

// TeX's message of `error`, then the text where TeX met it between
// `before` and `after`, where the log gives it.
std::string error_text(const TexError& error, const char* before, const char* after) {
  std::string text = error.message;
  if (!error.context.empty()) text += before + error.context + after;
  return text;
}

// A TeX document of tunes: its text and the lines each tune takes.
struct Document {
  std::string text;
  std::vector<int> ids;    // the tunes, in order
  std::vector<int> first;  // each tune's first line
  std::vector<int> last;   // and its last
};

// How a document fared in TeX.
struct Outcome {
  bool ok = false;
  std::vector<TexError> errors;  // the errors of the pass that failed
  int pages = 0;                 // pages written by the last pass run
  int pass = 0;                  // the pass that failed (1 or 2), or 0
  std::string failure;           // a failure that is not a TeX error
};

// One part of the collection and what it holds.
struct Part {
  std::string name;          // its file names' stem in the work folder
  std::vector<int> ids;      // its tunes
  int first_page = 1;        // the page number it starts on
  int pages = 0;             // its pages once typeset
  Outcome outcome;           // how its last typesetting went
  std::atomic<int> pass{0};  // the pass running now, for the progress line
};

class Typesetter {
 public:
  Typesetter(const TypesetJob& job, std::vector<BookTune>& tunes)
      : job_(job), tunes_(tunes) {}

  Document document(const std::vector<int>& ids, int first_page, bool book) const {
    Document doc;
    doc.text = job_.prologue;
    doc.text += "\\pageno=" + std::to_string(first_page) + "\n";
    if (book) {
      doc.text += "\\abcbookpart\n";
      for (size_t i = 0; i < job_.headings.size(); ++i) {
        doc.text += "\\abcbooksection{" + std::to_string(i) + "}{" +
                    tex_escape(job_.headings[i]) + "}\n";
      }
    }
    int line = count_lines(doc.text) + 1;
    for (int id : ids) {
      const BookTune& tune = tunes_[static_cast<size_t>(id)];
      doc.ids.push_back(id);
      doc.first.push_back(line);
      if (book) {
        doc.text += book_tune_line(id, tune.section);
        ++line;
      }
      doc.text += tune.tex.text;
      if (!doc.text.empty() && doc.text.back() != '\n') doc.text += '\n';
      line += tune.tex.lines;
      doc.last.push_back(line - 1);
    }
    doc.text += job_.epilogue;
    return doc;
  }

  // One etex run over `name`.tex.
  Outcome tex_pass(const std::string& name, int pass, std::atomic<int>* shown) const {
    if (shown != nullptr) *shown = pass;
    Command etex{{job_.tools.etex, "-interaction=nonstopmode", name + ".tex"},
                 job_.folder,
                 job_.folder + "/" + name + ".out"};
    Outcome outcome;
    outcome.pass = pass;
    std::remove((job_.folder + "/" + name + ".log").c_str());
    if (run_command(etex) < 0) {
      outcome.failure = "TeX (" + job_.tools.etex + ") could not be run";
      return outcome;
    }
    TexLog log = read_tex_log(read_file(job_.folder + "/" + name + ".log"));
    outcome.errors = log.errors;
    outcome.pages = log.pages;
    if (outcome.errors.empty() && (!log.finished || log.pages < 0)) {
      outcome.failure = "TeX ended without writing its output";
      if (!log.finished)
        outcome.errors.push_back({"TeX ended before the end of the tunes", "", 0});
    }
    outcome.ok = outcome.errors.empty() && outcome.failure.empty();
    if (outcome.ok) outcome.pass = 0;
    return outcome;
  }

  // The passes of MusiXTeX over `doc`, written as `name`.tex: the first
  // pass alone when `full` is false.
  Outcome run(const std::string& name, const Document& doc, bool full,
              std::atomic<int>* shown) const {
    std::string stem = job_.folder + "/" + name;
    for (const char* ext : {".mx1", ".mx2", ".mxp", ".dvi", ".pdf"}) {
      std::remove((stem + ext).c_str());
    }
    Outcome outcome;
    if (!write_file(stem + ".tex", doc.text)) {
      outcome.failure = "cannot write in the work folder";
      return outcome;
    }
    outcome = tex_pass(name, 1, shown);
    if (!outcome.ok || !full) return outcome;
    if (!spacing_pass(name)) {
      outcome.ok = false;
      outcome.pass = 1;
      outcome.failure =
          "musixflx failed: " + first_line(read_file(stem + ".flx"), "musixflx");
      return outcome;
    }
    return tex_pass(name, 2, shown);
  }

  // MusiXTeX's spacing program on `name`, whose first pass went through;
  // false when it fails (its output is then in `name`.flx).
  bool spacing_pass(const std::string& name) const {
    Command flx{
        {job_.tools.musixflx, name}, job_.folder, job_.folder + "/" + name + ".flx"};
    return run_command(flx) == 0;
  }

  // The last pass of a part, with its first page number as it now stands;
  // on a failure there, or of the spacing program before it, the part is
  // settled again through all passes.
  Outcome last_pass(Part& part, bool spaced) {
    if (spaced) {
      Document doc = document(part.ids, part.first_page, job_.book);
      if (write_file(job_.folder + "/" + part.name + ".tex", doc.text)) {
        Outcome outcome = tex_pass(part.name, 2, &part.pass);
        if (outcome.ok) return outcome;
      }
    }
    return settle(part, true);
  }

  // The tunes of `doc` at the lines of `errors`; an error at no tune's line
  // gives none.
  static std::vector<int> suspects(const Document& doc,
                                   const std::vector<TexError>& errors) {
    std::set<int> found;
    for (const TexError& error : errors) {
      for (size_t i = 0; i < doc.ids.size(); ++i) {
        if (error.line >= doc.first[i] && error.line <= doc.last[i])
          found.insert(static_cast<int>(i));
      }
    }
    return std::vector<int>(found.begin(), found.end());
  }

  // Typesets the tunes of a part, the first pass alone or (`full`) all
  // passes, leaving out the tunes that stop TeX. Returns the outcome of the
  // last run: ok, or a failure that no tune explains.
  Outcome settle(Part& part, bool full) {
    std::vector<int> ids = part.ids;
    for (;;) {
      Document doc = document(ids, part.first_page, job_.book);
      Outcome outcome = run(part.name, doc, full, &part.pass);
      if (outcome.ok || !outcome.failure.empty()) {
        part.ids = ids;
        return outcome;
      }
      full = outcome.pass == 2;
      std::vector<int> bad;
      for (int at : suspects(doc, outcome.errors)) {
        int id = doc.ids[static_cast<size_t>(at)];
        std::string alone = part.name + "-alone";
        Outcome single = run(alone, document({id}, 1, false), full, nullptr);
        if (!single.ok) {
          bad.push_back(id);
          tunes_[static_cast<size_t>(id)].why = message_of(single);
        }
      }
      if (bad.empty()) {
        int id = first_failing(part.name + "-half", ids, full);
        if (id < 0) {
          part.ids = ids;
          return outcome;
        }
        bad.push_back(id);
      }
      for (int id : bad) {
        tunes_[static_cast<size_t>(id)].left_out = true;
        std::erase(ids, id);
      }
    }
  }

  // The first tune of `ids` whose document fails where the tunes before it
  // do not, by halving; -1 when the document without any tune fails too.
  int first_failing(const std::string& name, const std::vector<int>& ids, bool full) {
    Outcome failing;  // the outcome of the shortest head found failing
    auto fails = [&](size_t n) {
      std::vector<int> head(ids.begin(), ids.begin() + static_cast<long>(n));
      Outcome outcome = run(name, document(head, 1, job_.book), full, nullptr);
      if (!outcome.ok) failing = outcome;
      return !outcome.ok;
    };
    if (fails(0)) return -1;
    // The whole list fails; it is run only where no shorter head does.
    size_t good = 0, bad = ids.size();  // fails(good) is false, fails(bad) true
    while (bad - good > 1) {
      size_t mid = good + (bad - good) / 2;
      if (fails(mid)) {
        bad = mid;
      } else {
        good = mid;
      }
    }
    if (bad == ids.size()) fails(bad);
    int id = ids[bad - 1];
    tunes_[static_cast<size_t>(id)].why = message_of(failing);
    return id;
  }

  static std::string first_line(const std::string& text, const std::string& fallback) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty()) return line;
    }
    return fallback;
  }

  static std::string message_of(const Outcome& outcome) {
    if (!outcome.failure.empty()) return outcome.failure;
    if (outcome.errors.empty()) return "TeX stopped";
    return error_text(outcome.errors.front(), "\n  at: ", "");
  }

  const TypesetJob& job_;
  std::vector<BookTune>& tunes_;
};

// The tunes in `parts` parts in order, of about equal length but the
// first, which is `first` times as long as each of the others.
std::vector<std::vector<int>> share_out(const std::vector<BookTune>& tunes, int parts,
                                        double first) {
  double total = 0;
  for (const BookTune& tune : tunes) total += tune.tex.lines;
  double unit = total / (first + parts - 1);
  std::vector<std::vector<int>> shares(1);
  double so_far = 0;
  for (size_t i = 0; i < tunes.size(); ++i) {
    double due = unit * (first + static_cast<double>(shares.size()) - 1);
    if (so_far >= due && static_cast<int>(shares.size()) < parts &&
        !shares.back().empty()) {
      shares.emplace_back();
    }
    shares.back().push_back(static_cast<int>(i));
    so_far += tunes[i].tex.lines;
  }
  return shares;
}

// Counts in TeX's terminal output `text`: the tunes begun (each \message
// line of a tune has a run of at least ten asterisks before and after its
// title) and the pages shipped out ("[n").
void count_progress(const std::string& text, int* tunes, int* pages) {
  int runs = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '*') {
      if (text[i] == '[' && i + 1 < text.size() && text[i + 1] >= '0' &&
          text[i + 1] <= '9') {
        ++*pages;
      }
      ++i;
      continue;
    }
    size_t end = text.find_first_not_of('*', i);
    if (end == std::string::npos) end = text.size();
    if (end - i >= 10) ++runs;
    i = end;
  }
  *tunes += runs / 2;
}

// The progress line of a pass on the standard error, written over itself:
// the tunes begun and the pages written by the parts so far.
void show_progress(const TypesetJob& job, std::vector<Part>& parts, size_t total,
                   const char* pass) {
  int tunes = 0, pages = 0;
  for (Part& part : parts) {
    count_progress(read_file(job.folder + "/" + part.name + ".out"), &tunes, &pages);
  }
  std::fprintf(stderr, "\rmorvalen-pdf: TeX, %s: %d of %zu tunes, %d pages ", pass,
               std::min<int>(tunes, static_cast<int>(total)), total, pages);
  std::fflush(stderr);
}

// The parts of `tunes`: at least about 20 tunes each, as many as may run
// at once. In a book the first part is the smaller (see PageChain).
std::vector<Part> make_parts(const TypesetJob& job, const std::vector<BookTune>& tunes) {
  int count = std::max(1, std::min(job.jobs, static_cast<int>(tunes.size() / 20)));
  std::vector<std::vector<int>> shares = share_out(tunes, count, job.book ? 0.5 : 1.0);
  std::vector<Part> parts(shares.size());
  for (size_t i = 0; i < shares.size(); ++i) {
    parts[i].name = job.name + std::to_string(i + 1);
    parts[i].ids = shares[i];
  }
  return parts;
}

// The page number each part starts on, passed from part to part. In a
// book the pages show their numbers, so a part's last pass waits for the
// pages of the parts before it; the first part is the smallest, so that
// its last pass is done about when the next part's first pass is.
class PageChain {
 public:
  PageChain(size_t parts, int first_page) : first_page_(parts + 1, -1) {
    first_page_[0] = first_page;
  }

  // Waits until the first page of part `k` is known, or a part before it
  // failed; returns that page, or -1 when no number will come.
  int wait(size_t k) {
    std::unique_lock<std::mutex> wait(lock_);
    told_.wait(wait, [&] { return first_page_[k] >= 0 || stopped_; });
    return first_page_[k];
  }

  // Tells the parts that wait that part `k + 1` starts on `next_page`, and
  // (`failure`) that a part failed.
  void publish(size_t k, int next_page, bool failure) {
    std::lock_guard<std::mutex> guard(lock_);
    first_page_[k + 1] = next_page;
    stopped_ = stopped_ || failure;
    told_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable told_;
  std::vector<int> first_page_;  // each part's, once known
  bool stopped_ = false;         // a part failed: no number will come
};

// Runs the passes of part `k` on its own: the first pass (leaving out the
// tunes that stop TeX), musixflx, in a book the wait for its first page,
// the last pass and its PDF.
void typeset_part(const TypesetJob& job, Typesetter& setter, PageChain& pages, Part& part,
                  size_t k) {
  part.outcome = setter.settle(part, false);
  bool flx = part.outcome.ok && setter.spacing_pass(part.name);
  if (job.book) {
    int first_page = pages.wait(k);
    if (first_page < 0) {
      pages.publish(k, -1, true);
      return;
    }
    part.first_page = first_page;
  }
  if (part.outcome.ok) part.outcome = setter.last_pass(part, flx);
  part.pages = part.outcome.ok ? part.outcome.pages : 0;
  pages.publish(k, part.first_page + part.pages, !part.outcome.ok);
  if (part.outcome.ok && !part.ids.empty()) {
    Command pdf{{job.tools.dvipdf, "-q", part.name + ".dvi"},
                job.folder,
                job.folder + "/" + part.name + ".dvipdf"};
    if (run_command(pdf) != 0) part.outcome.failure = "the DVI-to-PDF converter failed";
  }
}

// Shows the progress line of the parts' passes, a new line for the last
// pass, until all `parts` are `done`.
void watch_progress(const TypesetJob& job, std::vector<Part>& parts, size_t total,
                    const std::atomic<int>& done) {
  int shown = 1;
  while (done < static_cast<int>(parts.size())) {
    int pass = 2;
    for (Part& part : parts) pass = std::min(pass, std::max(1, part.pass.load()));
    if (pass > shown) std::fputc('\n', stderr);
    shown = pass;
    show_progress(job, parts, total, pass == 1 ? "first pass" : "last pass");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  std::fputc('\n', stderr);
}

// Typesets the `parts` of `total` tunes, each in a thread of its own.
void run_parts(const TypesetJob& job, Typesetter& setter, std::vector<Part>& parts,
               size_t total) {
  PageChain pages(parts.size(), job.first_page);
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (size_t k = 0; k < parts.size(); ++k) {
    threads.emplace_back([&job, &setter, &pages, &parts, &done, k] {
      typeset_part(job, setter, pages, parts[k], k);
      ++done;
    });
  }
  if (job.progress) watch_progress(job, parts, total, done);
  for (std::thread& thread : threads) thread.join();
}

// Reads the page of each tune's heading from the parts' page files.
void read_pages(const TypesetJob& job, const std::vector<Part>& parts,
                std::vector<BookTune>& tunes) {
  for (const Part& part : parts) {
    if (part.ids.empty()) continue;
    std::istringstream in(read_file(job.folder + "/" + part.name + ".pg"));
    int id = 0, at = 0;
    while (in >> id >> at) {
      if (id >= 0 && static_cast<size_t>(id) < tunes.size())
        tunes[static_cast<size_t>(id)].page = at;
    }
  }
}

// The outcome of the typeset `parts`: the first part's failure, or their
// PDFs and pages, with each tune's page in a book.
TypesetResult gather(const TypesetJob& job, const std::vector<Part>& parts,
                     std::vector<BookTune>& tunes) {
  TypesetResult result;
  for (const Part& part : parts) {
    if (!part.outcome.ok || !part.outcome.failure.empty()) {
      result.error = part.outcome.failure.empty() ? Typesetter::message_of(part.outcome)
                                                  : part.outcome.failure;
      return result;
    }
    if (part.ids.empty()) continue;
    result.pdfs.push_back(job.folder + "/" + part.name + ".pdf");
    result.pages += part.pages;
  }
  if (job.book) read_pages(job, parts, tunes);
  result.ok = true;
  return result;
}

}  // namespace

std::string tex_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "$\\backslash$";
        break;
      case '{':
        out += "$\\{$";
        break;
      case '}':
        out += "$\\}$";
        break;
      case '$':
      case '&':
      case '#':
      case '%':
      case '_':
        out += '\\';
        out += c;
        break;
      case '^':
        out += "\\^{}";
        break;
      case '~':
        out += "\\~{}";
        break;
      case '\n':
      case '\r':
        out += ' ';
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string book_tune_line(int id, int section) {
  return "\\abcbooktune{" + std::to_string(id) + "}{" + std::to_string(section) + "}%\n";
}

std::string typeset_plain(const std::string& folder, const std::string& name,
                          const std::string& text, const TexTools& tools, int* pages) {
  std::string stem = folder + "/" + name;
  if (!write_file(stem + ".tex", text)) return "cannot write in the work folder";
  Command etex{
      {tools.etex, "-interaction=nonstopmode", name + ".tex"}, folder, stem + ".out"};
  if (run_command(etex) < 0) return "TeX could not be run";
  TexLog log = read_tex_log(read_file(stem + ".log"));
  if (!log.errors.empty()) return error_text(log.errors.front(), " (at: ", ")");
  if (log.pages <= 0) return "TeX wrote no pages";
  if (pages != nullptr) *pages = log.pages;
  Command pdf{{tools.dvipdf, "-q", name + ".dvi"}, folder, stem + ".dvipdf"};
  if (run_command(pdf) != 0) return "the DVI-to-PDF converter failed";
  return "";
}

TypesetResult typeset(const TypesetJob& job, std::vector<BookTune>& tunes) {
  Typesetter setter(job, tunes);
  std::vector<Part> parts = make_parts(job, tunes);
  run_parts(job, setter, parts, tunes.size());
  return gather(job, parts, tunes);
}
