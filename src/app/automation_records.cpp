#include "app/automation_records.h"

namespace app {

using nlohmann::json;

json EventsReading(GameApp& game, std::uint64_t since) {
  platform::AnalyticsService& analytics = game.services().analytics();
  json events = json::array();
  for (const platform::AnalyticsEvent& e : analytics.EventsSince(since)) {
    // Built from the very line the file got, so the reading cannot drift from the file.
    json entry = json::parse(platform::AnalyticsService::ToJsonLine(e));
    entry["index"] = e.index;
    events.push_back(std::move(entry));
  }
  return json{{"ok", true}, {"events", events}, {"next", analytics.NextIndex()}};
}

json UrlsReading(GameApp& game, std::uint64_t since) {
  platform::UrlRecorder& urls = game.services().urls();
  json out = json::array();
  for (const platform::UrlRequest& r : urls.Since(since))
    out.push_back(json{{"index", r.index}, {"time", r.time}, {"url", r.url}});
  return json{{"ok", true}, {"urls", out}, {"next", urls.NextIndex()}};
}

}  // namespace app
