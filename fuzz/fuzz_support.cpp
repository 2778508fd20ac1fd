/*
 * Gives the fuzz targets their setting: each process gets one fresh temporary folder, entered
 * once, with stdin and stdout sent to /dev/null, and it is removed at exit. Each input then clears
 * the folder, writes its files and calls a program's run function through run_with, which builds
 * argv. Failed checks abort with a message. The brace walkers let a converter run's TeX be checked
 * only when the ABC input's own braces, taken line by line, give no reason for it to fail.
 */
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/index_format.h"
#include "common/index_io.h"
#include "converter/driver/run.h"

namespace fuzz {

namespace {

// The working folder; the process stays in it once there.
std::string& work_folder() {
  static std::string folder;
  return folder;
}

void remove_work_folder() {
  clear_work_folder();
  // The folder is emptied first because rmdir removes only an empty folder.
  rmdir(work_folder().c_str());
}

}  // namespace

void enter_work_folder() {
  // Later calls return at once, so the setup and the atexit registration happen once per process.
  if (!work_folder().empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  // If TMPDIR is unset or empty, /tmp is used.
  std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  std::string pattern = base + "/fuzz-abc-XXXXXX";
  // mkdtemp fills in the XXXXXX of pattern in place, and dir points into pattern, so it is copied
  // into work_folder below.
  const char* dir = mkdtemp(pattern.data());
  check(dir != nullptr, "cannot make the working folder");
  check(chdir(dir) == 0, "cannot enter the working folder");
  work_folder() = dir;
  std::atexit(remove_work_folder);
  // A program that reads stdin meets its end at once, and whatever it prints is thrown away.
  check(std::freopen("/dev/null", "r", stdin) != nullptr, "cannot redirect stdin");
  check(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot redirect stdout");
}

void clear_work_folder() {
  DIR* dir = opendir(".");
  check(dir != nullptr, "cannot list the working folder");
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // The names are gathered first and removed only after the listing is closed, so nothing is
  // deleted while readdir walks the folder.
  for (const std::string& name : names) std::remove(name.c_str());
  // A run that read stdin to its end leaves the end flag set; clearing it lets the next run read
  // again.
  std::clearerr(stdin);
}

void write_file(const std::string& name, std::string_view text) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  check(f != nullptr, "cannot write a file of the input");
  // The size is taken from the view, so NUL bytes in the text are written too.
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

std::string read_file(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  // A missing file reads as empty text, the same as an empty file.
  if (f == nullptr) return "";
  std::string text;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
  std::fclose(f);
  return text;
}

bool file_exists(const std::string& name) {
  return access(name.c_str(), F_OK) == 0;
}

RunOutcome run_with(RunOutcome (*run)(int, char**), const std::string& program,
                    const std::vector<std::string>& args) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into words, which outlives the call; the final null follows the usual argv
  // convention.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  RunOutcome outcome = run(static_cast<int>(words.size()), argv.data());
  // Flushing here makes output buffered by one run go out before the next run begins.
  std::fflush(stdout);
  std::clearerr(stdin);
  return outcome;
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

void check_outcome(const RunOutcome& outcome) {
  check(outcome.status == 0 || outcome.status == 1, "exit status is 0 or 1");
  // Status 0 exactly when there is neither an error text nor a failure count, and status 1
  // otherwise.
  check((outcome.status == 0) == (outcome.error.empty() && outcome.failures == 0),
        "an error or failure is reported exactly when the status is 1");
  if (!outcome.error.empty()) check(outcome.error.back() == '\n', "an error ends its line");
}

namespace {

// Walks the unescaped braces of `text`, calling `line_end` at every newline
// with the depth reached; false as soon as a brace closes below 0.
template <typename F>
bool walk_braces(std::string_view text, F line_end) {
  int depth = 0;
  size_t backslashes = 0;
  for (char c : text) {
    // A brace counts only after an even run of backslashes: in "\\{" the two backslashes escape
    // each other and the brace opens.
    if ((c == '{' || c == '}') && backslashes % 2 == 0) {
      depth += c == '{' ? 1 : -1;
      if (depth < 0) return false;
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
    if (c == '\n' && !line_end(depth)) return false;
  }
  // The text's last piece gets its depth check even without a final newline.
  return line_end(depth);
}

}  // namespace

namespace {

bool balances(std::string_view line) {
  // A line holds no newline, so the lambda sees only its final depth, which must be 0.
  return walk_braces(line, [](int depth) { return depth == 0; });
}

}  // namespace

bool lines_balance(std::string_view text) {
  // A text that ends in a backslash (before a line end, a comment, blanks
  // or a guitar chord's closing quote) takes the brace that the writer
  // closes it with as a literal one: its braces do not balance in TeX.
  for (size_t at = text.find('\\'); at != std::string_view::npos;
       at = text.find('\\', at + 1)) {
    size_t next = text.find_first_not_of(" \t", at + 1);
    if (next == std::string_view::npos ||
        std::string_view("\n%\"").find(text[next]) != std::string_view::npos) {
      return false;
    }
  }
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The part before '%' must balance on its own as well, since TeX drops the rest of the line as
    // a comment.
    if (!balances(line) || !balances(line.substr(0, line.find('%')))) return false;
    // The mine setting writes a discography line's first two letters as
    // "{\XY}": a backslash among them takes that brace as a literal one.
    if (line.starts_with("D:") && line.substr(2, 3).find('\\') != std::string_view::npos) {
      return false;
    }
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return true;
}

bool braces_balance(std::string_view text) {
  int last = 0;
  bool ok = walk_braces(text, [&](int depth) {
    last = depth;
    return true;
  });
  // Besides never going below 0, the whole text must close at depth 0.
  return ok && last == 0;
}

std::vector<std::string> records_of(const std::string& format, const std::string& index,
                                    TextMode mode) {
  std::vector<std::string> records;
  std::vector<int16_t> sizes;
  std::string fields;
  size_record(format, sizes, fields);
  RecordReader reader(format, mode);
  RecordView entry;
  size_t pos = 0;
  while (reader.get(index, pos, entry)) {
    std::string record;
    for (char c : fields) {
      record += entry.text(c);
      // A NUL after each field keeps the fields apart: fields "XT" with "2" and "Reel" give
      // "2\0Reel\0".
      record += '\0';
    }
    records.push_back(record);
  }
  return records;
}

void check_converter_run(const std::vector<std::string>& args, std::string_view abc,
                         const char* tex_name) {
  write_file("t.abc", abc);
  std::vector<std::string> words = args;
  words.push_back("t.abc");
  RunOutcome outcome = run_with(run_converter, "morvalen", words);
  check_outcome(outcome);
  // Braces are checked only for a successful run that was asked to name its TeX file and whose
  // input lines balance.
  if (outcome.status == 0 && tex_name != nullptr && lines_balance(abc)) {
    check(braces_balance(read_file(tex_name)), "the TeX output's braces balance");
  }
}

bool is_utf8(std::string_view text) {
  // Character by character: ICU's reader takes at most the four bytes of
  // one sequence, whose length fits its int32_t.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.data());
  size_t at = 0;
  while (at < text.size()) {
    const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size() - at, 4));
    int32_t i = 0;
    UChar32 c;
    // U8_NEXT advances i past one sequence and sets c negative when the sequence is ill-formed.
    U8_NEXT(bytes + at, i, length, c);
    if (c < 0) return false;
    at += static_cast<size_t>(i);
  }
  return true;
}

std::string settings_text(uint8_t bits) {
  static const char* const keywords[] = {"justify",  "gchords above", "autobeam",
                                         "oldrepeats", "oldchords",   "oldslurs",
                                         "mine",     "lenient"};
  std::string text;
  for (int k = 0; k < 8; ++k) {
    // Bit k chooses keyword k: bits 5 give "justify\nautobeam\n".
    if (bits & (1u << k)) text += std::string(keywords[k]) + "\n";
  }
  return text;
}

}  // namespace fuzz
