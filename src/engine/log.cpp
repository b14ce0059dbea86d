/*
 * Numbers each message, stores it in a bounded queue and copies it to stderr and an optional file.
 * Info, Warning and Error all end in Write, the one place that adds entries. Since and Contains
 * see only what the queue still holds.
 */
#include "engine/log.h"

#include <cstdio>
#include <deque>

namespace eng {
namespace {

struct LogState {
  std::deque<LogEntry> ring;
  std::size_t capacity = 20000;
  // Neither trimming nor ClearBuffer resets this, so a number taken from NextSeq remains a valid
  // starting point for Since.
  std::uint64_t next = 0;
  bool toStderr = true;
  std::FILE* file = nullptr;
};

LogState& State() {
  static LogState s;
  return s;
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

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // Added before trimming, so the newest entry survives: with capacity 3, writing entry 3 drops
  // entry 0.
  s.ring.push_back(LogEntry{s.next++, level, std::string(text)});
  while (s.ring.size() > s.capacity) s.ring.pop_front();
  const char* tag = level == LogLevel::Error ? "E" : level == LogLevel::Warning ? "W" : "I";
  // The length is passed explicitly because a string_view need not end in a null character.
  if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", tag, int(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", tag, int(text.size()), text.data());
    std::fflush(s.file);
  }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::vector<LogEntry> Log::Since(std::uint64_t since) {
  std::vector<LogEntry> out;
  for (const LogEntry& e : State().ring)
    if (e.seq >= since) out.push_back(e);
  return out;
}

std::uint64_t Log::NextSeq() { return State().next; }

bool Log::Contains(std::string_view needle, LogLevel level) {
  for (const LogEntry& e : State().ring)
    if (e.level == level && e.text.find(needle) != std::string::npos) return true;
  return false;
}

bool Log::Contains(std::string_view needle) {
  for (const LogEntry& e : State().ring)
    if (e.text.find(needle) != std::string::npos) return true;
  return false;
}

void Log::SetStderr(bool on) { State().toStderr = on; }

bool Log::OpenFile(const std::string& path) {
  // Closing first releases the old handle. If the open then fails, the file pointer is null and
  // the error reaches only the queue and stderr.
  CloseFile();
  State().file = std::fopen(path.c_str(), "a");
  if (!State().file) {
    Error("LOG: cannot open log file " + path);
    return false;
  }
  return true;
}

void Log::CloseFile() {
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

// Takes effect at the next Write, whose loop may then drop many entries at once. Zero becomes 1.
void Log::SetCapacity(std::size_t entries) { State().capacity = entries ? entries : 1; }
void Log::ClearBuffer() { State().ring.clear(); }

}  // namespace eng
