// The command line of the PDF command (see options.h).
#include "pdf/options.h"

#include <cstdlib>

// main prints this text to standard output for --help, and to the error stream when no selection
// is given.
const char* const kPdfUsage =
    "usage: morvalen-pdf [options] selection ...\n"
    "       morvalen-pdf --book [book options] [options] selection ...\n"
    "Typesets the chosen tunes with TeX and MusiXTeX into one PDF, beside the\n"
    "first tune file (NAME.pdf for NAME.abc) or where -o names it. Tunes are\n"
    "read leniently; a tune with an error, or one that TeX cannot typeset, is\n"
    "left out and named, and the exit status is then 1.\n"
    "\n"
    "  -o file.pdf      the PDF to write\n"
    "  --strict         read the tunes strictly (without morvalen's -l)\n"
    "  -j n             run at most n programs at once (default: the cores)\n"
    "  --bar-numbers W  which bars show their number: line (the first bar of\n"
    "                   each line, the default), N (every N-th bar) or none\n"
    "  -t, -t:^n, ...   transpose, as morvalen does; other morvalen options\n"
    "                   (such as -u) go to it as they are\n"
    "  --book           a book: title page, running heads and page numbers,\n"
    "                   contents for several files, an index of titles\n"
    "  --title text, --subtitle text, --compiler text, --date text\n"
    "                   the book's title page (default title: the PDF's name)\n"
    "  --front file     the title page and headings from a front-matter file\n"
    "  --heading text   the heading of the next file's section\n"
    "  --key-index      an index by key as well\n"
    "  --rhythm-index   an index by rhythm (R:) as well\n"
    "  --incipits       the opening bars of every tune, in title order\n"
    "  --               end of the options: what follows are selections\n"
    "  -h, --help       show this help;  --version  show the version\n"
    "\n"
    "See morvalen-pdf(1).\n";

namespace {

// The options that take a value, and where it goes.
std::string* text_option(const std::string& arg, PdfOptions& options) {
  // Each option here takes the next argument as its value verbatim, even one beginning with '-'.
  // Any other argument returns nullptr, so read_options goes on to its other tests.
  if (arg == "-o") return &options.output;
  if (arg == "--title") return &options.front.title;
  if (arg == "--subtitle") return &options.front.subtitle;
  if (arg == "--compiler") return &options.front.compiler;
  if (arg == "--date") return &options.front.date;
  if (arg == "--front") return &options.front_file;
  return nullptr;
}

// Adds the selection `arg` with the lines of TeX and the heading given
// before it (both then emptied). Returns what is wrong with it, or "".
std::string add_selection(const std::string& arg, std::vector<std::string>& tex_lines,
                          std::string& heading, PdfOptions& options) {
  // The file is the text before the first colon, so "reels.abc:3" names "reels.abc" and ":3" is
  // refused. A lone "-" is kept whole.
  const std::string file = arg == "-" ? arg : arg.substr(0, arg.find(':'));
  if (file.empty()) return "the selection \"" + arg + "\" names no file";
  Selection selection;
  selection.argument = arg;
  selection.file = file;
  // Swapping leaves the TeX lines and the heading empty, so each one attaches only to the next
  // selection.
  selection.tex_lines.swap(tex_lines);
  selection.heading.swap(heading);
  options.selections.push_back(std::move(selection));
  return "";
}

}  // namespace

std::string read_options(const std::vector<std::string>& args, PdfOptions& options) {
  std::vector<std::string> tex_lines;
  std::string heading;
  bool options_end = false;  // "--" was given: every argument after it is a selection
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool has_value = i + 1 < args.size();
    // This test comes first so that after "--" even "-o" or "--book" is a selection. A
    // one-character argument other than "-" reaches the last branch instead.
    if (options_end || (arg.size() > 1 && arg[0] != '-' && arg[0] != '\\') || arg == "-") {
      if (std::string problem = add_selection(arg, tex_lines, heading, options); !problem.empty())
        return problem;
    } else if (arg.empty()) {
      return "an empty selection names no file";
    } else if (arg == "--") {
      options_end = true;
    } else if (std::string* value = text_option(arg, options)) {
      if (!has_value) return "no value after " + arg;
      *value = args[++i];
    } else if (arg == "--heading") {
      if (!has_value) return "no value after " + arg;
      heading = args[++i];
    } else if (arg == "-j") {
      if (!has_value) return "no value after -j";
      const std::string& jobs = args[++i];
      // Allowing at most two digits keeps atoi in range. "0" and "99" then fail the range check,
      // and "007" becomes 0 and fails too.
      options.jobs = jobs.size() <= 2 && jobs.find_first_not_of("0123456789") == std::string::npos
                         ? std::atoi(jobs.c_str())
                         : 0;
      if (options.jobs < 1 || options.jobs > 64) return "-j takes a number from 1 to 64";
    } else if (arg == "--bar-numbers") {
      if (!has_value) return "no value after --bar-numbers";
      const std::string& when = args[++i];
      // Up to four digits with a value above 0 count as a number. "0012" is stored as "12", and
      // "0" is refused.
      bool number = !when.empty() && when.size() <= 4 &&
                    when.find_first_not_of("0123456789") == std::string::npos &&
                    std::atoi(when.c_str()) > 0;
      if (when != "line" && when != "none" && !number)
        return "--bar-numbers takes line, none or a number of bars from 1 to 9999";
      options.bar_numbers = number ? std::to_string(std::atoi(when.c_str())) : when;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--book") {
      options.book = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--key-index") {
      options.key_index = true;
    } else if (arg == "--rhythm-index") {
      options.rhythm_index = true;
    } else if (arg == "--incipits") {
      options.incipits = true;
    } else if (arg == "-i") {
      return "option -i writes an index, not music: use morvalen -i";
    } else if (arg == "-x" || arg == "-y" || arg == "-k" || arg == "-l") {
      // The PDF is always made from MusiXTeX's output, keeping going past
      // bad tunes; the lenient reading is the default.
    } else if (arg.size() > 1 && arg[0] == '-' && arg.rfind("--", 0) == 0) {
      // Any other long option is refused here and not passed on to the converter.
      return "unknown option " + arg;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Other short options, such as -u or -t:^2, go to the converter unchanged.
      options.converter_options.push_back(arg);
    } else if (arg[0] == '\\') {
      // An argument beginning with a backslash is held as a line of TeX for the next selection.
      tex_lines.push_back(arg);
    } else if (std::string problem = add_selection(arg, tex_lines, heading, options);
               !problem.empty()) {
      return problem;
    }
  }
  // TeX lines given before any selection are dropped here. main then shows the usage, since there
  // is no selection.
  if (!tex_lines.empty() && !options.selections.empty()) {
    // Lines of TeX after the last file stand at the end of its tunes; they
    // go with it.
    options.selections.back().tex_after.swap(tex_lines);
  }
  return "";
}
