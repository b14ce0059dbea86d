/*
 * Appends tagged lines to one file and tracks its size in memory to decide when to rotate.
 * WriteLine calls Rotate before writing, so a line is never split between files. A null file_
 * means closed, and writes then do nothing.
 */
#include "engine/log_file_sink.h"

#include <cerrno>
#include <cstring>

namespace eng {

bool LogFileSink::Open(const std::string& path, LogFileLimits limits, std::string& error) {
  Close();
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  path_ = path;
  limits_ = limits;
  if (limits_.keep < 0) limits_.keep = 0;
  std::fseek(file_, 0, SEEK_END);
  const long at = std::ftell(file_);
  // ftell gives -1 on failure, which counts as an empty file.
  size_ = at > 0 ? static_cast<std::size_t>(at) : 0;
  return true;
}

void LogFileSink::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
}

void LogFileSink::WriteLine(std::string_view tag, std::string_view text) {
  if (!file_) return;
  const std::size_t bytes = tag.size() + text.size() + 4;  // "[", "] " and the newline
  // The size_ > 0 test stops an oversized line from rotating an empty file.
  if (size_ > 0 && size_ + bytes > limits_.maxBytes) Rotate();
  // Rotate leaves file_ null when it cannot reopen the path.
  if (!file_) return;
  std::fputc('[', file_);
  std::fwrite(tag.data(), 1, tag.size(), file_);
  std::fwrite("] ", 1, 2, file_);
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
  size_ += bytes;
}

void LogFileSink::Rotate() {
  std::fclose(file_);
  file_ = nullptr;
  const auto numbered = [this](int n) { return path_ + "." + std::to_string(n); };
  if (limits_.keep == 0) {
    std::remove(path_.c_str());
  } else {
    std::remove(numbered(limits_.keep).c_str());
    // Runs from the oldest down so no rename lands on a file still to be moved: with keep 3, .2
    // becomes .3, then .1 becomes .2.
    for (int n = limits_.keep - 1; n >= 1; --n)
      std::rename(numbered(n).c_str(), numbered(n + 1).c_str());
    std::rename(path_.c_str(), numbered(1).c_str());
  }
  // If even a fresh file cannot be made, the sink closes: the ring buffer and stderr go on.
  file_ = std::fopen(path_.c_str(), "a");
  size_ = 0;
}

}  // namespace eng
