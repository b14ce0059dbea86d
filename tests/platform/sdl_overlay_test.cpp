// The simulated services' screens in the window: the advert overlay, the banner, the purchase
// sheet and the development-mode safe-area shading, read back from the frame, and their buttons
// pressed through SDL mouse events as a player would.
//
// Runs on the offscreen SDL driver; without an OpenGL 3.3 context every test skips.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui_canvas.h"
#include "engine/ui_widgets.h"
#include "platform/ads/ads_sdk.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/frontend.h"
#include "platform/sdl/paused_sign.h"
#include "platform/sdl/window.h"
#include "platform/store/store_service.h"

namespace sdl_overlay_test {

using platform::sdl::OverlayAction;
using platform::sdl::OverlayScene;

// Runs the app's loop against a hidden window, pushes SDL events into it and reads pixels back to
// see what the overlays draw and which presses they keep. The fixture builds a game that is one
// white full-screen button, starts the simulated advert and store services, and attaches both to
// the overlays. A test puts a service into a showing state, takes a turn of the loop, checks the
// scene and the frame, then clicks. The button's count, the services' state and the recorded
// outcomes tell where each press went. The paused sign is tested on a bare scene, with no window.
constexpr const char* kRewardUnit = "RWD";
constexpr const char* kBannerUnit = "BNR";
constexpr const char* kProduct = "com.quillfernplay.tallowbeacon.crystals_pile";

// Counts the frames on which the game saw the back key go down.
class BackKeyWatcher final : public eng::Behaviour {
 public:
  void Update() override {
    // Asks the engine's Input, so a press the frontend holds back leaves the count as it was.
    if (engine().Sys<eng::Input>().BackKeyDown()) ++downs;
  }
  int downs = 0;
};

// Writes each purchase result as one string, so a test can compare the whole list and notice a
// missing, extra or misplaced callback in one check.
class StoreRecorder : public platform::StoreListener {
 public:
  void OnInitialized() override { initialized = true; }
  // A failed start leaves initialized false, which the assertion in SetUp then reports.
  void OnInitializeFailed(platform::InitializationFailureReason, const std::string&) override {}
  platform::PurchaseProcessingResult ProcessPurchase(const platform::StoreProduct& p) override {
    outcomes.push_back("paid:" + p.id);
    return platform::PurchaseProcessingResult::Complete;
  }
  void OnPurchaseFailed(const platform::StoreProduct& p,
                        const platform::PurchaseFailureDescription& f) override {
    // A cancelled purchase, for example, is recorded as "failed:UserCancelled:" followed by the
    // product id.
    outcomes.push_back(std::string("failed:") + platform::PurchaseFailureReasonName(f.reason) +
                       ":" + p.id);
  }
  bool initialized = false;
  std::vector<std::string> outcomes;
};

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps a value already in the environment, so a run can choose another
    // driver. It has to be set before SDL's video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Holds Mesa's software rasteriser to two threads unless the environment says otherwise.
    setenv("LP_NUM_THREADS", "2", 0);
    platform::sdl::FrontendOptions o;
    o.window.hidden = true;
    // Game time moves by the fixed step in Turn, so waiting for the display would only slow the
    // tests.
    o.window.vsync = false;
    o.paceFrames = false;
    o.audio = false;
    o.renderer.msaaSamples = 0;  // exact colours
    // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, with sdk
    // and store empty.
    if (!frontend.Init(o)) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment";
    platform::sdl::PinLoadedLibraries();
    ASSERT_TRUE(frontend.PumpEvents(engine));  // the screen takes the window's size

    // The game below: one white full-screen button that counts its clicks.
    eng::GameObject* root = eng::CreateUiObject(engine, "UI");
    root->AddComponent<eng::Canvas>();
    eng::GameObject* go = eng::CreateUiObject(engine, "gameButton", &root->transform());
    // Because the button fills the canvas, a press that gets past an overlay lands on it wherever
    // it falls, and gameClicks shows it.
    eng::RequireRect(go)->Stretch();
    go->AddComponent<eng::Image>()->color = {1, 1, 1, 1};
    go->AddComponent<eng::Button>()->onClick.AddListener([this] { ++gameClicks; });

