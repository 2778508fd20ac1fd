// The places of the PDF command (see paths.h).
#include "pdf/paths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pdf/process.h"

namespace fs = std::filesystem;

// The folder is made by mkdtemp under $TMPDIR, or under /tmp when that is unset or empty. mkdtemp
// fills in the six X's in place, so path_ is set only when it succeeds. Otherwise it stays empty,
// and PdfRun::run checks for that.
WorkFolder::WorkFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/morvalen-pdf.XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

// Errors from remove_all go into `error` and are ignored, so the destructor never throws. A
// non-empty $MORVALEN_PDF_KEEP leaves the folder and its files in place.
WorkFolder::~WorkFolder() {
  std::error_code error;
  const char* keep = std::getenv("MORVALEN_PDF_KEEP");
  if (keep != nullptr && *keep != '\0') {
    std::fprintf(stderr, "morvalen-pdf: the work folder is kept: %s\n", path_.c_str());
  } else if (!path_.empty()) {
    fs::remove_all(path_, error);
  }
}

// Each mention is erased together with one slash after it, so "/tmp/morvalen-pdf.Ab12Cd/tune.tex"
// becomes "tune.tex". The next search starts at the same position because the erase moved the
// later text there.
std::string without_folder(std::string text, const std::string& folder) {
  for (size_t at = text.find(folder); at != std::string::npos;
       at = text.find(folder, at)) {
    size_t end = at + folder.size();
    if (end < text.size() && text[end] == '/') ++end;
    text.erase(at, end - at);
  }
  return text;
}

bool is_file(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

// If current_path fails, `here` is empty and joining leaves the relative path as it was.
std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/' || path == "-") return path;
  std::error_code error;
  fs::path here = fs::current_path(error);
  return (here / path).string();
}

std::string without_abc(std::string file) {
  // The length must be above 4, so a name that is only ".abc" is kept whole, while "reels.abc"
  // becomes "reels".
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".abc") == 0) {
    file.resize(file.size() - 4);
  }
  return file;
}

std::string file_stem(const std::string& file) {
  return without_abc(fs::path(file).filename().string());
}

std::string find_header(const PdfSetup& setup) {
  if (const char* given = std::getenv("MORVALEN_HEADER");
      given != nullptr && *given != '\0') {
    return given;
  }
  // The installed file is taken only when it exists. The source tree's file is returned unchecked,
  // and find_tools tests it with is_file.
  std::string installed = setup.own_folder + "/../share/morvalen/header.tex";
  if (!setup.own_folder.empty() && is_file(installed)) return installed;
  if (!setup.source_examples.empty()) return setup.source_examples + "/header.tex";
  return "";
}

std::string find_tool(const char* name, const char* variable, const PdfSetup& setup) {
  if (const char* given = std::getenv(variable); given != nullptr && *given != '\0')
    return given;
  return find_program(name, setup.own_folder);
}
