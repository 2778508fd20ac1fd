/*
 * Readies descriptors 0 to 2 at start-up, makes an over-limit write fail rather than kill, and
 * checks the standard output at the end.
 */
#include "common/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

void open_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one: open gives it.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened != -1) close(opened);
  }
}

void report_file_size_limit_as_error() { signal(SIGXFSZ, SIG_IGN); }

bool close_standard_output() {
  const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  // Closes even after a failed flush; success needs both.
  const bool closed = std::fclose(stdout) == 0;
  return flushed && closed;
}
