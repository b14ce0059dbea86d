// The analytics component over the simulated analytics service, through the app's adapter.
#include "app/analytics_adapter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/event_manager.h"
#include "game/services/analytics_implementation.h"

namespace app {
namespace analytics_adapter_test {

using game::EventArgs;
using game::EventManager;
using game::GameEvent;

// Sends three bus events through the analytics component and adapter, then checks them twice: as
// events held by the service and as JSON lines in its file. The cases differ in their arguments:
// none, an empty list and two values, which must stay distinguishable in both forms.
TEST(AnalyticsAdapterTest, BusEventsBecomeJsonLinesWithOrWithoutAParameterMap) {
  eng::Log::SetStderr(false);
  char pattern[] = "/tmp/tb-analytics-app-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  {
    eng::Engine engine;
    platform::AnalyticsService service(engine.clock(), dir);
    engine.InstallSys<game::AnalyticsPort>(std::make_unique<AnalyticsAdapter>(engine, service));
    eng::GameObject* root = engine.CreateObject("Services");
    root->AddComponent<EventManager>();
    root->AddComponent<game::AnalyticsImplementation>();
    engine.Frame(0.02f);

    EventManager::TriggerEvent(GameEvent::BANNER_ADS_RELOADED);
    // An empty argument list is not the same as no list: this event must carry an empty map, the
    // previous one no map at all.
    EventManager::TriggerEvent(GameEvent::VIDEO_ADS_STARTED, EventArgs{});
    EventManager::TriggerEvent(GameEvent::CASTLE_NEW_PHASE, EventArgs{"0", "1"});

    const std::vector<platform::AnalyticsEvent> events = service.EventsSince(0);
    // Stops here on a wrong count, since the checks below index the events directly.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "banner_ads_watched");
    EXPECT_FALSE(events[0].params.has_value());
    EXPECT_EQ(events[1].name, "video_ads_started");
    ASSERT_TRUE(events[1].params.has_value());
    EXPECT_TRUE(events[1].params->empty());
    EXPECT_EQ(events[2].params, (platform::AnalyticsParams{{"castle", "0"}, {"phase", "1"}}));
    // The service is declared after the engine and so is destroyed first; removing the components
    // here means they go while it still exists.
    engine.DestroyImmediate(root);
  }
  std::ifstream in(dir + "/" + platform::AnalyticsService::kFileName);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  // The missing map is written as null and the empty one as {}, so a reader of the file can tell
  // them apart.
  EXPECT_TRUE(lines[0]["params"].is_null());
  EXPECT_EQ(lines[1]["params"], nlohmann::json::object());
  EXPECT_EQ(lines[2]["params"]["phase"], "1");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace app
