#include "sorter/replacement_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr size_t BUFFER_SIZE = 1 << 20;

// How many names are tried for the link before giving up.
constexpr int LINK_TRIES = 100;

// The file that writing to `name` should change: the target of a symbolic
// link, else `name` itself.
std::string resolve(const std::string& name) {
  struct stat st {};
  if (lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* path = realpath(name.c_str(), nullptr)) {
      std::string resolved = path;
      std::free(path);
      return resolved;
    }
  }
  return name;
}

// The folder that holds `path`.
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives the file `fd` the permissions and, where allowed, the owner of
// `original`; a new file's permissions when there is no original.
void copy_permissions(int fd, const std::string& original) {
  struct stat st {};
  if (stat(original.c_str(), &st) == 0) {
    fchmod(fd, st.st_mode & 07777);
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Another owner is kept only where the system allows it.
    }
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
}

// A name beside `target` that no file has yet, made of `target` and six
// random letters or digits.
std::string fresh_name(const std::string& target) {
  static constexpr char LETTERS[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::string name = target + ".";
  for (int k = 0; k < 6; ++k) name += LETTERS[random() % (sizeof LETTERS - 1)];
  return name;
}

// Blocks the signals that stop a program from the terminal or by request
// while it lives, so that the moment between linking the new file under a
// name and renaming it into place is never cut short by them.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

ReplacementFile::~ReplacementFile() {
  discard();
}

bool ReplacementFile::open(const std::string& name) {
  discard();
  target_ = resolve(name);
  // A file without a name, where the file system allows one: whatever ends
  // the run before it is linked into place, nothing of it remains.
  int fd = ::open(folder_of(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    unnamed_ = true;
  } else {
    std::string templ = target_ + ".XXXXXX";
    fd = mkstemp(templ.data());
    if (fd < 0) return false;
    temp_ = templ;
    unnamed_ = false;
  }
  copy_permissions(fd, target_);
  stream_ = fdopen(fd, "w");
  if (stream_ == nullptr) {
    ::close(fd);
    discard();
    return false;
  }
  buffer_ = std::make_unique<char[]>(BUFFER_SIZE);
  std::setvbuf(stream_, buffer_.get(), _IOFBF, BUFFER_SIZE);
  return true;
}

// Gives the unnamed file open on `fd` a fresh name beside the target, left
// in `temp_`. Returns false when it cannot.
bool ReplacementFile::link_unnamed(int fd) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int k = 0; k < LINK_TRIES; ++k) {
    std::string name = fresh_name(target_);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool ReplacementFile::commit() {
  if (stream_ == nullptr) return false;
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  ok = fsync(fileno(stream_)) == 0 && ok;
  SignalsHeld held;
  if (ok && unnamed_) ok = link_unnamed(fileno(stream_));
  ok = std::fclose(stream_) == 0 && ok;
  stream_ = nullptr;
  if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (ok) temp_.clear();
  discard();
  return ok;
}

void ReplacementFile::discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}