    platform::AdsSimulationConfig ads;
    // With no delays, one Pump per service is enough to finish starting, and the clock need not
    // advance.
    ads.initDelay = 0;
    ads.loadDelay = 0;
    sdk.emplace(engine.clock(), ads);
    sdk->SetSdkKey("KEY");
    sdk->Initialize();
    sdk->Pump();
    platform::StoreSimulationConfig sc;
    sc.initDelay = 0;
    store.emplace(engine.clock(), "", sc);
    platform::CatalogProduct product;
    product.id = kProduct;
    product.localizedPriceString = "$1.99";
    product.localizedPrice = 1.99;
    product.title = "Pile of crystals";
    store->Initialize({product}, &listener);
    store->Pump();
    ASSERT_TRUE(listener.initialized);
    frontend.overlays().Attach(&*sdk, &*store);
  }
  // The members are destroyed in reverse order, sdk and store before frontend, so the overlays
  // must let go of both services first.
  void TearDown() override { frontend.overlays().Attach(nullptr, nullptr); }

  // One loop turn of the app: events, services, a frame, drawing.
  void Turn() {
    // The order matters: events come first so that this frame sees a press pushed just before the
    // turn, and the services are pumped before the frame so that their news is in the picture
    // drawn last.
    frontend.PumpEvents(engine);
    sdk->Pump();
    store->Pump();
    engine.Frame(1.0f / 60.0f);
    frontend.Render(engine);
  }
  // A left click at a point of the frame (pixels, origin bottom-left), as SDL delivers it.
  void Click(glm::vec2 pixel) {
    const glm::ivec2 points = frontend.window().size();
    const glm::ivec2 pixels = frontend.window().drawableSize();
    const int x = static_cast<int>(pixel.x * points.x / pixels.x);
    // SDL counts window points from the top left, callers count drawable pixels from the bottom
    // left, so y is flipped and both axes are scaled. In a frame 960 pixels high, y 3 becomes 957;
    // with two pixels to a point it becomes 478.
    const int y = static_cast<int>((pixels.y - pixel.y) * points.y / pixels.y);
    // Press and release get a frame each, as a click spread over two frames would.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = frontend.window().id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
      Turn();
    }
    // One more turn pumps the services and draws again, so that what the release set off is
    // delivered and visible before the caller checks.
    Turn();
  }
  // Reads the frame drawn by the last Turn, so a change made since then does not show yet.
  // Fractions of a pixel are dropped.
  glm::ivec3 Pixel(glm::vec2 at) {
    auto p = frontend.renderer().ReadPixels(static_cast<int>(at.x), static_cast<int>(at.y), 1, 1);
    auto c = p.At(0, 0);
    return {c[0], c[1], c[2]};
  }
  // Builds the overlays from the present state without drawing, so it can be checked straight
  // after a service call, with no Turn between.
  OverlayScene Scene() { return frontend.overlays().Build(engine); }
  static glm::vec2 Centre(const eng::Rect& r) { return eng::Center(r); }
  // The result points into the scene's own list, so the scene must outlive it. It is null when no
  // button has that action.
  static const platform::sdl::OverlayButton* Button(const OverlayScene& s, OverlayAction a) {
    for (const auto& b : s.buttons)
      if (b.action == a) return &b;
    return nullptr;
  }
  void ShowRewarded() {
    sdk->LoadRewarded(kRewardUnit);
    sdk->ForceReady(kRewardUnit);
    sdk->Pump();
    ASSERT_TRUE(sdk->IsRewardedReady(kRewardUnit));
    // Five seconds is far longer than the few frames a test runs, so the advert ends by its button
    // and not by running out.
    sdk->SetAutoFinish(5.0);
    sdk->ShowRewarded(kRewardUnit);
    sdk->Pump();
    ASSERT_TRUE(sdk->Showing());
  }

  // The order of these members counts: sdk and store were given the engine's clock and are
  // destroyed before the engine.
  platform::sdl::Frontend frontend;
  eng::Engine engine;
  std::optional<platform::AdsSdk> sdk;
  std::optional<platform::StoreService> store;
  StoreRecorder listener;
  int gameClicks = 0;
};

TEST_F(OverlayTest, RewardedAdvertCoversTheGameAndItsCloseButtonEndsItWithoutReward) {
  // Both events write to one list, so a reward would show up beside "hidden" in the comparison
  // below.
  std::vector<std::string> seen;
  sdk->rewardedEvents.onRewardReceived.AddListener(
      [&](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
        seen.push_back("reward");
      });
  sdk->rewardedEvents.onHidden.AddListener(
      [&](const std::string&, const platform::AdInfo&) { seen.push_back("hidden"); });
  ShowRewarded();
  Turn();

  const OverlayScene scene = Scene();
  EXPECT_TRUE(scene.modal);
  EXPECT_TRUE(scene.FindText("Advertisement"));
  // A frame may already have passed, but part seconds round up: 4.98 still reads 5.
  EXPECT_TRUE(scene.FindText("Reward in 5 s"));
  const auto* close = Button(scene, OverlayAction::CloseAdvert);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->label, "Close");

  // The white game is dimmed; the card is light, its picture blue, its button dark.
  const glm::ivec3 corner = Pixel({3, 3});
  // The game's white is 255, so less than a quarter of it may come through.
  EXPECT_LT(corner.r, 60);
  // Relies on the order in which the scene is built: the card is the second shape. A shape added
  // before it would move the sample points below.
  const eng::Rect card = scene.shapes[1].rect;
  const glm::ivec3 cardPixel = Pixel({card.x + card.width * 0.1f, card.y + card.height * 0.2f});
  EXPECT_GT(cardPixel.r, 230);
  const glm::ivec3 picture = Pixel(Centre(card));
  EXPECT_GT(picture.b, picture.r + 80);
  // Taken near the left edge, to read the button's face and not the letters of its label.
  const glm::ivec3 face = Pixel({close->rect.x + close->rect.width * 0.12f, Centre(close->rect).y});
  EXPECT_LT(face.r, 90);

  // Presses beside the buttons go nowhere: not to the game, not to the advert.
  Click({3, 3});
  EXPECT_EQ(gameClicks, 0);
  ASSERT_TRUE(sdk->Showing());

  Click(Centre(close->rect));
  EXPECT_FALSE(sdk->Showing());
  EXPECT_EQ(seen, (std::vector<std::string>{"hidden"})) << "closed early: no reward";
  EXPECT_EQ(gameClicks, 0);

  Click({3, 3});
  EXPECT_EQ(gameClicks, 1) << "with the advert gone the game has its presses back";
}

