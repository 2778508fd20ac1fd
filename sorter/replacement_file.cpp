#include "sorter/replacement_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

constexpr size_t BUFFER_SIZE = 1 << 20;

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

}  // namespace

ReplacementFile::~ReplacementFile() {
  discard();
}

bool ReplacementFile::open(const std::string& name) {
  discard();
  target_ = resolve(name);
  std::string templ = target_ + ".XXXXXX";
  int fd = mkstemp(templ.data());
  if (fd < 0) return false;
  temp_ = templ;
  copy_permissions(fd, target_);
  stream_ = fdopen(fd, "w");
  if (stream_ == nullptr) {
    close(fd);
    discard();
    return false;
  }
  buffer_ = std::make_unique<char[]>(BUFFER_SIZE);
  std::setvbuf(stream_, buffer_.get(), _IOFBF, BUFFER_SIZE);
  return true;
}

bool ReplacementFile::commit() {
  if (stream_ == nullptr) return false;
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  ok = fsync(fileno(stream_)) == 0 && ok;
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
