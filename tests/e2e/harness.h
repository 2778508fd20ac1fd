// Runs a built program the way a user does: in a fresh temporary folder that
// holds the given fixture files, with the given standard input (or none),
// and hands back what it printed, its exit status and the files it left. A
// fixture name with a folder in it ("dir/t.abc") makes the folder.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct RunResult {
  std::string out;                            // standard output
  std::string err;                            // standard error
  int status = -1;                            // exit status
  std::map<std::string, std::string> files;   // every file in the folder afterwards
};

using Files = std::map<std::string, std::string>;

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const Files& files, const std::optional<std::string>& input = std::nullopt);

inline RunResult run_morvalen(const std::vector<std::string>& args, const Files& files,
                              const std::optional<std::string>& input = std::nullopt) {
  return run_program(MORVALEN_PATH, args, files, input);
}

// Makes a fresh folder under $TMPDIR (or /tmp) named after `prefix`.
std::string make_temp_dir(const std::string& prefix);

// The text of the file at `path`, read as bytes (empty when it cannot be read).
std::string read_file(const std::string& path);
// Writes `text` to the file at `path` as bytes, replacing it.
void write_file(const std::string& path, const std::string& text);

// The text of a file in the source tree, relative to `dir`.
std::string read_source_file(const std::string& dir, const std::string& name);
