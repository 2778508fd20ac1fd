// Which file a name or an open stream reaches, as the file system knows it:
// its device and inode, the same whatever name or link reaches it. An
// output is refused when it is the same file as an input, which opening it
// would empty before it is read.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file that `name` names, or none when the name
// names nothing or something other than a regular file (a folder, a
// device: reading and writing those empties no file).
std::optional<FileIdentity> identity_of(const std::string& name);

// The same for the file open on the descriptor `fd`.
std::optional<FileIdentity> identity_of_descriptor(int fd);
