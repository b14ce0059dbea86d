// UrlRecorder: the system's URL handler of a run without a window. Nothing is opened; every
// address the game hands over is logged ("Opening URL: <url>", info) and kept, numbered from 0,
// so tests and the automation driver can read what the player would have been sent to.
//
// Promises: Open records and answers true for every address eng::ParseWebUrl accepts, as the
// system's handler does (app/system_url.h); anything else is refused with an error in the log
// and not recorded (the game itself checks addresses before they leave it, game/ui/safe_url.h). The newest 1024 requests are kept for Since(k);
// `time` is real seconds since start on the clock passed in. The clock must outlive the object.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/clock.h"

namespace platform {

struct UrlRequest {
  std::uint64_t index = 0;
  double time = 0.0;
  std::string url;
};

class UrlRecorder {
 public:
  explicit UrlRecorder(const eng::Clock& clock) : clock_(clock) {}

  // Logs and records `url`; false (and an error) for an address the parser refuses.
  bool Open(const std::string& url);

  // Recorded requests with index >= k that are still held, oldest first.
  std::vector<UrlRequest> Since(std::uint64_t k) const;
  std::uint64_t NextIndex() const { return next_; }

 private:
  static constexpr std::size_t kCapacity = 1024;
  const eng::Clock& clock_;
  std::deque<UrlRequest> requests_;
  std::uint64_t next_ = 0;
};

}  // namespace platform
