#include "sorter/tessaly.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/index_format.h"
#include "common/index_io.h"
#include "sorter/record_store.h"
#include "sorter/replacement_file.h"
#include "sorter/sort.h"

namespace {

// The standard streams are read and written through buffers this large, so
// that big indexes move in few system calls.
constexpr size_t STREAM_BUFFER = 1 << 20;

// The open index input; closed on the way out unless it is standard input.
class IndexInput {
 public:
  explicit IndexInput(const std::string& file) {
    if (file == "-") {
      static char stdin_buffer[STREAM_BUFFER];  // lives as long as the stream
      stream_ = stdin;
      std::setvbuf(stream_, stdin_buffer, _IOFBF, sizeof stdin_buffer);
    } else {
      stream_ = std::fopen(file.c_str(), "r");
      if (stream_ == nullptr) g_error("cannot open file %s", file.c_str());
      owned_ = true;
      buffer_.resize(STREAM_BUFFER);
      std::setvbuf(stream_, buffer_.data(), _IOFBF, buffer_.size());
    }
  }
  IndexInput(const IndexInput&) = delete;
  IndexInput& operator=(const IndexInput&) = delete;
  ~IndexInput() { close(); }

  std::FILE* get() const { return stream_; }

  // The size of the input when it is a regular file, else 0.
  size_t file_size() const {
    struct stat st {};
    if (fstat(fileno(stream_), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<size_t>(st.st_size);
  }

  void close() {
    if (stream_ == nullptr) return;
    if (owned_) std::fclose(stream_);
    stream_ = nullptr;
  }

 private:
  std::FILE* stream_ = nullptr;  // the index being read
  bool owned_ = false;           // whether the stream is ours to close
  std::vector<char> buffer_;     // the buffer of an opened file
};

// Reads every complete record of `in`; a record cut short by the end of the
// input is dropped.
void read_records(const std::string& format, const std::string& fields,
                  const std::vector<int16_t>& sizes, IndexInput& in, RecordStore& store) {
  std::unique_ptr<Record> entry = alloc_record(fields, sizes);
  // The texts of an index are never longer than its file: room for them at once.
  store.reserve_text(in.file_size());
  RecordReader reader(format);
  while (reader.get(in.get(), *entry)) store.add(*entry);
}

// Writes the records of `store` in the order `order` to `out`. Returns false
// when the stream reported a write error.
bool write_records(const std::string& format, const RecordStore& store,
                   const std::vector<uint32_t>& order, std::FILE* out) {
  RecordWriter writer(format);
  for (uint32_t record : order) {
    // The texts go from the store to the line, without a Record between.
    auto text_of = [&store, record](char letter) {
      return store.text(record, store.slot(letter));
    };
    if (!writer.put_texts(out, text_of)) return false;
  }
  return true;
}

}  // namespace

void parse_options(int argc, char** argv, SorterState& state) {
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) g_error("missing argument");
    const char* option = argv[i];
    if (std::strcmp(option, "-f") == 0) {
      state.file = argv[i + 1];
    } else if (std::strcmp(option, "-p") == 0) {
      state.priority = argv[i + 1];
    } else {
      g_error("unrecognised argument %s", option);
    }
  }
}

namespace {

constexpr char kUsage[] =
    "usage: tessaly [-f index] [-p priority]\n"
    "Sorts an index written by morvalen -i, in the layout of its format file\n"
    "(the index's name followed by .fmt), and writes it back in its place.\n"
    "\n"
    "  -f index     the index file (default index); - reads the standard input,\n"
    "               writes the standard output and takes the format index.fmt\n"
    "  -p priority  the keys, most significant first (default T): a field\n"
    "               letter (T R F J O C M K L) orders by its text, X by the\n"
    "               reference number, | by the opening bars\n"
    "  -h, --help   show this help;  --version  show the version\n"
    "\n"
    "See tessaly(1).\n";

// The answer to --help, -h or --version in an option's place, if one asks.
bool answered_request(int argc, char** argv) {
  for (int i = 1; i < argc; i += 2) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return true;
    }
    if (arg == "--version") {
      std::printf("tessaly %s\n", PROJECT_VERSION);
      return true;
    }
  }
  return false;
}

}  // namespace

RunOutcome run_sorter(int argc, char** argv) {
  if (answered_request(argc, argv)) return RunOutcome{};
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

  RecordStore store(fields);
  read_records(format, fields, sizes, in, store);
  // A read that failed is no end of the index: writing back what came before
  // it would lose the rest.
  if (std::ferror(in.get())) {
    if (standard) g_error("cannot read standard input");
    g_error("cannot read file %s", state.file.c_str());
  }
  in.close();
  if (store.size() == 0) g_error("alloc failure in Record*_array");

  std::vector<uint32_t> order = sort_records(store, state.priority);

  if (standard) {
    static char out_buffer[STREAM_BUFFER];  // lives until the stream's last flush at exit
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
    bool ok = write_records(format, store, order, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !ok) {
      g_error("cannot write to standard output");
    }
    return;
  }
  ReplacementFile out;
  if (!out.open(state.file)) g_error("cannot open file %s", state.file.c_str());
  bool ok = write_records(format, store, order, out.get());
  if (!ok || !out.commit()) g_error("cannot write file %s", state.file.c_str());
}
