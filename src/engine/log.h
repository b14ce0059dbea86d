// Log: the engine's one message channel.
//
// Info, warning and error lines keep the caller's text unchanged (the game's lines begin with a
// subsystem tag such as "CASTLE MANAGER: "). Every line lands in a ring buffer (a LogBook) that
// tests and the automation driver read by sequence number, and in the active sinks (stderr by
// default, a file when one is opened, rotated by size: see log_file_sink.h). The book is the
// current engine's (its registry's), so two engines keep two logs; while no engine is current
// it is the thread's detached book, which the app hands to every engine it makes so that its
// one log runs on across restarts. The sinks are the process's streams and belong to no engine.
// Safe to call before anything else exists; main thread only.
#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/log_file_sink.h"

namespace eng {

enum class LogLevel { Info, Warning, Error };

// The stable identity of a log line: "SUBSYSTEM.CASE", made from a subsystem's enum by its
// ToLogId (see TB_LOG_IDS below, and log_ids.h for the engine's). Tests that only need to know
// which case happened match the id, so the wording may change; the automation `log` answer shows
// it as "id". Lines without one have an empty id.
struct LogId {
  std::string_view name;
  bool empty() const { return name.empty(); }
  bool operator==(const LogId& other) const { return name == other.name; }
};
// A subsystem's ids are written once, as a list LIST(X) of X(Case, "SUBSYSTEM.CASE") entries;
// TB_LOG_IDS(Enum, LIST) makes the enum and its ToLogId from it, so no case can lack its name.
#define TB_LOG_ID_CASE(id_case, id_name) id_case,
#define TB_LOG_ID_NAME(id_case, id_name) id_name,
#define TB_LOG_IDS(Enum, LIST)                                   \
  enum class Enum { LIST(TB_LOG_ID_CASE) };                      \
  constexpr ::eng::LogId ToLogId(Enum e) {                       \
    constexpr std::string_view names[] = {LIST(TB_LOG_ID_NAME)}; \
    return ::eng::LogId{names[static_cast<int>(e)]};             \
  }

template <class E>
concept LogIdEnum = std::is_enum_v<E> && requires(E e) {
  { ToLogId(e) } -> std::same_as<LogId>;
};

struct LogEntry {
  std::uint64_t seq = 0;  // 0-based, increasing for the life of its book
  LogLevel level = LogLevel::Info;
  std::string text;
  LogId id;
};

// The ring of one log: what Since/Contains read.
struct LogBook {
  std::deque<LogEntry> ring;
  std::size_t capacity = 20000;
  std::uint64_t next = 0;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // The same with the line's stable id: Log::Warning(LayersLog::UnknownName, "LAYERS: ...").
  static void Write(LogLevel level, LogId id, std::string_view text);
  template <LogIdEnum E>
  static void Info(E id, std::string_view text) {
    Write(LogLevel::Info, ToLogId(id), text);
  }
  template <LogIdEnum E>
  static void Warning(E id, std::string_view text) {
    Write(LogLevel::Warning, ToLogId(id), text);
  }
  template <LogIdEnum E>
  static void Error(E id, std::string_view text) {
    Write(LogLevel::Error, ToLogId(id), text);
  }

  // Entries with seq >= since that are still in the ring buffer (oldest first).
  static std::vector<LogEntry> Since(std::uint64_t since);
  // Sequence number the next entry will get in the current book.
  static std::uint64_t NextSeq();
  // True if any buffered entry at `level` contains `needle` (for tests).
  static bool Contains(std::string_view needle, LogLevel level);
  static bool Contains(std::string_view needle);
  // True if any buffered entry carries this id (at `level`, for the second).
  static bool Contains(LogId id);
  static bool Contains(LogId id, LogLevel level);
  template <LogIdEnum E>
  static bool Contains(E id) {
    return Contains(ToLogId(id));
  }
  template <LogIdEnum E>
  static bool Contains(E id, LogLevel level) {
    return Contains(ToLogId(id), level);
  }
  // How many buffered entries with seq >= since carry this id.
  static int CountSince(std::uint64_t since, LogId id);
  template <LogIdEnum E>
  static int CountSince(std::uint64_t since, E id) {
    return CountSince(since, ToLogId(id));
  }

  static void SetStderr(bool on);
  // Opens (appends to) a log file, rotated at `limits`; returns false and logs an error if it
  // cannot be opened.
  static bool OpenFile(const std::string& path, LogFileLimits limits = {});
  static void CloseFile();
  // Both act on the current book.
  static void SetCapacity(std::size_t entries);
  static void ClearBuffer();

  static const char* LevelName(LogLevel level);
};

}  // namespace eng
