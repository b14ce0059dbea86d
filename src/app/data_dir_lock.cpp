/*
 * Takes a non-blocking exclusive flock on a file in the data folder and keeps the descriptor open,
 * since the lock lasts only as long as it does.
 */
#include "app/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace app {

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

bool DataDirLock::Acquire(const std::string& dir, std::string& error) {
  // Once held, a further call succeeds without looking at `dir`.
  if (fd_ >= 0) return true;
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return false;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // errno is read here and in the message before close, which may overwrite it.
    const bool taken = errno == EWOULDBLOCK;
    error = taken ? "another game is already running on the data folder " + dir + " (it holds " +
                        path + "); this one does not start"
                  : "cannot lock " + path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace app
