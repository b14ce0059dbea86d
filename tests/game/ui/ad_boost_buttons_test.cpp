// The two advert boost buttons of the heads-up display: the time and dial while a boost runs,
// their transparency, the advert protocol with its opposite event orders, and the launch-rate
// button's slide cycle — built as the game builds them, over a scripted advert SDK.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/fixture_resources.h"
#include "game/scene/game_scene.h"
#include "game/services/ad_manager.h"
#include "game/services/ads_test_support.h"
#include "game/ui/ad_boost_display.h"
#include "game/ui/damage_boost_for_ad.h"
#include "game/ui/launch_time_boost_for_ad.h"

namespace game {
namespace ad_boost_buttons_test {

using test::BusRecorder;
using test::FakeAdsPort;
using Entry = BusRecorder::Entry;

// Length of one simulated frame. StepSeconds divides by it, so the seconds written in the tests
// turn into whole frames.
constexpr float kFrame = 1.0f / 60.0f;
// Must equal the two boost lengths of 60 that BoostWorld writes into gamesettings.json. The tests
// compare a freshly started timer with it, and the dial's shares are shares of it.
constexpr float kBoostLength = 60.0f;

struct BoostWorldOptions {
  bool launchInteractableAtStart = true;
};

// The game scene as the game builds it, with the controller awake only (its timers are set by
// hand), its ad manager over a scripted SDK, and the two buttons of its heads-up display.
class BoostWorld {
 public:
  // The order matters: the data directory is filled first, then the engine gets its paths and the
  // scripted SDK, and only then is the scene built. The SDK finishes its start-up last, after
  // DATA_LOADED.
  explicit BoostWorld(BoostWorldOptions options = {}) {
    eng::Log::SetStderr(false);
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tb-boosts-XXXXXX";
    dir = mkdtemp(pattern);
    test::fixture_resources::CopyGameData(dir);
    // Written after the copy, so this text is what the file holds even if the copied data brought
    // its own settings. The stream is a temporary that closes at the end of the statement, before
    // the engine exists to read the file.
    std::ofstream(dir + "/gamesettings.json") << R"({
      "ADS_SDK_KEY": "KEY", "ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID": "INT",
      "ADS_ANDROID_REWARD_AD_UNIT_ID": "RWD", "ADS_ANDROID_BANNER_AD_UNIT_ID": "BNR",
      "damageBoostMaxTime": 60, "launchTimeBoostMaxTime": 60})";
    engine = std::make_unique<eng::Engine>();
    engine->app.resourceDir = dir;
    engine->app.dataDir = dir + "/data";
    // The engine owns the port once it is installed. This pointer only borrows it, as the other
    // raw pointers of this class borrow scene objects, and is good until the engine is reset.
    sdk = &static_cast<FakeAdsPort&>(
        engine->InstallSys<AdsPort>(std::make_unique<FakeAdsPort>(*engine)));

    eng::Engine& e = *engine;
    e.BeginBatch();
    const scene::GameScene built = scene::BuildGameScene(e);
    gc = built.controller;
    bus = gc->gameObject()->AddComponent<BusRecorder>();
    // With the controller disabled, a value that a test writes into a boost timer is still there
    // after a frame. That is why 45 seconds can be checked as exactly "00:45" one step later.
    gc->SetEnabled(false);
    damage = e.FindObjectOfType<DamageBoostForAd>();
    launch = e.FindObjectOfType<LaunchTimeBoostForAd>();
    // Set inside the batch and before any frame has run, so the launch button meets this flag as
    // if the scene had been built with it.
    launch->GetComponent<eng::Button>()->interactable = options.launchInteractableAtStart;
    e.EndBatch();
    ads = AdManager::Instance();

