/*
 * Records each message in the current registry's book, then echoes it to the process-wide sinks.
 * The overloads of Info, Warning and Error all end in the Write that takes an id, which numbers
 * the entry, trims the ring and then writes to stderr and the file. Queries scan only what the
 * ring still holds, so an old entry may have been dropped.
 */
#include "engine/log.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/log_file_sink.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

// The process's output streams; shared by every engine as stderr itself is.
struct LogSinks {
  bool toStderr = true;
  LogFileSink file;
};

// Built on first use, so a line logged during static initialisation still finds its sinks.
LogSinks& Sinks() {
  static LogSinks s;
  return s;
}

LogBook& Book() {
  return CurrentRegistry().Get<LogBook>();
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) { Write(level, LogId{}, text); }

void Log::Write(LogLevel level, LogId id, std::string_view text) {
  LogBook& b = Book();
  // The number is taken from a counter, not from the ring's size, so dropping old entries never
  // renumbers the rest.
  b.ring.push_back(LogEntry{b.next++, level, std::string(text), id});
  while (b.ring.size() > b.capacity) b.ring.pop_front();
  LogSinks& s = Sinks();
  const char* tag = level == LogLevel::Error ? "E" : level == LogLevel::Warning ? "W" : "I";
  // The precision bounds the output because a string_view need not end in a null character.
  if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", tag, int(text.size()), text.data());
  if (s.file.IsOpen()) s.file.WriteLine(tag, text);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

// Take NextSeq() before an action and pass it here to get what the action logged. With capacity 3
// and entries 0 to 4 written, Since(1) returns 2, 3 and 4, since 1 has been dropped.
std::vector<LogEntry> Log::Since(std::uint64_t since) {
  std::vector<LogEntry> out;
  for (const LogEntry& e : Book().ring)
    if (e.seq >= since) out.push_back(e);
  return out;
}

std::uint64_t Log::NextSeq() {
  return Book().next;
}

bool Log::Contains(std::string_view needle, LogLevel level) {
  for (const LogEntry& e : Book().ring)
    if (e.level == level && e.text.find(needle) != std::string::npos) return true;
  return false;
}

bool Log::Contains(LogId id) {
  for (const LogEntry& e : Book().ring)
    if (e.id == id) return true;
  return false;
}

bool Log::Contains(LogId id, LogLevel level) {
  for (const LogEntry& e : Book().ring)
    if (e.level == level && e.id == id) return true;
  return false;
}

int Log::CountSince(std::uint64_t since, LogId id) {
  int n = 0;
  for (const LogEntry& e : Book().ring) n += e.seq >= since && e.id == id;
  return n;
}

bool Log::Contains(std::string_view needle) {
  for (const LogEntry& e : Book().ring)
    if (e.text.find(needle) != std::string::npos) return true;
  return false;
}

void Log::SetStderr(bool on) {
  Sinks().toStderr = on;
}

bool Log::OpenFile(const std::string& path, LogFileLimits limits) {
  // The previous file is closed even if the new one fails to open, so the error below reaches the
  // ring and perhaps stderr, but no file.
  CloseFile();
  std::string error;
  if (!Sinks().file.Open(path, limits, error)) {
    Error(EngineLog::LogFileUnopenable, "LOG: cannot open log file " + path + ": " + error);
    return false;
  }
  return true;
}

void Log::CloseFile() { Sinks().file.Close(); }

void Log::SetCapacity(std::size_t entries) {
  // Zero becomes 1 so that the newest line is always kept. Lowering the capacity trims nothing
  // until the next Write.
  Book().capacity = entries ? entries : 1;
}
void Log::ClearBuffer() {
  // The counter `next` is kept, so sequence numbers taken earlier stay valid.
  Book().ring.clear();
}

}  // namespace eng