TEST_F(OverlayTest, BackKeyStaysWithTheAdvertWhileItIsUp) {
  BackKeyWatcher* watcher = eng::CreateUiObject(engine, "watcher")->AddComponent<BackKeyWatcher>();
  // Pushes Escape, which the engine takes as the back key, and compares the watcher's count before
  // and after, so earlier presses do not affect the answer.
  auto pressBack = [&] {
    const int before = watcher->downs;
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = frontend.window().id();
      e.key.keysym.sym = SDLK_ESCAPE;
      e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      SDL_PushEvent(&e);
      Turn();
    }
    return watcher->downs > before;
  };
  ShowRewarded();
  Turn();
  EXPECT_FALSE(pressBack()) << "the game must not see the back key behind the advert";
  EXPECT_TRUE(sdk->Showing());

  // The temporary scene lives until the end of this statement, long enough for the rectangle to be
  // read; a button pointer kept past it would dangle.
  Click(Centre(Button(Scene(), OverlayAction::CloseAdvert)->rect));
  ASSERT_FALSE(sdk->Showing());
  EXPECT_TRUE(pressBack()) << "with the advert gone the back key is the game's again";
}

TEST_F(OverlayTest, AdvertCountdownNamesTheRewardForRewardedAdvertsOnly) {
  struct Case {
    platform::AdFormat format;
    std::optional<double> left;
    const char* text;
  };
  // Part seconds round up, so 4.2 reads 5. Zero stays 0, and without a known time the text is
  // empty.
  const Case cases[] = {
      {platform::AdFormat::Rewarded, 4.2, "Reward in 5 s"},
      {platform::AdFormat::Rewarded, 0.0, "Reward in 0 s"},
      {platform::AdFormat::Interstitial, 3.0, "Closes in 3 s"},
      {platform::AdFormat::Rewarded, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    platform::ShowingAd ad;
    ad.format = c.format;
    ad.secondsLeft = c.left;
    EXPECT_EQ(platform::sdl::AdvertCountdownText(ad), c.text);
  }
}

TEST_F(OverlayTest, ShownBannerSitsAtTheBottomAndKeepsOnlyItsOwnPresses) {
  sdk->CreateBanner(kBannerUnit, platform::BannerPosition::BottomCenter);
  sdk->ForceReady(kBannerUnit);
  sdk->ShowBanner(kBannerUnit);
  sdk->Pump();
  Turn();
  const OverlayScene scene = Scene();
  EXPECT_FALSE(scene.modal);
  ASSERT_TRUE(scene.FindText("Test banner"));
  // The scene is not modal, so this one rectangle alone decides which presses the banner keeps.
  ASSERT_EQ(scene.blocking.size(), 1u);
  const eng::Rect strip = scene.blocking[0];
  EXPECT_EQ(strip.y, 0.0f);
  EXPECT_FLOAT_EQ(strip.height, platform::AdsSdk::BannerHeightPixels(
                                    engine.screen.width, engine.screen.height, engine.screen.dpi));
  const glm::ivec3 badge = Pixel({strip.x + strip.height * 0.25f, strip.height * 0.5f});
  EXPECT_GT(badge.r, badge.b + 80) << "the amber \"Ad\" badge";

  Click({strip.width * 0.5f, strip.height * 0.5f});
  EXPECT_EQ(gameClicks, 0);
  Click({strip.width * 0.5f, strip.height + 20.0f});
  EXPECT_EQ(gameClicks, 1);

  sdk->HideBanner(kBannerUnit);
  EXPECT_FALSE(Scene().FindText("Test banner"));
}

TEST_F(OverlayTest, PurchaseSheetShowsTheProductAndItsButtonsEndThePurchase) {
  struct Case {
    OverlayAction action;
    const char* label;
    const char* outcome;
  };
  // Cancelling comes first, so the second round also shows that the same product can be bought
  // after a cancelled purchase.
  const Case cases[] = {
      {OverlayAction::CancelPurchase, "Cancel", "failed:UserCancelled:"},
      {OverlayAction::ConfirmPurchase, "Buy", "paid:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    listener.outcomes.clear();
    store->Purchase(kProduct);
    Turn();
    const OverlayScene scene = Scene();
    EXPECT_TRUE(scene.modal);
    EXPECT_TRUE(scene.FindText("Confirm purchase"));
    EXPECT_TRUE(scene.FindText("Pile of crystals"));
    EXPECT_TRUE(scene.FindText("$1.99"));
    const auto* button = Button(scene, c.action);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->label, c.label);
    // Twelve pixels in from the Buy button's left edge, clear of its label. Both rounds check it,
    // even when Cancel is the button pressed.
    const glm::ivec3 buy = Pixel({Button(scene, OverlayAction::ConfirmPurchase)->rect.x + 6.0f * 2,
                                  Centre(Button(scene, OverlayAction::ConfirmPurchase)->rect).y});
    EXPECT_GT(buy.g, buy.r + 60) << "a green Buy button";

    Click({3, engine.screen.height - 3.0f});  // the dimmed game above the sheet
    EXPECT_TRUE(store->Pending());
    Click(Centre(button->rect));
    EXPECT_FALSE(store->Pending());
    EXPECT_EQ(listener.outcomes, (std::vector<std::string>{c.outcome + std::string(kProduct)}));
    EXPECT_EQ(gameClicks, 0);
  }
}

TEST_F(OverlayTest, EmulatedSafeAreaIsShadedOnlyInDevelopmentMode) {
  const int w = engine.screen.width, h = engine.screen.height;
  // Leaves out a tenth of the height at the top and at the bottom, so the points 3 pixels from
  // those edges lie outside the area and the middle lies inside.
  engine.screen.emulatedSafeArea = eng::Rect{0, 0.1f * h, static_cast<float>(w), 0.8f * h};
  for (bool dev : {true, false}) {
    SCOPED_TRACE(dev ? "development mode" : "device");
    engine.app.isEditor = dev;
    Turn();
    const glm::ivec3 top = Pixel({w * 0.5f, h - 3.0f});
    const glm::ivec3 bottom = Pixel({w * 0.5f, 3.0f});
    const glm::ivec3 inside = Pixel({w * 0.5f, h * 0.5f});
    EXPECT_GT(inside.r, 240);
    // Comparing with dev lets one line check both rounds: darkened in development mode, left
    // bright on a device.
    EXPECT_EQ(top.r < 140, dev);
    EXPECT_EQ(bottom.r < 140, dev);
  }
}

}  // namespace