    EventManager::TriggerEvent(GameEvent::DATA_LOADED);
    sdk->FinishInit();
    // Drops the events of the start-up, so a test starts with an empty recording.
    bus->Clear();
  }
  // Members are destroyed only after this body, so the engine is reset by hand to be gone before
  // the directory it works in is deleted. The error_code overload reports a failed removal without
  // throwing out of the destructor.
  ~BoostWorld() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A copy would share the borrowed pointers and delete the same directory a second time.
  BoostWorld(const BoostWorld&) = delete;
  BoostWorld& operator=(const BoostWorld&) = delete;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(kFrame);
  }
  // Rounds instead of cutting off: 0.6 s over 1/60 s should be 36 frames, but float division may
  // land just under it, and truncation would then lose a frame.
  void StepSeconds(float s) { Step(static_cast<int>(std::lround(s / kFrame))); }
  void AdvertLoaded() { sdk->RewardedLoaded(); }
  // A full viewing is the reward callback followed by the hidden one. ClosedEarly sends the hidden
  // callback alone, and the missing reward is the only difference between the two.
  void Watched() {
    sdk->rewarded.onRewardReceived("RWD");
    sdk->rewarded.onHidden("RWD");
  }
  void ClosedEarly() { sdk->rewarded.onHidden("RWD"); }

  float LaunchX() { return launch->GetComponent<eng::RectTransform>()->anchoredPosition.x; }
  bool LaunchInteractable() { return launch->button->interactable; }

  std::string dir;
  std::unique_ptr<eng::Engine> engine;
  FakeAdsPort* sdk = nullptr;
  BusRecorder* bus = nullptr;
  GameController* gc = nullptr;
  AdManager* ads = nullptr;
  DamageBoostForAd* damage = nullptr;
  LaunchTimeBoostForAd* launch = nullptr;

};

// One button seen through the parts both share.
struct ButtonView {
  const char* name;
  eng::Text* (*time)(BoostWorld&);
  eng::Image* (*dial)(BoostWorld&);
  eng::Image* (*background)(BoostWorld&);
  eng::GameObject* (*icon)(BoostWorld&);
  eng::CanvasGroup* (*group)(BoostWorld&);
  const std::string& (*activated)(BoostWorld&);
  const std::string& (*normal)(BoostWorld&);
  void (*activate)(BoostWorld&);
  void (*deactivate)(BoostWorld&);
  // Returned by reference because the tests write the remaining time as well as read it.
  float& (*timer)(BoostWorld&);
  void (*click)(BoostWorld&);
};

// Tests pick rows by index, 0 for damage and 1 for launch rate, so the order must stay. The
// lambdas capture nothing and take the world as an argument, which lets them convert to plain
// function pointers and serve a new world each time. Those giving a reference spell out their
// return type, since a deduced one would be a copy and would not convert.
const ButtonView kButtons[] = {
    {"damage", [](BoostWorld& w) { return w.damage->timer.get(); },
     [](BoostWorld& w) { return w.damage->BoostIndicator.get(); },
     [](BoostWorld& w) { return w.damage->Bkg.get(); },
     [](BoostWorld& w) { return w.damage->icon.get(); },
     [](BoostWorld& w) { return w.damage->buttonCanvasGroup.get(); },
     [](BoostWorld& w) -> const std::string& { return w.damage->ActivatedSprite; },
     [](BoostWorld& w) -> const std::string& { return w.damage->NormalsSprite; },
     [](BoostWorld& w) { w.gc->ActivateDPSBoost(); },
     [](BoostWorld& w) { w.gc->DeactivateDamageBoost(); },
     [](BoostWorld& w) -> float& { return w.gc->DpsBoostTimer; },
     [](BoostWorld& w) { w.damage->m_btnDamageBoost->onClick.Invoke(); }},
    {"launch rate", [](BoostWorld& w) { return w.launch->timerText.get(); },
     [](BoostWorld& w) { return w.launch->BoostIndicator.get(); },
     [](BoostWorld& w) { return w.launch->Bkg.get(); },
     [](BoostWorld& w) { return w.launch->icon.get(); },
     [](BoostWorld& w) { return w.launch->buttonCanvasGroup.get(); },
     [](BoostWorld& w) -> const std::string& { return w.launch->ActivatedSprite; },
     [](BoostWorld& w) -> const std::string& { return w.launch->NormalsSprite; },
     [](BoostWorld& w) { w.gc->ActivateLaunchTimeBoost(); },
     [](BoostWorld& w) { w.gc->DeactivateLaunchTimeBoost(); },
     [](BoostWorld& w) -> float& { return w.gc->LaunchTimeBoostTimer; },
     [](BoostWorld& w) { w.launch->m_btnLaunchBoost->onClick.Invoke(); }},
};

