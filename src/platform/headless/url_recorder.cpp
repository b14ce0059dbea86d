/*
 * Checks each address with the engine's URL parser, then logs and queues the accepted ones under a
 * running number for Since to copy out.
 */
#include "platform/headless/url_recorder.h"

#include "engine/log.h"
#include "engine/web_url.h"
#include "platform/platform_log_ids.h"

namespace platform {

bool UrlRecorder::Open(const std::string& url) {
  // Refuses what the system's handler would refuse (app/system_url.h).
  std::string why;
  if (!eng::ParseWebUrl(url, why)) {
    // A refused address takes no number, so next_ counts accepted ones only. Its text goes through
    // PrintableUrl before it reaches the log.
    eng::Log::Error(UrlLog::Refused, "URL RECORDER: refused to open the address \"" +
                                         eng::PrintableUrl(url) + "\": " + why);
    return false;
  }
  eng::Log::Info(UrlLog::Opening, "Opening URL: " + url);
  requests_.push_back(UrlRequest{next_++, clock_.RealtimeSinceStartup(), url});
  while (requests_.size() > kCapacity) requests_.pop_front();
  return true;
}

// After 1030 accepted addresses the queue holds indices 6 to 1029, so Since(0) starts at 6.
std::vector<UrlRequest> UrlRecorder::Since(std::uint64_t k) const {
  std::vector<UrlRequest> out;
  for (const UrlRequest& r : requests_)
    if (r.index >= k) out.push_back(r);
  return out;
}

}  // namespace platform
