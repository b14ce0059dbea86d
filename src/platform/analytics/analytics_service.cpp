/*
 * Records named events in a bounded in-memory queue and, when a path is set, as lines appended to
 * a file. Construction reads an existing file once to find the next index. After that both
 * CustomEvent overloads go through Record, which numbers the event, passes its JSON text to Append
 * and then queues it. Append opens the file on demand and keeps the handle until a write fails or
 * the service is destroyed, so file_ and partialLine_ carry the write state from one event to the
 * next. It reports a failure only through the log and failing_, so the queueing goes on.
 */
#include "platform/analytics/analytics_service.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/file_io.h"
#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform {
namespace {
constexpr const char* kTag = "ANALYTICS SERVICE: ";
}  // namespace

// An empty path_ is what marks a memory-only service: ContinueFile and Record both test it before
// they touch the file. Nothing is created on disk here; that waits for the first event.
AnalyticsService::AnalyticsService(const eng::Clock& clock, std::string dataDir) : clock_(clock) {
  if (dataDir.empty())
    eng::Log::Info(AnalyticsServiceLog::NoDataDirectory,
                   std::string(kTag) + "no data directory; events are kept in memory only");
  else
    path_ = (std::filesystem::path(dataDir) / kFileName).string();
  ContinueFile();
}

void AnalyticsService::ContinueFile() {
  if (path_.empty()) return;
  std::FILE* in = std::fopen(path_.c_str(), "rb");
  if (!in) return;  // no file yet: numbering starts at 0
  // Numbering goes on from the lines an earlier run wrote, so an event's index stays its line.
  std::uint64_t lines = 0;
  // Starts as a line break so that an empty file does not count as torn. Each block overwrites it,
  // so after the loop it holds the last byte of the file. With "a\nb\n" next_ becomes 2 and
  // nothing is torn; with "a\nb" one break is counted, the torn "b" adds one, and next_ is 2 again
  // with partialLine_ set.
  int last = '\n';
  char buffer[8192];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    for (std::size_t i = 0; i < n; ++i)
      if (buffer[i] == '\n') ++lines;
    last = static_cast<unsigned char>(buffer[n - 1]);
  }
  std::fclose(in);
  if (last != '\n') {
    // An earlier run stopped in the middle of a line: it is ended before the next one is
    // written, so the new line is not glued to it. The torn line still counts as a line.
    partialLine_ = true;
    ++lines;
  }
  next_ = lines;
}

AnalyticsService::~AnalyticsService() {
  Close();
}

void AnalyticsService::CustomEvent(const std::string& name) {
  Record(name, std::nullopt);
}

void AnalyticsService::CustomEvent(const std::string& name, AnalyticsParams params) {
  Record(name, std::move(params));
}

void AnalyticsService::Record(const std::string& name, std::optional<AnalyticsParams> params) {
  if (name.empty()) {
    eng::Log::Error(AnalyticsServiceLog::EventWithoutName,
                    std::string(kTag) + "an event without a name was refused");
    return;
  }
  // The index is taken only after the name check, so a refused event leaves no gap in the
  // numbering. The text for the file is built before the event is moved into the queue, because
  // the move empties it.
  AnalyticsEvent event{next_++, clock_.UtcNow(), name, std::move(params)};
  if (!path_.empty()) Append(ToJsonLine(event));
  events_.push_back(std::move(event));
  while (events_.size() > capacity_) events_.pop_front();
}

std::string AnalyticsService::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::json line = nlohmann::json::object();
  line["time"] = eng::FormatIso8601(event.time);
  line["name"] = event.name;
  line["params"] = nullptr;
  if (event.params) {
    // Replaces the null with an object before any key is added, so an empty map gives {} and stays
    // distinct from a missing one.
    line["params"] = nlohmann::json::object();
    for (const auto& [key, value] : *event.params) line["params"][key] = value;
  }
  // An indent of -1 keeps the output on one line, and line breaks inside strings are escaped, so
  // one event is exactly one line; the count in ContinueFile depends on that. The replace handler
  // matters because the default one throws on invalid UTF-8.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool AnalyticsService::Open() {
  if (file_) return true;
  std::error_code ec;
  const auto dir = std::filesystem::path(path_).parent_path();
  // The error_code overload reports failure without throwing. The code is not examined, since a
  // directory that could not be made shows up as a failed fopen below.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  file_ = std::fopen(path_.c_str(), "ab");
  return file_ != nullptr;
}

void AnalyticsService::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void AnalyticsService::Append(const std::string& line) {
  // Cleared so that the reason logged below cannot come from an earlier, unrelated failure; a
  // value still at 0 is logged as "unknown error".
  errno = 0;
  bool ok = Open();
  if (ok && partialLine_) {
    // End the torn line first, so every later line still parses on its own.
    ok = std::fputc('\n', file_) != EOF;
    if (ok) partialLine_ = false;
  }
  if (ok) {
    const std::string text = line + "\n";
    const std::size_t written = std::fwrite(text.data(), 1, text.size(), file_);
    // Flushing after each event hands the line to the system at once and brings out errors that
    // buffering would delay.
    ok = written == text.size() && std::fflush(file_) == 0;
    // If 20 bytes of a 60-byte line were taken, the flag makes the next Append write a line break
    // before its own text.
    if (!ok) partialLine_ = written > 0;
  }
  if (ok) {
    eng::NoteDurableWrite();
    if (failing_)
      eng::Log::Info(AnalyticsServiceLog::WritingAgain,
                     std::string(kTag) + "writing " + path_ + " again");
    failing_ = false;
    return;
  }
  // Read before Close, because fclose may change errno.
  const std::string reason = errno ? std::strerror(errno) : "unknown error";
  // Dropping the handle makes the next Append open the file afresh, which is how writing is tried
  // again.
  Close();
  if (!failing_)
    eng::Log::Error(AnalyticsServiceLog::CannotWrite, std::string(kTag) + "cannot write " + path_ +
                                                          ": " + reason +
                                                          "; events are kept in memory");
  failing_ = true;
}

// k is compared with the event's index, not its position. With a capacity of 3 and events 0 to 4
// recorded, the queue holds 2 to 4, so EventsSince(0) starts at 2.
std::vector<AnalyticsEvent> AnalyticsService::EventsSince(std::uint64_t k) const {
  std::vector<AnalyticsEvent> out;
  for (const AnalyticsEvent& e : events_)
    if (e.index >= k) out.push_back(e);
  return out;
}

void AnalyticsService::SetCapacity(std::size_t events) {
  // Zero becomes 1, so the trimming in Record leaves at least the event just added.
  capacity_ = events == 0 ? 1 : events;
  while (events_.size() > capacity_) events_.pop_front();
}

}  // namespace platform
