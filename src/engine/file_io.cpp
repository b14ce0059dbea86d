/*
 * Reads whole files into strings and replaces files through a sibling temporary. Failures come
 * back as a return value plus a message built from errno, so messages are composed before cleanup
 * calls can change errno. The writer is a chain of steps: the first failure turns ok false and
 * skips the rest, except the close and the removal of the temporary.
 */
#include "engine/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace eng {
namespace {

std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

// fsync of the directory makes the rename itself durable, not only the file's bytes.
bool SyncDirectoryOf(const std::string& path, std::string& error) {
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  // A bare name such as "prefs" has an empty parent path, which open would reject.
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) {
    error = ErrnoText("cannot open directory", dir.string());
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok) error = ErrnoText("cannot sync directory", dir.string());
  ::close(fd);
  return ok;
}

}  // namespace

ReadStatus ReadTextFile(const std::string& path, std::string& out, std::string& error) {
  out.clear();
  error.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    // ENOTDIR means a parent in the path is not a directory, so the file cannot exist either.
    // Other errors, such as EACCES, give Failed.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    error = ErrnoText("cannot open", path);
    return missing ? ReadStatus::Missing : ReadStatus::Failed;
  }
  char buffer[8192];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  const bool failed = std::ferror(f) != 0;
  if (failed) error = ErrnoText("cannot read", path);
  std::fclose(f);
  if (failed) {
    out.clear();
    return ReadStatus::Failed;
  }
  return ReadStatus::Ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error) {
  error.clear();
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    error = ErrnoText("cannot create", tmp);
    return false;
  }
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  if (!ok) error = ErrnoText("cannot write", tmp);
  if (ok && std::fflush(f) != 0) {
    error = ErrnoText("cannot flush", tmp);
    ok = false;
  }
  if (ok && ::fsync(::fileno(f)) != 0) {
    error = ErrnoText("cannot sync", tmp);
    ok = false;
  }
  // fclose stands first so the stream is closed even after an earlier failure; testing ok second
  // keeps the first error's message.
  if (std::fclose(f) != 0 && ok) {
    error = ErrnoText("cannot close", tmp);
    ok = false;
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = ErrnoText("cannot rename over", path);
    ok = false;
  }
  if (!ok) {
    std::remove(tmp.c_str());
    return false;
  }
  // The new content is in place; a failed directory sync only weakens durability, so report it
  // but count the write as done.
  std::string syncError;
  if (!SyncDirectoryOf(path, syncError)) error = syncError;
  return true;
}

}  // namespace eng
