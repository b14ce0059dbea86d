// The start of a run: the --now of the command line is read as a moment of the accepted range
// (1970 to 2199), and anything else refuses to start with an error that says why.
#include "app/game_app.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "support/automation_client.h"

namespace app {
namespace game_app_test {

TEST(GameAppStart, TheStartMomentMustLieInTheAcceptedRange) {
  struct Case {
    const char* now;
    bool starts;
    const char* error;  // a part of the error line
  } cases[] = {
      {"1970-01-01T00:00:00Z", true, nullptr},
      {"2199-12-31T23:59:59Z", true, nullptr},
      {"2026-05-01T12:00:00Z", true, nullptr},
      {"1969-12-31T23:59:59Z", false, "is outside the accepted range"},
      {"2200-01-01T00:00:00Z", false, "is outside the accepted range"},
      {"1700-06-01T00:00:00Z", false, "is outside the accepted range"},
      {"1500-01-01T00:00:00Z", false, "is not an ISO-8601 time"},  // no 64-bit nanoseconds hold it
      {"2262-06-01T00:00:00Z", false, "is not an ISO-8601 time"},
      {"9999-12-31T23:59:59Z", false, "is not an ISO-8601 time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    tbtest::TempDir dir("game_app_now");
    AppOptions o;
    o.headless = o.automation = true;
    o.dataDir = dir.str();
    o.now = c.now;
    GameApp game(o);
    const std::uint64_t mark = eng::Log::NextSeq();
    EXPECT_EQ(game.Start(), c.starts);
    if (c.starts) continue;
    bool said = false;
    for (const eng::LogEntry& e : eng::Log::Since(mark))
      said = said ||
             (e.level == eng::LogLevel::Error && e.text.find(c.error) != std::string::npos &&
              e.text.find("1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z") != std::string::npos);
    EXPECT_TRUE(said);
  }
}

}  // namespace
}  // namespace app