TEST(AdBoostDisplay, TimeLeftReadsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // The seconds are rounded first and split afterwards: 125.3 becomes 125, which is 2 minutes and
  // 5 seconds. Minutes do not roll over into hours, so 6000 gives 100 minutes. Negative and NaN
  // input both read as zero.
  const Case cases[] = {
      {59.4f, "00:59"},
      {600.0f, "10:00"},
      {3599.0f, "59:59"},
      {125.3f, "02:05"},
      {0.0f, "00:00"},
      {6000.0f, "100:00"},
      // Seconds that round up to a whole minute carry into the minutes, never "00:60".
      {59.6f, "01:00"},
      {119.5f, "02:00"},
      {-3.0f, "00:00"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(AdBoostDisplay::TimeText(c.seconds), c.text) << c.seconds;
}

TEST(AdBoostButtons, WhileABoostRunsTheButtonShowsTheTimeAndTheDial) {
  for (const ButtonView& b : kButtons) {
    SCOPED_TRACE(b.name);
    // A new world for each button, so neither sees a boost or an advert left by the other.
    BoostWorld w;
    w.Step();
    // Idle: the icon on the normal background; time and dial hidden.
    EXPECT_TRUE(b.icon(w)->activeSelf());
    EXPECT_FALSE(b.time(w)->gameObject()->activeSelf());
    EXPECT_FALSE(b.dial(w)->gameObject()->activeSelf());

    b.activate(w);
    // Checked without a step in between: background, icon, time and dial switch during the
    // activation call itself. The text and the fill are read only after a frame.
    EXPECT_EQ(b.background(w)->sprite, b.activated(w));
    EXPECT_FALSE(b.icon(w)->activeSelf());
    EXPECT_TRUE(b.time(w)->gameObject()->activeSelf());
    EXPECT_TRUE(b.dial(w)->gameObject()->activeSelf());
    b.timer(w) = 45.0f;
    w.Step();
    EXPECT_EQ(b.time(w)->text, "00:45");
    // The dial fills with the time already used: (60 - 45) / 60 = 0.25. With all 60 seconds left
    // it is empty.
    EXPECT_FLOAT_EQ(b.dial(w)->fillAmount(), 0.25f);
    b.timer(w) = kBoostLength;
    w.Step();
    EXPECT_EQ(b.time(w)->text, "01:00");
    EXPECT_FLOAT_EQ(b.dial(w)->fillAmount(), 0.0f);

    b.deactivate(w);
    EXPECT_EQ(b.background(w)->sprite, b.normal(w));
    EXPECT_TRUE(b.icon(w)->activeSelf());
    EXPECT_FALSE(b.time(w)->gameObject()->activeSelf());
    EXPECT_FALSE(b.dial(w)->gameObject()->activeSelf());
  }
}

TEST(AdBoostButtons, AButtonIsDimmedUnlessAnAdvertIsLoadedOrItsBoostRuns) {
  for (const ButtonView& b : kButtons) {
    SCOPED_TRACE(b.name);
    BoostWorld w;
    w.Step();
    // Each transparency here is read after one frame, once the button has had a chance to see the
    // new state. Nothing is loaded and no boost runs yet, so the button starts dimmed.
    EXPECT_FLOAT_EQ(b.group(w)->alpha, AdBoostDisplay::kDimmedAlpha);
    b.activate(w);
    w.Step();
    EXPECT_FLOAT_EQ(b.group(w)->alpha, 1.0f);
    b.deactivate(w);
    w.Step();
    EXPECT_FLOAT_EQ(b.group(w)->alpha, AdBoostDisplay::kDimmedAlpha);
    w.AdvertLoaded();
    w.Step();
    EXPECT_FLOAT_EQ(b.group(w)->alpha, 1.0f);
  }
}

TEST(AdBoostButtons, AClickDoesNothingWithoutAnAdvertOrWhileItsBoostRuns) {
  for (const ButtonView& b : kButtons) {
    SCOPED_TRACE(b.name);
    BoostWorld w;
    b.click(w);  // no advert loaded
    b.activate(w);
    w.AdvertLoaded();
    // Clears what the activation put on the bus, so that the check for an empty recording speaks
    // of the second click alone.
    w.bus->Clear();
    b.click(w);  // an advert, but the boost runs
    EXPECT_TRUE(w.bus->entries.empty());
    // The SDK's record is not cleared in this test, so the zero covers both clicks. The listener
    // count below likewise shows that neither click left a reward handler waiting.
    EXPECT_EQ(w.sdk->Count("show-rewarded:RWD"), 0);
    EXPECT_EQ(w.ads->OnRewardDisplayedEvent.Count(), 0u);
  }
}

// The two buttons' success events and activations come in opposite orders.
TEST(AdBoostButtons, AWatchedAdvertStartsTheBoostInEachButtonsOwnOrder) {
  const std::vector<GameEvent> damageOrder = {
      GameEvent::DPS_BOOST_FOR_AD_PRESSED, GameEvent::VIDEO_ADS_STARTED,
      GameEvent::REWARD_VIDEO_ADS_STARTED, GameEvent::DPS_BOOST_ACTIVATED,
      GameEvent::DPS_BOOST_FOR_AD_SUCCESS};
  const std::vector<GameEvent> launchOrder = {
      GameEvent::LAUNCH_TIME_BOOST_FOR_AD_PRESSED, GameEvent::VIDEO_ADS_STARTED,
      GameEvent::REWARD_VIDEO_ADS_STARTED, GameEvent::LAUNCH_TIME_BOOST_FOR_AD_SUCCESS,
      GameEvent::LAUNCH_TIME_BOOST_ACTIVATED};
  struct Case {
    int button;
    const char* placement;
    const std::vector<GameEvent>* order;
  };
  // Each case pairs an index into kButtons with the placement name and event order that belong to
  // that button.
  for (const Case c :
       {Case{0, "damage_boost", &damageOrder}, Case{1, "launch_time_boost", &launchOrder}}) {
    const ButtonView& b = kButtons[c.button];
    SCOPED_TRACE(b.name);
    BoostWorld w;
    w.AdvertLoaded();
    w.bus->Clear();
    b.click(w);
    EXPECT_EQ(w.ads->CurrentPlacement, c.placement);
    EXPECT_EQ(w.sdk->Count("show-rewarded:RWD"), 1);
    w.Watched();

    std::vector<GameEvent> seen;
    // The two failure events are in the filter as well, so a failure reported beside the success
    // would appear as an extra entry and break the comparison.
    for (const Entry& e : w.bus->Of(
             {GameEvent::DPS_BOOST_FOR_AD_PRESSED, GameEvent::LAUNCH_TIME_BOOST_FOR_AD_PRESSED,
              GameEvent::VIDEO_ADS_STARTED, GameEvent::REWARD_VIDEO_ADS_STARTED,
              GameEvent::DPS_BOOST_ACTIVATED, GameEvent::DPS_BOOST_FOR_AD_SUCCESS,
              GameEvent::LAUNCH_TIME_BOOST_ACTIVATED, GameEvent::LAUNCH_TIME_BOOST_FOR_AD_SUCCESS,
              GameEvent::DPS_BOOST_FOR_AD_FAIL, GameEvent::LAUNCH_TIME_BOOST_FOR_AD_FAIL}))
      seen.push_back(e.event);
    EXPECT_EQ(seen, *c.order);
    const std::vector<Entry> started = w.bus->Of({GameEvent::VIDEO_ADS_STARTED});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].args, (EventArgs{"reward", c.placement}));
    EXPECT_EQ(w.bus->Of({GameEvent::REWARD_VIDEO_ADS_STARTED})[0].args, EventArgs{c.placement});

    // The boost starts at its full length and stays there, as the disabled controller does not
    // count it down.
    EXPECT_FLOAT_EQ(b.timer(w), kBoostLength);
    // Watching used up the loaded advert, so the button has none ready until another load.
    EXPECT_FALSE(c.button == 0 ? w.damage->IsRewardLoaded() : w.launch->IsRewardLoaded());
    EXPECT_EQ(w.ads->OnRewardDisplayedEvent.Count(), 0u) << "still subscribed";
  }
}

