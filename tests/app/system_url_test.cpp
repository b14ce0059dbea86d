// The desktop's URL opener parses every address itself before the system's handler could see
// it; only refusals are tried here, since an accepted address would really be opened.
#include "app/system_url.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace system_url_test {

TEST(SystemUrl, OddAddressesNeverReachTheSystem) {
  eng::Log::SetStderr(false);
  for (const char* url : {"https://example.com\\@evil/", "http://a@b@c/",
                          "https://exa\u200Fmple.com/", "https://example.com/\r\nx", "file:///x"}) {
    const std::uint64_t mark = eng::Log::NextSeq();
    EXPECT_FALSE(app::OpenUrlWithSystem(url)) << url;
    EXPECT_EQ(eng::Log::CountSince(mark, platform::UrlLog::Refused), 1) << url;
    EXPECT_EQ(eng::Log::CountSince(mark, platform::UrlLog::Opening), 0) << url;
  }
}

}  // namespace
