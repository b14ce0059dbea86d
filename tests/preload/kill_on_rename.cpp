// A preload library for the crash tests: it counts the file replacements (rename over a file)
// the game makes in one folder, and can kill the game with SIGKILL right after a chosen one, so
// a test can stop the game after every durable step of an operation in turn — exactly where a
// crash can leave the files, which a kill between frames from outside never reaches.
//
//   LD_PRELOAD=libtb_kill_on_rename.so
//   TB_KILL_DIR=/path/of/the/data/folder    only replacements of files under it count
//   TB_RENAME_LOG=/path/of/a/text/file      each counted replacement appends its target + "\n"
//   TB_KILL_AFTER_RENAME=N                  SIGKILL right after the N-th counted one (from 1)
//
// The logged line is written before the kill, so the log always shows where the game stopped.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<long> g_counted{0};

bool Counts(const char* target) {
  const char* dir = std::getenv("TB_KILL_DIR");
  return dir && *dir && target && std::strncmp(target, dir, std::strlen(dir)) == 0;
}

void Replaced(const char* target) {
  const long n = ++g_counted;
  if (const char* log = std::getenv("TB_RENAME_LOG")) {
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const std::string line = std::string(target) + "\n";
      [[maybe_unused]] const ssize_t w = ::write(fd, line.data(), line.size());
      ::close(fd);
    }
  }
  const char* at = std::getenv("TB_KILL_AFTER_RENAME");
  if (at && std::atol(at) == n) ::kill(::getpid(), SIGKILL);
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  const int r = real(from, to);
  if (r == 0 && Counts(to)) Replaced(to);
  return r;
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  const int r = real(fromDir, from, toDir, to);
  if (r == 0 && Counts(to)) Replaced(to);
  return r;
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  const int r = real(fromDir, from, toDir, to, flags);
  if (r == 0 && Counts(to)) Replaced(to);
  return r;
}
