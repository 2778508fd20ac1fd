// The converter's command line: its options, the forms of -t, and the
// program's usage and version.
#include <cstring>
#include <string_view>

#include "common/error.h"
#include "common/int16.h"
#include "common/program_info.h"
#include "converter/driver/run.h"

namespace {

// Passes over a number of an optional sign and one or two digits at `p`
// (so that no number wraps when it is read); false when there is none.
bool small_number(std::string_view& p) {
  size_t n = (!p.empty() && (p[0] == '-' || p[0] == '+')) ? 1 : 0;
  const size_t first_digit = n;
  while (n < p.size() && is_digit(p[n])) ++n;
  const size_t digits = n - first_digit;
  p.remove_prefix(n);
  return digits == 1 || digits == 2;
}

// Whether `form`, the text after "-t", has the shape of a form of -t:
// nothing, ":^n" or ":_n" with n 2, 4, 5 or 8, ":a:b", or ":a" (the key
// alone moves); the range of a and b is checked once they are read.
bool is_t_form(std::string_view form) {
  if (form.empty()) return true;
  if (form[0] != ':') return false;
  form.remove_prefix(1);
  if (!form.empty() && (form[0] == '^' || form[0] == '_')) {
    form.remove_prefix(1);
    return form == "2" || form == "4" || form == "5" || form == "8";
  }
  if (!small_number(form)) return false;
  if (form.empty()) return true;
  if (form[0] != ':') return false;
  form.remove_prefix(1);
  return small_number(form) && form.empty();
}

}  // namespace

// The -t forms: plain -t asks for each tune; -t:^n, -t:_n and -t:a:b fix the
// transposition for the run. Any other text after "-t" is refused whole.
void Run::option_t(const char* arg) {
  if (index_kind()) g_error("option -t incompatible with -i");
  if (!is_t_form(arg + 2)) g_error("transpose interval not recognised");
  if (arg[2] != ':') {
    options_.transpose_mode = TransposeMode::kAskPerTune;
  } else {
    const char* p = arg + 3;
    if (*p == '^' || *p == '_') {
      transposition_ = interval(p);
    } else if (scan_int16(p, transposition_.transpose) && *p == ':') {
      ++p;
      scan_int16(p, transposition_.offset);
    }
    check_transposition_range(transposition_);
    options_.transpose_mode = TransposeMode::kFixed;
  }
}

// Parses the options; the arguments after them are the selections.
void Run::parse_options(int argc, char** argv) {
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-' || arg[1] == '\0') break;
    switch (arg[1]) {
      case 'k':
        options_.keep_going = true;
        break;
      case 'l':
        options_.lenient = true;
        break;
      case 'u':
        options_.utf8 = true;
        break;
      case 'i':
        if (copies_transposed()) {
          g_error("option -i incompatible with -t");
        }
        options_.kind = OutputKind::kIndex;
        break;
      case 'm':
        if (i + 1 >= argc || argv[i + 1][0] == '-') g_error("no manifest file");
        options_.manifest_name = argv[++i];
        break;
      case 'o':
        if (i + 1 >= argc || argv[i + 1][0] == '-') g_error("no output file");
        options_.output_name = argv[++i];
        break;
      case 't':
        option_t(arg);
        break;
      case 'x':
        options_.package = TexPackage::kMusiXTeX;
        break;
      case 'y':
        options_.package = TexPackage::kOpusTeX;
        break;
      default:
        g_error("unrecognised option %s", arg);
    }
  }
  options_.command_line = i < argc;
  if (options_.command_line && std::strcmp(argv[argc - 1], "-") == 0) {
    stdin_selected_ = true;
    command_selections_ = {"stdin"};
  } else {
    command_selections_.assign(argv + i, argv + argc);
  }
}

// Reads the options. A run refused for its options still leaves the log
// that every run writes, and the transposed copy that a -t before the
// fault asked for.
void Run::read_options(int argc, char** argv) {
  try {
    parse_options(argc, argv);
  } catch (const FatalError&) {
    open_log();
    if (copies_transposed()) open_transposed();
    throw;
  }
}

namespace {

constexpr char USAGE[] =
    "usage: morvalen [-i] [-k] [-l] [-m name] [-o name] [-t | -t:^n | -t:_n | -t:a:b]\n"
    "                [-u] [-x | -y] [selection ...] [-]\n"
    "Converts tunes in ABC notation to TeX (MusicTeX; -x MusiXTeX, -y OpusTeX),\n"
    "or to an index (-i, laid out by index.fmt), or transposes them (-t).\n"
    "\n"
    "  selection   file or file:ranges, e.g. reels.abc:1,4-6,9 or jigs:3-;\n"
    "              without selections the program asks for them\n"
    "  -           read the tunes from the standard input\n"
    "  -i          write an index in the layout of index.fmt\n"
    "  -k          keep going: leave out a tune with an error, convert the rest\n"
    "  -l          lenient: read the habits of other ABC tools (decorations,\n"
    "              inline fields, voices, ...), as the settings keyword lenient\n"
    "  -m name     write a manifest: a line per selected tune, converted or left\n"
    "              out, with its lines in the output (see morvalen(1))\n"
    "  -o name     the output file (default music.tex, or index with -i)\n"
    "  -t          ask for a transposition for each tune\n"
    "  -t:^n -t:_n transpose up or down an interval n (2, 4, 5 or 8)\n"
    "  -t:a:b      move the key a fifths and the notes b steps\n"
    "  -u          UTF-8: index widths count characters, titles lose their outer\n"
    "              blanks, as the settings keyword utf8\n"
    "  -x, -y      write for MusiXTeX, for OpusTeX\n"
    "  -h, --help  show this help;  --version  show the version\n"
    "\n"
    "The file settings switches options on; every run writes morvalen.log.\n"
    "See morvalen(1).\n";

// The converter as --help and --version show it: options before the
// selections, -o and -m followed by their file names.
constexpr ProgramInfo PROGRAM{"morvalen", PROJECT_VERSION, USAGE,
                               OptionLayout::kLeading, "-o -m"};

}  // namespace

RunOutcome run_converter(int argc, char** argv) {
  RunOutcome outcome;
  if (answered_request(argc, argv, PROGRAM)) return outcome;
  Run run;
  try {
    run.execute(argc, argv);
  } catch (const FatalError& e) {
    outcome = RunOutcome{1, e.text()};
  }
  if (!run.close_outputs() && outcome.status == 0) {
    outcome = RunOutcome{1, "ERROR: cannot write an output file\n"};
  }
  outcome.failures = run.failures();
  if (outcome.failures > 0) outcome.status = 1;
  return outcome;
}

