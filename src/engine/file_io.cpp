#include "engine/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace eng {
namespace {

std::atomic<std::uint64_t> durableWrites{0};

std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

// fsync of the directory makes the rename itself durable, not only the file's bytes.
bool SyncDirectoryOf(const std::string& path, std::string& error) {
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText("cannot open directory", dir.string());
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok) error = ErrnoText("cannot sync directory", dir.string());
  ::close(fd);
  return ok;
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A name no other write uses: this process's id and a count shared by all its threads.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned long> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

ReadStatus ReadTextFile(const std::string& path, std::string& out, std::string& error,
                        std::size_t maxBytes) {
  out.clear();
  error.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    error = ErrnoText("cannot open", path);
    return missing ? ReadStatus::Missing : ReadStatus::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    out.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes + 1));
  char buffer[16384];
  bool failed = false;
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText("cannot read", path);
      failed = true;
      break;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > maxBytes) {
      error = "'" + path + "' is larger than the limit of " + std::to_string(maxBytes) + " bytes";
      failed = true;
      break;
    }
  }
  ::close(fd);
  if (failed) {
    out.clear();
    out.shrink_to_fit();
    return ReadStatus::Failed;
  }
  return ReadStatus::Ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error) {
  error.clear();
  // A name left by an earlier process of the same id is passed over, never reused.
  std::string tmp = TemporaryName(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  for (int tries = 1; fd < 0 && errno == EEXIST && tries < 100; ++tries) {
    tmp = TemporaryName(path);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  }
  if (fd < 0) {
    error = ErrnoText("cannot create", tmp);
    return false;
  }
  bool ok = WriteAll(fd, content);
  if (!ok) error = ErrnoText("cannot write", tmp);
  if (ok && ::fsync(fd) != 0) {
    error = ErrnoText("cannot sync", tmp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = ErrnoText("cannot close", tmp);
    ok = false;
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = ErrnoText("cannot rename over", path);
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The new content is in place; a failed directory sync only weakens durability, so report it
  // but count the write as done.
  std::string syncError;
  if (!SyncDirectoryOf(path, syncError)) error = syncError;
  NoteDurableWrite();
  return true;
}

int RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string fixed = target.filename().string() + ".tmp";
  const std::string unique = fixed + "-";
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != fixed && name.rfind(unique, 0) != 0) continue;
    // A temporary of a process that still runs may be a write in flight (another game on the
    // folder, or another store in this process): only those of ended processes are stale.
    if (name != fixed) {
      const long pid = std::strtol(name.c_str() + unique.size(), nullptr, 10);
      if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    }
    std::error_code rc;
    if (it->is_regular_file(rc) && fs::remove(it->path(), rc)) ++removed;
  }
  return removed;
}

std::uint64_t DurableWriteCount() {
  return durableWrites.load(std::memory_order_relaxed);
}

void NoteDurableWrite() {
  durableWrites.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace eng
