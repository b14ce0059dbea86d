// AnalyticsService: the simulated analytics event service. The game hands it named custom events
// with string parameters; nothing is uploaded anywhere.
//
// Each event is appended, as one JSON line, to `<dataDir>/analytics.jsonl`:
//   {"time":"2026-01-01T00:00:05.000Z","name":"video_ads_started","params":{"placement":"shop"}}
// "time" is the engine clock's UTC time; "params" is null for an event sent without a parameter
// map, which is not the same as an empty map ({}). Text that is not valid UTF-8 is written with
// replacement characters rather than refused.
//
// Promises: events are recorded synchronously (there is nothing to call back, so no Pump) and
// kept in memory for EventsSince, numbered by their line in the file: from 0 in a new file, and
// on from the lines already there when a later run (a restart on the same data directory) goes
// on writing it. A last line left unfinished by an earlier run is ended before the next event is
// written, so every later line parses on its own. Memory holds the newest `capacity` events
// (10000 by default). When the file cannot be written, one error is logged and the events keep
// being recorded in memory (their lines are missing from the file, so from then on index and
// line no longer agree); writing is tried again with the next event, and once it works again that
// is logged too, so a transient failure is one error, not one per event. An empty data directory
// means memory only. An event without a name is refused with an error.
//
// The clock must outlive the service. Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"

namespace platform {

using AnalyticsParams = std::map<std::string, std::string>;

struct AnalyticsEvent {
  std::uint64_t index = 0;
  eng::WallTime time{};
  std::string name;
  std::optional<AnalyticsParams> params;  // nullopt: sent without a parameter map
};

class AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  AnalyticsService(const eng::Clock& clock, std::string dataDir);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  void CustomEvent(const std::string& name);
  void CustomEvent(const std::string& name, AnalyticsParams params);

  // Recorded events with index >= k that are still held, oldest first.
  std::vector<AnalyticsEvent> EventsSince(std::uint64_t k) const;
  // Index the next event will get.
  std::uint64_t NextIndex() const { return next_; }
  void SetCapacity(std::size_t events);

  // Full path of the file, "" when memory only.
  const std::string& filePath() const { return path_; }
  bool writing() const { return !failing_; }

  // The line written for an event (without the line break).
  static std::string ToJsonLine(const AnalyticsEvent& event);

 private:
  // Picks up an existing file: the line count for numbering, an unfinished last line.
  void ContinueFile();
  void Record(const std::string& name, std::optional<AnalyticsParams> params);
  void Append(const std::string& line);
  bool Open();
  void Close();

  const eng::Clock& clock_;
  std::string path_;
  std::FILE* file_ = nullptr;
  bool failing_ = false;
  bool partialLine_ = false;  // a failed write may have left half a line in the file
  std::deque<AnalyticsEvent> events_;
  std::size_t capacity_ = 10000;
  std::uint64_t next_ = 0;
};

}  // namespace platform
