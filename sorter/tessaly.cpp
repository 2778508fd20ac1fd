#include "sorter/tessaly.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/index_format.h"
#include "common/index_io.h"
#include "common/program_info.h"
#include "sorter/index_check.h"
#include "sorter/index_text.h"
#include "sorter/replacement_file.h"
#include "sorter/sort.h"

namespace {

// The sorted index goes to its file in blocks of about this size.
constexpr size_t WRITE_BLOCK = 1 << 20;

// How many records ahead of the one being written its memory is fetched.
constexpr size_t PREFETCH_AHEAD = 8;

// The open index input; closed on the way out unless it is standard input.
class IndexInput {
 public:
  explicit IndexInput(const std::string& file) {
    if (file == "-") {
      stream_ = stdin;
    } else {
      stream_ = std::fopen(file.c_str(), "r");
      if (stream_ == nullptr) g_error("cannot open file %s", file.c_str());
      owned_ = true;
    }
  }
  IndexInput(const IndexInput&) = delete;
  IndexInput& operator=(const IndexInput&) = delete;
  ~IndexInput() { close(); }

  std::FILE* get() const { return stream_; }

  void close() {
    if (stream_ == nullptr) return;
    if (owned_) std::fclose(stream_);
    stream_ = nullptr;
  }

 private:
  std::FILE* stream_ = nullptr;  // the index being read
  bool owned_ = false;           // whether the stream is ours to close
};

// Writes the records of `index` that start at the positions `order`, in
// that order, to `out`, in the layout `format` with widths counted as
// `mode` says. Returns false when the stream reported a write
// error.
bool write_records(const std::string& format, TextMode mode, std::string_view index,
                   const std::vector<uint64_t>& order, std::FILE* out) {
  RecordReader reader(format, mode);
  RecordWriter writer(format, mode);
  RecordView entry;
  std::string block;
  block.reserve(WRITE_BLOCK + (WRITE_BLOCK >> 2));
  bool ok = true;
  for (size_t k = 0; k < order.size(); ++k) {
    // The records are read in an order unlike the text's: the memory of one
    // a few records ahead is asked for now, so that it is there when needed.
    if (k + PREFETCH_AHEAD < order.size())
      prefetch_record(index.data() + order[k + PREFETCH_AHEAD]);
    // Each record is read again where it stands and goes to the block from there.
    size_t pos = order[k];
    reader.get(index, pos, entry);
    writer.put_texts(block, [&entry](char letter) { return entry.text(letter); });
    if (block.size() >= WRITE_BLOCK) {
      ok = std::fwrite(block.data(), 1, block.size(), out) == block.size() && ok;
      block.clear();
    }
  }
  return std::fwrite(block.data(), 1, block.size(), out) == block.size() && ok;
}

}  // namespace

void parse_options(int argc, char** argv, SorterState& state) {
  int i = 1;
  while (i < argc) {
    const char* option = argv[i];
    if (std::strcmp(option, "-u") == 0) {
      state.utf8 = true;
      ++i;
      continue;
    }
    if (i + 1 >= argc) g_error("missing argument");
    if (std::strcmp(option, "-f") == 0) {
      state.file = argv[i + 1];
    } else if (std::strcmp(option, "-p") == 0) {
      state.priority = argv[i + 1];
    } else {
      g_error("unrecognised argument %s", option);
    }
    i += 2;
  }
}

namespace {

constexpr char USAGE[] =
    "usage: tessaly [-f index] [-p priority] [-u]\n"
    "Sorts an index written by morvalen -i, in the layout of its format file\n"
    "(the index's name followed by .fmt), and writes it back in its place.\n"
    "\n"
    "  -f index     the index file (default index); - reads the standard input,\n"
    "               writes the standard output and takes the format index.fmt\n"
    "  -p priority  the keys, most significant first (default T): a field\n"
    "               letter (T R F J O C M K L) orders by its text, X by the\n"
    "               reference number, | by the opening bars\n"
    "  -u           UTF-8: widths count characters, and text order reads\n"
    "               accented letters as their base letters (Ä as A)\n"
    "  -h, --help   show this help;  --version  show the version\n"
    "\n"
    "See tessaly(1).\n";

// The sorter as --help and --version show it: every option but -u is
// followed by its value.
constexpr ProgramInfo PROGRAM{
    "tessaly", PROJECT_VERSION, USAGE, OptionLayout::kPairs, nullptr, "-u"};

}  // namespace

RunOutcome run_sorter(int argc, char** argv) {
  if (answered_request(argc, argv, PROGRAM)) return RunOutcome{};
  try {
    run_tessaly(argc, argv);
  } catch (const FatalError& e) {
    return RunOutcome{1, e.text()};
  }
  return RunOutcome{};
}

void run_tessaly(int argc, char** argv) {
  SorterState state;
  parse_options(argc, argv, state);
  bool standard = state.file == "-";

  IndexInput in(state.file);
  std::string format;
  std::string fmt_file = standard ? std::string("index.fmt") : state.file + ".fmt";
  get_index(format, fmt_file.c_str());
  std::vector<int16_t> sizes;
  std::string fields;
  size_record(format, sizes, fields);
  // Records without a field have nothing to sort by, and writing them back
  // would put the format's literal text in place of the index.
  if (fields.empty()) g_error("no field in index format %s", fmt_file.c_str());

  IndexText text;
  bool read = text.read(in.get());
  // A read that failed is no end of the index: writing back what came before
  // it would lose the rest.
  if (!read) {
    if (standard) g_error("cannot read standard input");
    g_error("cannot read file %s", state.file.c_str());
  }
  in.close();

  // The index is checked as it is read for the sort, before anything is
  // written.
  const TextMode mode = state.utf8 ? TextMode::kUtf8 : TextMode::kBytes;
  IndexCheck check(text.text(), format, standard ? "standard input" : state.file,
                   fmt_file, mode);
  std::vector<uint64_t> order =
      sort_records(text.text(), format, fields, state.priority, &check, mode);
  if (order.empty()) g_error("alloc failure in Record*_array");

  if (standard) {
    bool ok = write_records(format, mode, text.text(), order, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !ok) {
      g_error("cannot write to standard output");
    }
    return;
  }
  ReplacementFile out;
  if (!out.open(state.file)) g_error("cannot open file %s", state.file.c_str());
  bool ok = write_records(format, mode, text.text(), order, out.get());
  if (!ok || !out.commit()) g_error("cannot write file %s", state.file.c_str());
}