TEST(AdBoostButtons, AnAdvertClosedEarlyFailsAndOnlyTheLaunchButtonDims) {
  for (int i = 0; i < 2; ++i) {
    const ButtonView& b = kButtons[i];
    SCOPED_TRACE(b.name);
    BoostWorld w;
    w.AdvertLoaded();
    b.click(w);
    // Cleared between the click and the closing, so the single failure counted below can only come
    // from the closing.
    w.bus->Clear();
    w.ClosedEarly();
    w.Step();
    EXPECT_EQ(w.bus->Count(i == 0 ? GameEvent::DPS_BOOST_FOR_AD_FAIL
                                  : GameEvent::LAUNCH_TIME_BOOST_FOR_AD_FAIL),
              1);
    EXPECT_FALSE(i == 0 ? w.gc->DamageBoostEnabled() : w.gc->LaunchTimeBoostEnabled());
    // The damage button keeps its loaded look; the launch-rate one waits for the next load.
    EXPECT_FLOAT_EQ(b.group(w)->alpha, i == 0 ? 1.0f : AdBoostDisplay::kDimmedAlpha);
    // The handler has to be removed on failure too. If it stayed, the reward invoked by hand just
    // below would start this button's boost.
    EXPECT_EQ(w.ads->OnRewardDisplayedEvent.Count(), 0u);
    // A later advert's reward is not this button's any more.
    w.ads->OnRewardDisplayedEvent.Invoke(true);
    EXPECT_FALSE(i == 0 ? w.gc->DamageBoostEnabled() : w.gc->LaunchTimeBoostEnabled());
  }
}

