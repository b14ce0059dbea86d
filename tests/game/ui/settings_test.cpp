// The settings window and the rate-me dialog on the whole game: the two toggles (setting and
// icon), the click sound before each change, the restore row outside Apple platforms, the stars,
// and the check that only lets http/https store addresses reach the system's handler.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/game_world.h"
#include "game/ui/rate_me_dlg.h"
#include "game/ui/safe_url.h"
#include "game/ui/settings_window.h"
#include "game/ui/ui_log_ids.h"

namespace game::test {
namespace settings_test {

// Each test gets its own game. The system's address handler is replaced by one that stores the
// address in opened, so a test can tell exactly what would have been opened without leaving the
// process.
class SettingsTest : public ::testing::Test {
 protected:
  explicit SettingsTest(GameWorldOptions o = {}) : world(o) {
    world.engine().app.openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  }
  GameWorld world;
  std::vector<std::string> opened;
  SettingsWindow& settings() { return *world.ui().GetWindow<SettingsWindow>(); }
  RateMeDlg& rateMe() { return *world.ui().GetWindow<RateMeDlg>(); }
  void OpenSettings() {
    world.gc().GoToSettings();
    world.Settle();
  }
  // The dialog is reached through the rate button of the settings window, so settings must be open
  // first. A failed ASSERT here leaves only this helper; the calling test runs on.
  void OpenRateMe() {
    OpenSettings();
    settings().btnRateUs->onClick.Invoke();
    world.Settle();
    ASSERT_TRUE(rateMe().IsShown());
  }
};

TEST_F(SettingsTest, TogglesFlipTwiceBackWithTheClickFirst) {
  OpenSettings();
  struct Toggle {
    eng::Button* button;
    bool* setting;
    UIToggleButton* icon;
  } toggles[] = {
      {settings().btnSound.get(), &world.gc().IsSoundEnabled, settings().toggleSound.get()},
      {settings().btnVibro.get(), &world.gc().IsVibroEnabled, settings().toggleVibro.get()},
  };
  for (const Toggle& t : toggles) {
    const bool first = *t.setting;
    // The icon has to agree with the setting before any press, otherwise the flips below would
    // start from a mismatch.
    EXPECT_EQ(t.icon->m_value, first);
    // Two presses bring the setting back: starting from true, press 1 expects false and press 2
    // expects true. The sound toggle therefore ends as it began before the vibro toggle is tried.
    for (int press = 1; press <= 2; ++press) {
      // The play count is cumulative, so it is read again before each press and compared as a
      // difference of one.
      const int clicks = world.Plays("Click");
      t.button->onClick.Invoke();
      // The click is started while the sound is still as it was, so it is heard when switching
      // sound off and not when switching it on.
      EXPECT_EQ(world.Plays("Click"), clicks + 1) << "press " << press;
      const bool expected = press == 1 ? !first : first;
      EXPECT_EQ(*t.setting, expected);
      EXPECT_EQ(t.icon->m_value, expected);
      EXPECT_EQ(t.icon->gameObject()->GetComponent<eng::Image>()->sprite,
                expected ? t.icon->spriteOn : t.icon->spriteOff);
    }
  }
}

TEST_F(SettingsTest, VersionShownAndRestoreRowGoneOutsideApple) {
  OpenSettings();
  // The restore row goes away during a frame, so one is stepped before looking.
  world.Step();
  EXPECT_EQ(settings().txtVersion->text, world.gc().Version());
  EXPECT_FALSE(settings().panelRestorePurchase) << "destroyed on the first frame on Android";
}

// The values 3 and 4 sit on both sides of the limit at which the store page opens.
struct StarCase {
  int stars;
  bool opens;
};

class StarsTest : public SettingsTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarsTest, StarsCloseAndFourOrMoreOpenTheStorePage) {
  OpenRateMe();
  // Stars count from 1 and the array from 0, so four stars press btnStars[3].
  rateMe().btnStars[GetParam().stars - 1]->onClick.Invoke();
  world.Settle();
  EXPECT_FALSE(rateMe().IsShown());
  EXPECT_EQ(world.State(), "GamePlayState");
  if (GetParam().opens) {
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], world.gc().GetGameSettings().URL_PAGE_APP());
  } else {
    EXPECT_TRUE(opened.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Stars, StarsTest,
                         ::testing::Values(StarCase{1, false}, StarCase{3, false},
                                           StarCase{4, true}, StarCase{5, true}));

// The address is replaced in the options handed to the base constructor, before the world exists.
// Options can be static because GetParam is static and the parameter is set before the fixture is
// built.
class BadStoreAddressTest : public SettingsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BadStoreAddressTest() : SettingsTest(Options()) {}
  static GameWorldOptions Options() {
    GameWorldOptions o;
    o.settings = [](nlohmann::json& s) { s["urlStoreGameAndroid"] = GetParam(); };
    return o;
  }
};

// A store address that is not a plain http/https address never reaches the handler, an error
// says why (an empty one is simply not configured); the dialog still closes.
TEST_P(BadStoreAddressTest, FiveStarsOpenNothing) {
  OpenRateMe();
  const std::uint64_t mark = eng::Log::NextSeq();
  rateMe().ClickStar(5);
  world.Settle();
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(rateMe().IsShown());
  EXPECT_EQ(eng::Log::CountSince(mark, RateMeLog::UrlRefused),
            std::string(GetParam()).empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Addresses, BadStoreAddressTest,
                         ::testing::Values("", "file:///etc/passwd", "javascript:alert(1)",
                                           "market://details?id=x", "https://a.b/x; rm -rf ~",
                                           "https://example.com\\@evil/", "http://a@b@c/",
                                           "https://exa\u200Fmple.com/"));

TEST(SafeUrl, OnlyAbsoluteHttpAddressesWithAHost) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://play.example.com/store/apps/details?id=a.b", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/x", true},
      {"https://user@example.com/", false},  // user info: the host reads two ways
      {"https://", false},
      {"https:///path", false},
      {"https://@/x", false},
      {"https://:80/x", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://example.com/$(reboot)", true},  // harmless: no shell ever sees it
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(SafeUrl, RefusedWithoutAHandlerOrWhenTheHandlerRefuses) {
  eng::Log::SetStderr(false);
  eng::Engine engine;
  EXPECT_FALSE(OpenUrlSafely(engine, "https://example.com"));
  engine.app.openUrl = [](const std::string&) { return false; };
  EXPECT_FALSE(OpenUrlSafely(engine, "https://example.com"));
  int calls = 0;
  // The comma expression counts the call, then returns true.
  engine.app.openUrl = [&calls](const std::string&) { return ++calls, true; };
  EXPECT_TRUE(OpenUrlSafely(engine, "https://example.com"));
  EXPECT_FALSE(OpenUrlSafely(engine, "file:///x"));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace game::test
