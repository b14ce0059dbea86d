// DataDirLock: one game per data folder.
//
// Two games on one folder (two windows, or a window and the automation driver) would write the
// same save, ledger and logs over each other. The first to start takes an advisory lock
// (flock) on `<dir>/tallowbeacon.lock` and holds it until the process ends (the system drops it
// even after a crash, so a stale lock file never blocks a new start); a second one finds it
// taken and is told so.
#pragma once

#include <string>

namespace app {

class DataDirLock {
 public:
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock of `dir` without waiting. False with `error` (one line naming the folder)
  // when another process holds it or the lock file cannot be opened.
  bool Acquire(const std::string& dir, std::string& error);
  bool held() const { return fd_ >= 0; }

  static constexpr const char* kFileName = "tallowbeacon.lock";

 private:
  int fd_ = -1;
};

}  // namespace app