TEST(AdBoostButtons, TheDamageButtonNeverSlides) {
  BoostWorld w;
  const float x = w.damage->GetComponent<eng::RectTransform>()->anchoredPosition.x;
  // Longer than one whole cycle of the launch-rate button, 10 s in and 20 s out, so a slide of
  // that kind would have shown up by now.
  w.StepSeconds(45.0f);
  EXPECT_FLOAT_EQ(w.damage->GetComponent<eng::RectTransform>()->anchoredPosition.x, x);
  EXPECT_TRUE(w.damage->m_btnDamageBoost->interactable);
}

// Idle with showTime 10 and hideTime 20: in with the scene's interactable flag for 10 s, then out
// and not interactable for 20 s, then in and interactable for 10 s, and so on.
TEST(AdBoostButtons, TheLaunchButtonSlidesInAndOutWhileIdle) {
  for (bool sceneFlag : {true, false}) {
    SCOPED_TRACE(sceneFlag ? "scene made it interactable" : "scene made it not interactable");
    BoostWorld w({sceneFlag});
    ASSERT_FLOAT_EQ(w.launch->showTime, 10.0f);
    ASSERT_FLOAT_EQ(w.launch->hideTime, 20.0f);
    struct Probe {
      float at;  // seconds since creation
      bool hidden;
      float x;
      bool interactable;
    };
    // The flips come at 10, 30, 40 and 60 s. The probes look 0.2 s before a flip and 0.6 s after
    // it, which leaves the slide time to finish. The scene's flag counts only for the first stay;
    // at 30.6 s the button is interactable even if the scene had it off.
    const Probe probes[] = {
        {0.6f, false, LaunchTimeBoostForAd::kInX, sceneFlag},
        {9.8f, false, LaunchTimeBoostForAd::kInX, sceneFlag},
        {10.6f, true, LaunchTimeBoostForAd::kOutX, false},
        {29.8f, true, LaunchTimeBoostForAd::kOutX, false},
        {30.6f, false, LaunchTimeBoostForAd::kInX, true},
        {39.8f, false, LaunchTimeBoostForAd::kInX, true},
        {40.6f, true, LaunchTimeBoostForAd::kOutX, false},
        {60.6f, false, LaunchTimeBoostForAd::kInX, true},
    };
    float now = 0.0f;
    for (const Probe& p : probes) {
      SCOPED_TRACE("at " + std::to_string(p.at) + " s");
      // Steps only the difference from the last probe. Every difference is a whole number of
      // frames, such as 9.2 s for 552, so rounding adds no drift over the minute.
      w.StepSeconds(p.at - now);
      now = p.at;
      EXPECT_EQ(w.launch->hidden, p.hidden);
      EXPECT_NEAR(w.LaunchX(), p.x, 0.01f);
      EXPECT_EQ(w.LaunchInteractable(), p.interactable);
    }
  }
}

