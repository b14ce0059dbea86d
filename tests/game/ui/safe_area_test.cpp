// Safe-area panels: the safe-area manager and its notch panels, the emulated phone layouts of
// development mode, the panel that rises above the banner advert, and their places in the HUD.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "game/core/event_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/ads_test_support.h"
#include "game/ui/hud_world.h"
#include "game/ui/ui_banner_safe_area_panel.h"
#include "game/ui/ui_canvas_safe_area.h"
#include "game/ui/ui_notch_panel.h"

namespace game {
namespace safe_area_test {

using SimDevice = UICanvasSafeArea::SimDevice;
constexpr float kFrame = 1.0f / 60.0f;
// Anchors are fractions of the screen, so on a height of 2436 pixels this allows an error of about
// 0.02 pixels.
constexpr float kTolerance = 1e-5f;

void ExpectAnchors(const eng::RectTransform* rect, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(rect->anchorMin.x, min.x, kTolerance);
  EXPECT_NEAR(rect->anchorMin.y, min.y, kTolerance);
  EXPECT_NEAR(rect->anchorMax.x, max.x, kTolerance);
  EXPECT_NEAR(rect->anchorMax.y, max.y, kTolerance);
}

// A canvas with the safe-area manager and, below it, one stretched notch panel.
struct SafeAreaWorld {
  // Screen size and development mode are set before any object exists, so the manager's first
  // frame already sees the final values.
  SafeAreaWorld(int width, int height, bool dev, bool withPanel = true) {
    UICanvasSafeArea::SetSim(SimDevice::None);  // shared by every instance of the engine
    engine.screen.SetSize(width, height);
    engine.app.isEditor = dev;
    // The manager is added before the panel and still finds it, because both belong to one batch
    // and the panels are collected when the batch ends. A panel created after the batch would not
    // be in its list.
    engine.BeginBatch();
    root = eng::CreateUiObject(engine, "UI");
    root->AddComponent<eng::Canvas>();
    manager = root->AddComponent<UICanvasSafeArea>();
    manager->EmulateArea = true;
    if (withPanel) {
      eng::GameObject* safe = eng::CreateUiObject(engine, "SafeArea", &root->transform());
      rect = eng::RequireRect(safe);
      rect->Stretch();
      panel = safe->AddComponent<UINotchPanel>();
    }
    engine.EndBatch();
    engine.Frame(kFrame);
  }
  // Each press gets a frame of its own, so that n presses move the emulation on by n layouts.
  void Press(char key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      engine.Sys<eng::Input>().PushKeyDown(key);
      engine.Frame(kFrame);
    }
  }

