/*
 * Finds the device and inode behind a name or an open descriptor through stat or fstat; a failed
 * call, or anything but a regular file, gives no identity.
 */
#include "common/file_identity.h"

#include <sys/stat.h>

namespace {

std::optional<FileIdentity> regular_file(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

}  // namespace

std::optional<FileIdentity> identity_of(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return std::nullopt;
  return regular_file(st);
}

std::optional<FileIdentity> identity_of_descriptor(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::nullopt;
  return regular_file(st);
}
