// The places of the PDF command: the work folder it makes for a run, where
// it finds the programs and the macro file, and the file names it takes
// from the user's.
#pragma once

#include <string>

// Where the command finds what it runs and reads.
struct PdfSetup {
  std::string own_folder;       // the folder of the running program
  std::string source_examples;  // the source tree's examples folder, where
                                // the program is run from its build, or empty
};

// A fresh folder for the run's files, removed with everything in it when
// the run ends (kept, and named on the standard error, when
// $MORVALEN_PDF_KEEP is set).
class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // The folder's path; empty when it could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// `text` with every mention of the work folder `folder` taken out, so that
// no report names a file that is gone when the user reads it.
std::string without_folder(std::string text, const std::string& folder);

// Whether `path` names a regular file.
bool is_file(const std::string& path);

// `path` from the current folder; an absolute path and "-" (the standard
// input) as they are.
std::string absolute(const std::string& path);

// `file` without ".abc" at its end.
std::string without_abc(std::string file);

// A file name without its folders and without ".abc".
std::string file_stem(const std::string& file);

// The macro file: $MORVALEN_HEADER, else the installed one beside the
// program, else the source tree's; empty when there is none of these.
std::string find_header(const PdfSetup& setup);

// The program `name`: from the environment variable `variable`, else
// beside this one, else on the PATH; empty when none is found.
std::string find_tool(const char* name, const char* variable, const PdfSetup& setup);