  eng::Engine engine;
  eng::GameObject* root = nullptr;
  UICanvasSafeArea* manager = nullptr;
  UINotchPanel* panel = nullptr;
  eng::RectTransform* rect = nullptr;
};

// Layouts are stored as shares of the screen, not as pixels. On 1125 × 2436 the iPhoneX area runs
// from 102 to 2304 pixels, giving 102 / 2436 = 0.0419 and 2304 / 2436 = 0.9458. The Pixel3XL_LSR
// share of 0.0578 works on a screen 2436 wide just as well, where it starts about 141 pixels in.
TEST(UICanvasSafeAreaTest, EmulatedLayoutsAnchorThePanelToTheirShareOfTheScreen) {
  struct Case {
    const char* name;
    int width, height, presses;
    SimDevice sim;
    glm::vec2 min, max;
  };
  const Case cases[] = {
      {"portrait iPhoneX", 1125, 2436, 1, SimDevice::iPhoneX, {0, 0.04187192f}, {1, 0.94581284f}},
      {"landscape Pixel3XL_LSR", 2436, 1125, 4, SimDevice::Pixel3XL_LSR, {0.057770271f, 0}, {1, 1}},
      {"landscape iPhoneXsMax",
       2688,
       1242,
       2,
       SimDevice::iPhoneXsMax,
       {0.049107142f, 0.050724637f},
       {0.95089287f, 1}},
      {"portrait Pixel3XL_LSL", 1440, 2960, 3, SimDevice::Pixel3XL_LSL, {0, 0}, {1, 0.94222975f}},
      // A square screen is not narrower than it is high: it takes the landscape area.
      {"square iPhoneX",
       1000,
       1000,
       1,
       SimDevice::iPhoneX,
       {0.054187194f, 0.056f},
       {0.945812834f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SafeAreaWorld w(c.width, c.height, true);
    // The number of presses picks the layout: one is iPhoneX, four is Pixel3XL_LSR.
    w.Press('s', c.presses);
    EXPECT_EQ(UICanvasSafeArea::Sim(), c.sim);
    ExpectAnchors(w.rect, c.min, c.max);
    // The platform's area is what is remembered, so the layout stays on later frames.
    EXPECT_EQ(w.manager->m_lastSafeArea, w.engine.screen.safeArea);
    w.engine.Frame(kFrame);
    ExpectAnchors(w.rect, c.min, c.max);
  }
}

TEST(UICanvasSafeAreaTest, FivePressesCycleThroughEveryLayoutAndBackToThePlatformArea) {
  SafeAreaWorld w(1125, 2436, true);
  // The order is part of the check: the index walks through the four layouts and the fifth press
  // wraps it to 0, the platform's own area.
  const SimDevice expected[] = {SimDevice::iPhoneX, SimDevice::iPhoneXsMax, SimDevice::Pixel3XL_LSL,
                                SimDevice::Pixel3XL_LSR, SimDevice::None};
  for (SimDevice sim : expected) {
    w.Press('S');  // either case
    EXPECT_EQ(UICanvasSafeArea::Sim(), sim);
    // The window shades the cut-offs exactly while a layout is emulated.
    EXPECT_EQ(w.engine.screen.emulatedSafeArea.has_value(), sim != SimDevice::None);
  }
  EXPECT_EQ(w.manager->SimIdx, 0);
  ExpectAnchors(w.rect, {0, 0}, {1, 1});
}

TEST(UICanvasSafeAreaTest, EmulationKeyActsOnlyInDevelopmentModeWithEmulationAllowed) {
  struct Case {
    const char* name;
    bool dev, emulateArea;
  };
  for (const Case& c : {Case{"outside development mode", false, true},
                        Case{"emulation not allowed", true, false}}) {
    SCOPED_TRACE(c.name);
    SafeAreaWorld w(1125, 2436, c.dev);
    // Set after the constructor, which allows emulation for every world it builds.
    w.manager->EmulateArea = c.emulateArea;
    // Two presses would select iPhoneXsMax if the key were obeyed.
    w.Press('s', 2);
    EXPECT_EQ(UICanvasSafeArea::Sim(), SimDevice::None);
    EXPECT_EQ(w.manager->SimIdx, 0);
    ExpectAnchors(w.rect, {0, 0}, {1, 1});
    EXPECT_FALSE(w.engine.screen.emulatedSafeArea);
  }
  // Outside development mode the emulated area is the platform's, whatever Sim says.
  SafeAreaWorld w(1125, 2436, false);
  // Setting the layout directly goes round the key, so this reaches the development-mode check
  // inside EmulatedSafeArea itself.
  UICanvasSafeArea::SetSim(SimDevice::iPhoneX);
  EXPECT_EQ(w.manager->EmulatedSafeArea(), w.engine.screen.safeArea);
  // The layout is shared by all engines in the process, so it is put back for whatever runs next.
  UICanvasSafeArea::SetSim(SimDevice::None);
}

TEST(UICanvasSafeAreaTest, PlatformAreaIsAppliedOnTheFirstFrameAndOnEveryChange) {
  SafeAreaWorld w(1000, 2000, false);
  ExpectAnchors(w.rect, {0, 0}, {1, 1});
  // Left is 50 / 1000 = 0.05, bottom 100 / 2000 = 0.05, right (50 + 900) / 1000 = 0.95 and top
  // (100 + 1700) / 2000 = 0.9.
  w.engine.screen.safeArea = eng::Rect{50, 100, 900, 1700};
  w.engine.Frame(kFrame);
  ExpectAnchors(w.rect, {0.05f, 0.05f}, {0.95f, 0.9f});
  EXPECT_EQ(w.manager->m_lastSafeArea, w.engine.screen.safeArea);

  // A new window size resets the platform's area; the panels follow on the next frame.
  w.engine.screen.SetSize(800, 600);
  w.engine.Frame(kFrame);
  ExpectAnchors(w.rect, {0, 0}, {1, 1});
}

TEST(UICanvasSafeAreaTest, EmulatedAreaLastsUntilThePlatformAreaChanges) {
  SafeAreaWorld w(1125, 2436, true);
  w.Press('s');
  // Frames in which the platform's area stays the same must not put the panel back to it.
  for (int i = 0; i < 3; ++i) w.engine.Frame(kFrame);
  ExpectAnchors(w.rect, {0, 0.04187192f}, {1, 0.94581284f});
  // A changed platform area is applied as it is and replaces the emulated one: the bottom returns
  // to 0 and the top becomes 2300 / 2436, about 0.944.
  w.engine.screen.safeArea = eng::Rect{0, 0, 1125, 2300};
  w.engine.Frame(kFrame);
  ExpectAnchors(w.rect, {0, 0}, {1, 2300.0f / 2436.0f});
  EXPECT_FALSE(w.engine.screen.emulatedSafeArea) << "the platform's own area needs no shading";
}

TEST(UICanvasSafeAreaTest, ApplySafeAreaPassesTheGivenAreaButRemembersThePlatformOne) {
  SafeAreaWorld w(1000, 2000, false);
  // The area becomes 100 / 1000 and 200 / 2000 for the lower corner, 900 / 1000 and 1800 / 2000
  // for the upper one.
  w.manager->ApplySafeArea(eng::Rect{100, 200, 800, 1600});
  ExpectAnchors(w.rect, {0.1f, 0.1f}, {0.9f, 0.9f});
  // The per-frame check looks for a change against this remembered value. Remembering the passed
  // area instead would make the next frame see a difference and overwrite it.
  EXPECT_EQ(w.manager->m_lastSafeArea, (eng::Rect{0, 0, 1000, 2000}));
  // Offsets are the panel's own: only its anchors follow the area.
  EXPECT_EQ(w.rect->offsetMin(), glm::vec2(0.0f));
  EXPECT_EQ(w.rect->offsetMax(), glm::vec2(0.0f));
}

TEST(UICanvasSafeAreaTest, WithoutPanelsApplyingOnlyRemembersTheArea) {
  SafeAreaWorld w(1125, 2436, true, /*withPanel=*/false);
  EXPECT_TRUE(w.manager->m_panels.empty());
  // Five presses make a full circle, so every layout is applied once with an empty panel list.
  w.Press('s', 5);
  w.manager->ApplySafeArea(eng::Rect{1, 2, 3, 4});
  EXPECT_EQ(w.manager->m_lastSafeArea, w.engine.screen.safeArea);
  // The platform's own area counts as an entry beside the four phone layouts.
  EXPECT_EQ(w.manager->Sims.size(), 5u);
}

TEST(UICanvasSafeAreaTest, PanelsAreCollectedOnceAtCreationInactiveOnesIncluded) {
  eng::Engine engine;
  engine.screen.SetSize(1000, 2000);
  engine.BeginBatch();
  eng::GameObject* root = eng::CreateUiObject(engine, "UI");
  root->AddComponent<eng::Canvas>();
  auto* manager = root->AddComponent<UICanvasSafeArea>();
  eng::GameObject* hidden = eng::CreateUiObject(engine, "hidden", &root->transform());
  eng::GameObject* deep = eng::CreateUiObject(engine, "deep", &hidden->transform());
  auto* deepPanel = deep->AddComponent<UINotchPanel>();
  eng::GameObject* doomed = eng::CreateUiObject(engine, "doomed", &root->transform());
  doomed->AddComponent<UINotchPanel>();
  // Switched off before the batch ends, so the panel below it is already inactive when the manager
  // collects.
  hidden->SetActive(false);
  engine.EndBatch();
  engine.Frame(kFrame);
  ASSERT_EQ(manager->m_panels.size(), 2u);
  // The cast gives the address of the interface part of the component, which need not equal the
  // component's own address.
  EXPECT_EQ(manager->m_panels[0], static_cast<IPanelNotchable*>(deepPanel));

  eng::GameObject* late = eng::CreateUiObject(engine, "late", &root->transform());
  eng::RectTransform* lateRect = eng::RequireRect(late);
  lateRect->Stretch();
  late->AddComponent<UINotchPanel>();
  engine.Destroy(doomed);
  // A frame passes between the destruction and the change of area, so the manager next goes
  // through its list with that panel already gone.
  engine.Frame(kFrame);

  engine.screen.safeArea = eng::Rect{0, 0, 1000, 1000};
  engine.Frame(kFrame);  // the destroyed panel is skipped, not called
  // Being inactive does not keep a collected panel from following: 1000 of 2000 pixels puts its
  // top at 0.5.
  ExpectAnchors(deep->GetComponent<eng::RectTransform>(), {0, 0}, {1, 0.5f});
  // The late panel is in no list and keeps the anchors that Stretch gave it.
  ExpectAnchors(lateRect, {0, 0}, {1, 1});
}

// ---------------------------------------------------------------- banner panel

constexpr const char* kSettings = R"({
  "ADS_SDK_KEY": "KEY",
  "ADS_ANDROID_BANNER_AD_UNIT_ID": "BNR"
})";

// An ad manager (with a scripted SDK, optionally) and a panel inside a canvas, on a screen of
// 1350 × 2400 pixels whose canvas is 1920 units high.
struct BannerWorld {
  // The settings file is written and the directories are set before the ad manager is created, so
  // its configuration is in place from the start. mkdtemp fills in the pattern where it stands,
  // which is why that is a writable array and not a literal.
  explicit BannerWorld(bool withSdk, bool dev = false) {
    char pattern[] = "/tmp/tb-safearea-XXXXXX";
    dir = mkdtemp(pattern);
    std::ofstream(dir + "/gamesettings.json") << kSettings;
    engine = std::make_unique<eng::Engine>();
    engine->app.resourceDir = dir;
    engine->app.dataDir = dir + "/data";
    engine->app.isEditor = dev;
    // 50 units at 480 dpi: 150 pixels (a 5.7-inch phone).
    engine->screen.SetSize(1350, 2400);
    engine->screen.dpi = 480.0f;
    if (withSdk) {
      // The engine takes ownership and sdk only borrows. The port goes in before AdManager is
      // added, so the manager meets the scripted SDK and not an engine without one.
      sdk = &static_cast<test::FakeAdsPort&>(
          engine->InstallSys<AdsPort>(std::make_unique<test::FakeAdsPort>(*engine)));
      // The same 150 pixels that the ad manager reports without an SDK, so both kinds of world
      // expect a lift of 125 units.
      sdk->bannerHeight = 150.0f;
    }
    eng::GameObject* services = engine->CreateObject("Services");
    services->AddComponent<EventManager>();
    ads = services->AddComponent<AdManager>();
  }
  ~BannerWorld() {
    // The engine goes first, so that nothing of it still uses the directory when that is deleted.
    // The error code keeps a failed deletion from throwing out of the destructor.
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  UIBannerSafeAreaPanel* AddPanel() {
    engine->BeginBatch();
    eng::GameObject* root = eng::CreateUiObject(*engine, "UI");
    root->AddComponent<eng::Canvas>();
    eng::GameObject* go = eng::CreateUiObject(*engine, "BannerSafeArea", &root->transform());
    rect = eng::RequireRect(go);
    rect->Stretch();
    auto* panel = go->AddComponent<UIBannerSafeAreaPanel>();
    // Assigned inside the batch, so the panel has its rectangle before its first frame.
    panel->rectTransform = rect;
    engine->EndBatch();
    engine->Frame(kFrame);
    return panel;
  }

  std::string dir;
  std::unique_ptr<eng::Engine> engine;
  test::FakeAdsPort* sdk = nullptr;
  AdManager* ads = nullptr;
  eng::RectTransform* rect = nullptr;
};

TEST(UIBannerSafeAreaPanelTest, BannerLiftsTheBottomByItsHeightInCanvasUnitsPlusFive) {
  BannerWorld w(/*withSdk=*/false);
  UIBannerSafeAreaPanel* panel = w.AddPanel();
  ASSERT_FLOAT_EQ(w.ads->BannerHeight(), 150.0f);
  // The event is raised by hand, which tests the panel's subscription without a real banner.
  w.ads->OnBannerShownEvent.Invoke(true);
  EXPECT_TRUE(panel->bannerIsShown());
  // The screen has 2400 pixels for 1920 units, so a pixel is 0.8 units and 150 pixels are 120; the
  // margin of 5 comes on top.
  EXPECT_NEAR(w.rect->offsetMin().y, 1920.0f / 2400.0f * 150.0f + 5.0f, 1e-3f);  // 125
  EXPECT_EQ(w.rect->offsetMin().x, 0.0f);
  EXPECT_EQ(w.rect->offsetMax(), glm::vec2(0.0f)) << "only the bottom edge moves";
  w.ads->OnBannerShownEvent.Invoke(false);
  EXPECT_EQ(w.rect->offsetMin(), glm::vec2(0.0f));
}

TEST(UIBannerSafeAreaPanelTest, BannerAlreadyShownLiftsThePanelOnItsFirstFrame) {
  BannerWorld w(/*withSdk=*/true);
  // The banner is brought up in the order the ad manager goes through: data loaded, SDK
  // initialised, banner loaded, then shown.
  EventManager::TriggerEvent(GameEvent::DATA_LOADED);
  w.sdk->FinishInit();
  w.sdk->BannerLoaded();
  w.ads->ShowBanner(false);
  ASSERT_TRUE(w.ads->BannerIsShown());
  // The panel is created after the banner was shown and missed that event, so it has to ask the ad
  // manager for the current state.
  UIBannerSafeAreaPanel* panel = w.AddPanel();
  EXPECT_TRUE(panel->bannerIsShown());
  EXPECT_NEAR(w.rect->offsetMin().y, 125.0f, 1e-3f);
  // Subscribed: hiding through the ad manager brings it down again.
  w.ads->HideBanner();
  EXPECT_EQ(w.rect->offsetMin(), glm::vec2(0.0f));
}

TEST(UIBannerSafeAreaPanelTest, BKeyPreviewsTheGapOnlyInDevelopmentMode) {
  for (bool dev : {true, false}) {
    SCOPED_TRACE(dev ? "development mode" : "device");
    BannerWorld w(/*withSdk=*/false, dev);
    UIBannerSafeAreaPanel* panel = w.AddPanel();
    w.engine->Sys<eng::Input>().PushKeyDown('b');
    w.engine->Frame(kFrame);
    EXPECT_EQ(panel->bannerIsShown(), dev);
    EXPECT_NEAR(w.rect->offsetMin().y, dev ? 125.0f : 0.0f, 1e-3f);
    // The upper-case key counts too: in development mode it takes the preview away again,
    // elsewhere neither press has an effect.
    w.engine->Sys<eng::Input>().PushKeyDown('B');
    w.engine->Frame(kFrame);
    EXPECT_FALSE(panel->bannerIsShown());
    EXPECT_EQ(w.rect->offsetMin(), glm::vec2(0.0f));
  }
}

// A window resized under a shown banner: the gap follows the new screen on the next frame,
// whichever of its size and density changed.
TEST(UIBannerSafeAreaPanelTest, AResizedScreenUnderAShownBannerLiftsAnewOnTheNextFrame) {
  // Consecutive rows separate the causes: from 720 × 1280 to 540 × 960 at 256 dpi only the size
  // changes, and from 256 to 192 dpi at 540 × 960 only the density. The first row repeats the
  // starting screen.
  const struct {
    int width, height;
    float dpi;
  } kScreens[] = {{1350, 2400, 480.0f}, {720, 960, 192.0f}, {720, 1280, 256.0f},
                  {540, 960, 256.0f},   {540, 960, 192.0f}, {1350, 2400, 480.0f}};
  BannerWorld w(/*withSdk=*/false);
  w.AddPanel();
  w.ads->OnBannerShownEvent.Invoke(true);
  const eng::Canvas* canvas = w.rect->gameObject()->GetComponentInParent<eng::Canvas>();
  for (const auto& s : kScreens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at " +
                 std::to_string(s.dpi) + " dpi");
    w.engine->screen.SetSize(s.width, s.height);
    w.engine->screen.dpi = s.dpi;
    w.engine->Frame(kFrame);
    // Canvas height and banner height are read afresh for each row, since both can differ between
    // screens; the margin is in canvas units and is not scaled.
    const float expected = canvas->canvasSize().y / static_cast<float>(s.height) *
                               w.ads->BannerHeight() +
                           UIBannerSafeAreaPanel::kBannerMargin;
    EXPECT_NEAR(w.rect->offsetMin().y, expected, 1e-3f);
  }
}

// ---------------------------------------------------------------- in the HUD

float Top(const eng::Rect& r) {
  // Screen rectangles count y upwards from the bottom edge.
  return r.y + r.height;
}
// Returns a copy, so a rectangle taken before a change can be compared with one taken after it.
eng::Rect ScreenRectOf(eng::GameObject* go) {
  return go->GetComponent<eng::RectTransform>()->ScreenRect();
}

TEST(HudSafeAreaTest, HeaderAndFooterKeepInsideTheEmulatedSafeAreaAndTheBlockerCoversAll) {
  // A layout left over from another test would shift the header and footer measured first.
  UICanvasSafeArea::SetSim(SimDevice::None);
  test::HudWorld w;
  ASSERT_NE(w.hud, nullptr);
  eng::Engine& e = w.engine();
  const eng::Rect header = ScreenRectOf(w.hud->HeaderPanel.get());
  const eng::Rect footer = ScreenRectOf(w.hud->FooterPanel.get());
  EXPECT_FLOAT_EQ(Top(header), 1920.0f) << "with the whole screen safe the header is at the top";

  e.app.isEditor = true;
  e.Sys<eng::Input>().PushKeyDown('s');  // iPhoneX
  e.Frame(kFrame);
  // The anchors have just changed, so the layout is rebuilt before screen rectangles are read from
  // it.
  e.Sys<eng::UiSystem>().RebuildLayout();
  // Bottom plus height of the emulated area: 1920 × 0.9458 is about 1816, and the bottom edge
  // below lies at about 80.4.
  const float safeTop = 1920.0f * (0.04187192f + 0.9039409f);
  const float safeBottom = 1920.0f * 0.04187192f;
  EXPECT_NEAR(Top(ScreenRectOf(w.hud->HeaderPanel.get())), safeTop, 0.01f);
  // The footer keeps its own distance to the safe edge, so taking off the 80.4 units gives its old
  // position.
  EXPECT_NEAR(ScreenRectOf(w.hud->FooterPanel.get()).y - safeBottom, footer.y, 0.01f);
  // The header is moved down, not squeezed.
  EXPECT_FLOAT_EQ(ScreenRectOf(w.hud->HeaderPanel.get()).height, header.height);
  const eng::Rect blocker = ScreenRectOf(w.hud->blocker.get());
  // The blocker must also cover the cut-off strips, so it does not follow the safe area.
  EXPECT_EQ(blocker, (eng::Rect{0, 0, 1080, 1920}));
  UICanvasSafeArea::SetSim(SimDevice::None);
}

TEST(HudSafeAreaTest, FooterRisesAboveAShownBanner) {
  test::HudWorld w;
  eng::Engine& e = w.engine();
  const eng::Rect before = ScreenRectOf(w.hud->FooterPanel.get());
  // Created here so that AdManager::Instance() has an object to return when the banner height is
  // asked for below.
  e.CreateObject("Ads")->AddComponent<AdManager>();
  auto* panel = e.FindObjectOfType<UIBannerSafeAreaPanel>();
  ASSERT_NE(panel, nullptr);
  const float banner = AdManager::Instance()->BannerHeight();
  // The panel's handler is called directly, so no banner has to be loaded for the footer to rise.
  panel->OnBannerShown(true);
  e.Sys<eng::UiSystem>().RebuildLayout();
  // A 1080 × 1920 screen is one pixel per canvas unit.
  EXPECT_NEAR(ScreenRectOf(w.hud->FooterPanel.get()).y, before.y + banner + 5.0f, 0.01f);
  panel->OnBannerShown(false);
  // The comparison is exact and includes the size, so the lift must leave no remainder behind.
  EXPECT_EQ(ScreenRectOf(w.hud->FooterPanel.get()), before);
}

}  // namespace
}  // namespace game
