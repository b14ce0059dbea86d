// The headless stand-in for the system's URL handler refuses what the real one refuses, so the
// automation `urls` list never shows an address a device would not open.
#include "platform/headless/url_recorder.h"

#include <gtest/gtest.h>

#include "engine/clock.h"
#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace url_recorder_test {

TEST(UrlRecorder, RecordsPlainAddressesAndRefusesOddOnes) {
  eng::Log::SetStderr(false);
  eng::ManualClock clock;
  platform::UrlRecorder recorder(clock);
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://play.example.com/store/apps/details?id=a.b", true},
      {"https://example.com\\@evil/", false},
      {"http://a@b@c/", false},
      {"https://exa\u200Fmple.com/", false},
      {"file:///etc/passwd", false},
  };
  for (const Case& c : cases) {
    const std::uint64_t mark = eng::Log::NextSeq();
    EXPECT_EQ(recorder.Open(c.url), c.opened) << c.url;
    EXPECT_EQ(eng::Log::CountSince(mark, platform::UrlLog::Refused), c.opened ? 0 : 1) << c.url;
  }
  const auto recorded = recorder.Since(0);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].url, cases[0].url);
}

}  // namespace
