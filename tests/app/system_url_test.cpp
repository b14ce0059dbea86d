// The desktop's URL opener parses every address itself before the system's handler could see
// it; only refusals are tried here, since an accepted address would really be opened.
#include "app/system_url.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"

namespace {

TEST(SystemUrl, OddAddressesNeverReachTheSystem) {
  eng::Log::SetStderr(false);
  for (const char* url : {"https://example.com\\@evil/", "http://a@b@c/",
                          "https://exa\u200Fmple.com/", "https://example.com/\r\nx", "file:///x"}) {
    const std::uint64_t mark = eng::Log::NextSeq();
    EXPECT_FALSE(app::OpenUrlWithSystem(url)) << url;
    bool refused = false, opening = false;
    for (const eng::LogEntry& e : eng::Log::Since(mark)) {
      refused = refused || e.text.rfind("APP: refused to open the address", 0) == 0;
      opening = opening || e.text.rfind("Opening URL", 0) == 0;
    }
    EXPECT_TRUE(refused) << url;
    EXPECT_FALSE(opening) << url;
  }
}

}  // namespace