TEST(AdBoostButtons, TheLaunchButtonStaysInWhileItsBoostRunsAndSlidesOutWhenItEnds) {
  BoostWorld w;
  w.StepSeconds(1.0f);
  w.gc->ActivateLaunchTimeBoost();
  w.StepSeconds(45.0f);  // far past showTime: the cycle stands still
  EXPECT_FALSE(w.launch->hidden);
  EXPECT_NEAR(w.LaunchX(), LaunchTimeBoostForAd::kInX, 0.01f);

  w.gc->DeactivateLaunchTimeBoost();
  // The flag and the interactable state flip within the deactivation call, while the position
  // needs the following frames to get there.
  EXPECT_TRUE(w.launch->hidden);
  EXPECT_FALSE(w.LaunchInteractable());
  w.StepSeconds(0.6f);
  EXPECT_NEAR(w.LaunchX(), LaunchTimeBoostForAd::kOutX, 0.01f);
  // Now 19.6 s after the boost ended, just short of the 20 s of hideTime. The next second takes it
  // to 20.6 s, past the flip.
  w.StepSeconds(19.0f);
  EXPECT_TRUE(w.launch->hidden);
  w.StepSeconds(1.0f);  // hideTime after the end
  EXPECT_FALSE(w.launch->hidden);
  EXPECT_TRUE(w.LaunchInteractable());
  w.StepSeconds(0.6f);
  EXPECT_NEAR(w.LaunchX(), LaunchTimeBoostForAd::kInX, 0.01f);
}

// An advert watched while the button slid away still starts a boost whose time must be seen.
TEST(AdBoostButtons, ABoostStartedWhileTheLaunchButtonIsOutBringsItBackIn) {
  BoostWorld w;
  w.AdvertLoaded();
  // Just before the flip at 10 s, so the click still comes while the button is in. Two seconds
  // later, at 11.9 s, it is out with the advert still open.
  w.StepSeconds(9.9f);
  w.launch->m_btnLaunchBoost->onClick.Invoke();
  w.StepSeconds(2.0f);  // the button flips out while the advert plays
  ASSERT_TRUE(w.launch->hidden);
  w.Watched();
  EXPECT_TRUE(w.gc->LaunchTimeBoostEnabled());
  // Read with no frame in between: the start of the boost itself turns the button back, and it
  // does not wait for hideTime to run out.
  EXPECT_FALSE(w.launch->hidden);
  w.StepSeconds(0.6f);
  EXPECT_NEAR(w.LaunchX(), LaunchTimeBoostForAd::kInX, 0.01f);
  EXPECT_TRUE(w.launch->timerText->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
