// Other programs run by the PDF command (see process.h).
#include "pdf/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The settings of TeX's path library that keep a TeX run within its walls:
// they replace whatever the environment gives them.
constexpr const char* kWalls[] = {"shell_escape=f", "shell_escape_commands=",
                                  "openin_any=p", "openout_any=p"};

// Whether the environment entry `entry` ("NAME=value") sets the same
// variable as `wall`.
bool same_variable(const char* entry, const char* wall) {
  const char* equals = std::strchr(wall, '=');
  const size_t length = static_cast<size_t>(equals - wall) + 1;
  return std::strncmp(entry, wall, length) == 0;
}

// The environment of a child: ours, with the walls in place of any setting
// of their variables.
std::vector<std::string> walled_environment() {
  std::vector<std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    bool walled = false;
    for (const char* wall : kWalls) walled = walled || same_variable(*entry, wall);
    if (!walled) env.emplace_back(*entry);
  }
  for (const char* wall : kWalls) env.emplace_back(wall);
  return env;
}

bool executable(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

// The file descriptor of `path` opened for the child's output, or -1.
int open_output(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// Starts `command` and returns its process id, or -1 when it cannot be
// started (the reason is then in `errno`).
pid_t start_command(const Command& command) {
  if (command.argv.empty()) {
    errno = EINVAL;
    return -1;
  }
  std::vector<char*> argv;
  for (const std::string& arg : command.argv)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> env_text = walled_environment();
  std::vector<char*> env;
  for (const std::string& entry : env_text) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  int out = -1;
  if (!command.output.empty()) {
    out = open_output(command.output);
    if (out < 0) return -1;
  }
  int in = -1;
  if (command.null_input) {
    in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (in < 0) {
      if (out >= 0) close(out);
      return -1;
    }
  }
  pid_t pid = fork();
  if (pid == 0) {
    // In the child: only async-signal-safe calls until exec.
    if (in >= 0) dup2(in, STDIN_FILENO);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    if (!command.folder.empty() && chdir(command.folder.c_str()) != 0) _exit(127);
    execvpe(argv[0], argv.data(), env.data());
    _exit(127);
  }
  int saved = errno;
  if (out >= 0) close(out);
  if (in >= 0) close(in);
  errno = saved;
  return pid;
}

// Waits for the process `pid`: its exit status as run_command gives it.
int wait_command(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

int run_command(const Command& command) {
  pid_t pid = start_command(command);
  return pid < 0 ? -1 : wait_command(pid);
}

std::string own_folder() {
  std::string path(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return "";
  path.resize(static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || name.find('/') != std::string::npos) return executable(name);
  std::string folders = path;
  size_t at = 0;
  while (at <= folders.size()) {
    size_t end = folders.find(':', at);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(at, end - at);
    if (folder.empty()) folder = ".";
    if (executable(folder + "/" + name)) return true;
    at = end + 1;
  }
  return false;
}

std::string find_program(const std::string& name, const std::string& beside) {
  if (!beside.empty() && executable(beside + "/" + name)) return beside + "/" + name;
  return on_path(name) ? name : "";
}
