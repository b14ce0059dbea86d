// LogFileSink: the log's file, rotated by size so that years of play stay within a few files.
//
// Lines are appended to `<path>` and flushed one by one (a crash keeps all but nothing).
// Before a line would take the file past `maxBytes`, the file is rotated: `<path>.N` (the
// oldest kept) is removed, `<path>.K` becomes `<path>.K+1`, `<path>` becomes `<path>.1`, and a
// fresh `<path>` is started. So the disk holds at most `1 + keep` files of about `maxBytes`
// each, newest first, every line whole in one of them. A line longer than `maxBytes` on its
// own is still written whole, alone in its file. The log's own lock-free rules apply: one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

struct LogFileLimits {
  std::size_t maxBytes = std::size_t{2} << 20;  // 2 MiB a file
  int keep = 3;                                 // older files besides the live one
};

class LogFileSink {
 public:
  LogFileSink() = default;
  ~LogFileSink() { Close(); }
  LogFileSink(const LogFileSink&) = delete;
  LogFileSink& operator=(const LogFileSink&) = delete;

  // Opens `path` for appending (its present size counts toward the limit). False with `error`.
  bool Open(const std::string& path, LogFileLimits limits, std::string& error);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // Appends "[tag] text" as one line, rotating first when needed.
  void WriteLine(std::string_view tag, std::string_view text);

 private:
  void Rotate();

  std::FILE* file_ = nullptr;
  std::string path_;
  LogFileLimits limits_;
  std::size_t size_ = 0;
};

}  // namespace eng