namespace platform::sdl {
namespace sdl_overlay_test {

// While the window is in the background the frame is veiled whole and reads "Paused" in its
// middle, at every frame size; the sign takes no press.
TEST(PausedSignTest, TheWholeFrameIsVeiledAndSaysPausedInTheMiddle) {
  for (const glm::ivec2 frame : {glm::ivec2(540, 960), glm::ivec2(411, 960), glm::ivec2(768, 1024)}) {
    SCOPED_TRACE(std::to_string(frame.x) + "x" + std::to_string(frame.y));
    OverlayScene scene;
    AddPausedSign(scene, frame);
    // Calling front() on an empty list is undefined, so a failure has to end the test here.
    ASSERT_FALSE(scene.shapes.empty());
    const OverlayShape& veil = scene.shapes.front();
    EXPECT_EQ(veil.rect.x, 0.0f);
    EXPECT_EQ(veil.rect.y, 0.0f);
    EXPECT_EQ(veil.rect.width, static_cast<float>(frame.x));
    EXPECT_EQ(veil.rect.height, static_cast<float>(frame.y));
    EXPECT_GT(veil.color.a, 0.3f) << "the game behind it reads as stopped";
    const OverlayShape* text = scene.FindText(kPausedText);
    ASSERT_NE(text, nullptr);
    // The pixel of tolerance leaves room for rounding at an odd width: half of 411 is 205.5.
    EXPECT_NEAR(text->rect.x + text->rect.width / 2, frame.x / 2.0f, 1.0f);
    EXPECT_NEAR(text->rect.y + text->rect.height / 2, frame.y / 2.0f, 1.0f);
    EXPECT_GE(text->textPixels, 24);
    EXPECT_FALSE(scene.modal);
    EXPECT_TRUE(scene.buttons.empty());
  }
}

}  // namespace
}  // namespace platform::sdl
