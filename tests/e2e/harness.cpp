/*
 * Runs a program in a fresh temporary folder filled with fixture files and collects what it
 * produced. run_program writes the fixtures and forks. The child changes into the folder,
 * redirects its three standard streams to files and execs the program. The parent waits, then
 * reads back the captured streams and every file left in the folder, and removes both folders. The
 * captured streams live in a second folder, so they never show up among the program's files.
 */
#include "tests/e2e/harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// The error_code overload reports failure through `ignored` instead of throwing, so a cleanup that
// fails does not end the test.
void remove_tree(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace

// mkdtemp rewrites the trailing XXXXXX in place, which is why it gets the string's writable
// buffer. It throws when no folder could be made.
std::string make_temp_dir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base ? base : "/tmp") + "/" + prefix + ".XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return templ;
}

// When the file cannot be opened, its buffer yields no characters, so the result is an empty
// string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const Files& files, const std::optional<std::string>& input) {
  std::string io = make_temp_dir("abcrun");   // the captured streams, kept apart
  std::string dir = make_temp_dir("abcrun");  // the program's working folder
  for (const auto& [name, text] : files) {
    // A name with a folder in it makes the folder first.
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
      std::filesystem::create_directories(dir + "/" + name.substr(0, slash));
    }
    write_file(dir + "/" + name, text);
  }
  std::string in_path = io + "/stdin", out_path = io + "/stdout",
              err_path = io + "/stderr";
  // The stdin file is always written, but the child opens it only when input was given. Otherwise
  // it gets /dev/null, so a program that prompts meets end of input at once.
  write_file(in_path, input.value_or(""));

  pid_t pid = fork();
  if (pid == 0) {
    // A failed chdir or exec exits with 127, so the caller sees status 127 and empty streams.
    if (chdir(dir.c_str()) != 0) _exit(127);
    int in = open(input ? in_path.c_str() : "/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  RunResult result;
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // A death by signal is reported as 128 plus the signal number, as shells do. For example,
  // SIGKILL (9) gives 137.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  // Only the entries directly in the working folder are read; folders created for fixtures are not
  // walked.
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      result.files[name] = read_file(dir + "/" + name);
    }
    closedir(d);
  }
  remove_tree(dir);
  remove_tree(io);
  return result;
}

std::string read_source_file(const std::string& dir, const std::string& name) {
  return read_file(dir + "/" + name);
}
