// The small widgets of the display: value bar, animated counter, fading notice, booster
// readouts and the two 3D push buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/booster_manager.h"
#include "game/core/double_extension.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/ui/booster_cheker.h"
#include "game/ui/booster_panel.h"
#include "game/ui/buy_button.h"
#include "game/ui/shop_button.h"
#include "game/ui/timer_hider.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_bar_anim.h"
#include "hud_world.h"

namespace game {
namespace widgets_test {

// Durations below are counted in these frames: 6 of them are 0.1 s, 60 are one second.
constexpr float kFrame = 1.0f / 60.0f;

// A bare engine with one UI object carrying a label, for widgets that need no game.
class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() {
    eng::Log::SetStderr(false);
    object = eng::CreateUiObject(engine, "widget");
    // The label is a child of the widget's object, so switching the object off hides the label as
    // well.
    label = eng::CreateUiObject(engine, "label", &object->transform())->AddComponent<eng::Text>();
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }

  eng::Engine engine;
  // Both pointers refer to things created in the engine above and are valid as long as it lives.
  eng::GameObject* object = nullptr;
  eng::Text* label = nullptr;
};

// ---- UIBar ----

TEST_F(WidgetTest, BarShowsItsValueEveryFrame) {
  struct Case {
    float value, maxValue;
    bool showMax;
    const char* prefix;
    const char* suffix;
    const char* text;
    float fill;
  };
  // The fill is value over maximum, for example 12345 / 50000 = 0.2469. The prefix goes before the
  // value and the suffix after the last number shown, so it follows the maximum when that is
  // displayed. Shortening does not start at a thousand: 1500 stays whole while 12345 becomes
  // 12.35k.
  const Case cases[] = {
      {250, 1000, false, "", "", "250", 0.25f},
      {12345, 50000, true, "", "", "12.35k / 50k", 0.2469f},
      {1500, 3000, false, "x", " /s", "x1500 /s", 0.5f},
      {2e6f, 1e6f, true, "", " hp", "2m / 1m hp", 1.0f},  // the fill never passes full
      {0, 0, false, "", "", "0", 0.0f},                   // nothing out of nothing: empty bar
  };
  auto* fill =
      eng::CreateUiObject(engine, "fill", &object->transform())->AddComponent<eng::Image>();
  auto* bar = object->AddComponent<UIBar>();
  bar->label = label;
  bar->progressBar = fill;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bar->SetValue(c.value);
    bar->SetMaxValue(c.maxValue);
    bar->showMaxValue = c.showMax;
    bar->prefix = c.prefix;
    bar->suffix = c.suffix;
    // One bar serves all the cases, so this frame must replace everything the case before left in
    // the label and the fill.
    Frames(1);
    EXPECT_EQ(label->text, c.text);
    EXPECT_NEAR(fill->fillAmount(), c.fill, 1e-3f);
  }
  // The bar owns its label: text written by anyone else is replaced on the next frame, even
  // when the value has not changed.
  label->text = "spoiled";
  Frames(1);
  EXPECT_EQ(label->text, "0");
}

TEST_F(WidgetTest, BarWithoutPartsDoesNothing) {
  auto* bar = object->AddComponent<UIBar>();
  bar->value = 5;
  Frames(2);  // no label, no fill, no anchors: nothing to touch, nothing to crash
  // The fixture's label was not handed to the bar, so it must stay empty.
  EXPECT_EQ(label->text, "");
}

TEST(BarBoostTest, LabelMovesToTheBoostAnchorWhileTheDamageBoostRuns) {
  test::HudWorld w;
  UIBar* dps = w.hud->dpsBar.get();
  ASSERT_TRUE(dps->posBoosterOn && dps->posBoosterOff);
  eng::RectTransform* labelRect = dps->label->rectTransform();
  // If the two anchors coincided, the checks below would pass without the label moving at all.
  ASSERT_NE(dps->posBoosterOn->anchoredPosition, dps->posBoosterOff->anchoredPosition);

  w.gc()->ActivateDPSBoost();
  // The bar picks up the boost during its frame update, so a frame must pass after each switch
  // before the position is read.
  w.engine().Frame(kFrame);
  EXPECT_EQ(labelRect->anchoredPosition, dps->posBoosterOn->anchoredPosition);
  // Moving the label between anchors must not push it off the plane of the display.
  EXPECT_EQ(dps->label->transform()->localPosition().z, 0.0f);
  w.gc()->DeactivateDamageBoost();
  w.engine().Frame(kFrame);
  EXPECT_EQ(labelRect->anchoredPosition, dps->posBoosterOff->anchoredPosition);
}

// ---- UIBarAnim ----

class CounterTest : public WidgetTest {
 protected:
  // The starting value is set before the first frame, so the counter begins settled at 300 and
  // does not count up from zero. The tests below take that 300 as their base.
  CounterTest() {
    counter = object->AddComponent<UIBarAnim>();
    counter->label = label;
    counter->value = 300;
    Frames(1);  // first frame: snaps to the value
  }
  float Scale() const { return object->transform().localScale().x; }

  UIBarAnim* counter = nullptr;
};

TEST_F(CounterTest, SpendingCountsTheLabelDownOnePerFrame) {
  EXPECT_EQ(label->text, "300");
  counter->value = 50;  // 250 crystals spent
  Frames(1);
  EXPECT_EQ(label->text, "299");
  // One step per frame: 299 - 248 = 51. The next frame reaches 50, and ten more must not carry it
  // below.
  Frames(248);
  EXPECT_EQ(label->text, "51");
  Frames(1);
  EXPECT_EQ(label->text, "50");
  Frames(10);
  EXPECT_EQ(label->text, "50");
  EXPECT_DOUBLE_EQ(counter->oldValue, 50.0);
}

// A rise is held back, unlike a drop, which starts counting by itself: 30 frames leave the label
// at 300. updateView() then jumps straight to 380 and brings the shown and remembered values level
// with the true one.
TEST_F(CounterTest, GainingLeavesTheLabelUntilTheViewIsUpdated) {
  counter->value = 380;
  Frames(30);
  EXPECT_EQ(label->text, "300");
  counter->updateView();
  EXPECT_EQ(label->text, "380");
  EXPECT_FLOAT_EQ(counter->valueAnim, 380.0f);
  EXPECT_DOUBLE_EQ(counter->oldValue, 380.0);
}

TEST_F(CounterTest, AddValueViewStepsTowardsTheValueAndPulses) {
  counter->value = 305;
  // Moves the label from 300 to 302 although the true value is already 305. The later call with 10
  // would give 312 and is held at 305.
  counter->addValueView(2);
  EXPECT_EQ(label->text, "302");
  EXPECT_TRUE(counter->anim);
  EXPECT_FLOAT_EQ(Scale(), UIBarAnim::kPulseScale);
  // Ten frames are about 0.17 s, longer than the tenth of a second a pulse lasts.
  Frames(10);  // past the pulse
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(counter->anim);
  counter->addValueView(10);  // never past the true value
  EXPECT_EQ(label->text, "305");
}

TEST_F(CounterTest, AddValueViewOfZeroSnapsAndStillPulses) {
  counter->value = 340;
  // Zero means "show the true value now", not "add nothing": the label goes from 300 to 340 in one
  // step.
  counter->addValueView(0);
  EXPECT_EQ(label->text, "340");
  EXPECT_FLOAT_EQ(counter->valueAnim, 340.0f);
  EXPECT_TRUE(counter->anim);
  EXPECT_FLOAT_EQ(Scale(), UIBarAnim::kPulseScale);
}

TEST_F(CounterTest, TwoAmountsWithinTheTenthOfASecondMakeOnePulse) {
  counter->value = 310;
  counter->addValueView(1);
  Frames(3);  // 0.05 s
  counter->addValueView(1);
  // Both amounts reach the label, 300 + 1 + 1, even though the second starts no pulse of its own.
  EXPECT_EQ(label->text, "302");
  EXPECT_FLOAT_EQ(Scale(), UIBarAnim::kPulseScale);
  // A second pulse would still hold the scale at 0.12 s; the single one has ended by then.
  Frames(4);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(counter->anim);
}

TEST_F(CounterTest, SwitchingTheCounterOffMidPulseLeavesItReadyToPulseAgain) {
  counter->value = 320;
  counter->addValueView(5);
  ASSERT_TRUE(counter->anim);
  // Switching off must restore the scale and clear the flag at once, with no frame in between. The
  // flag is seen false here first, so finding it true after the next amount proves a new pulse and
  // not a leftover of the old one.
  object->SetActive(false);  // e.g. the header hidden by a screen change
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(counter->anim);
  object->SetActive(true);
  counter->addValueView(5);
  EXPECT_TRUE(counter->anim);
  Frames(10);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(CounterTest, AmountsArrivingAtAHiddenCounterUpdateItWithoutAPulse) {
  object->SetActive(false);
  counter->value = 330;
  // Marks the log so that a complaint about starting a pulse on an inactive object would be caught
  // below.
  const auto seq = eng::Log::NextSeq();
  counter->addValueView(4);
  EXPECT_EQ(label->text, "304");
  EXPECT_FALSE(counter->anim);
  EXPECT_TRUE(test::LogSince(seq).empty());  // no routine refused on an inactive object
}

// ---- TimerHider ----

TEST_F(WidgetTest, TimerHiderFadesACanvasGroupAndSwitchesOffThenRestarts) {
  auto* group = object->AddComponent<eng::CanvasGroup>();
  // The hider is added while the object is off, so its time can be set before it first wakes.
  // Switching the object on is what fills the timer and resets the alpha, as the checks right
  // after it show.
  object->SetActive(false);
  auto* hider = object->AddComponent<TimerHider>();
  hider->time = 2.0f;

  // The second round starts from an object the hider itself switched off, and must again begin at
  // full alpha with the full 2 s.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    object->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(hider->timer, 2.0f);
    Frames(60);  // 1 s
    // Alpha is the share of time left: 1 s of 2 s gives 0.5.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    EXPECT_TRUE(object->activeSelf());
    // 119 frames in all, about 1.98 s, so just short of the end.
    Frames(59);
    EXPECT_TRUE(object->activeSelf());
    // 2 s: the frame times summed in single precision may leave a hair of time for one more
    // frame.
    Frames(2);
    EXPECT_FALSE(object->activeSelf());
    // The last frame may overshoot the duration, and the alpha must not go negative with it.
    EXPECT_GE(group->alpha, 0.0f);
  }
}

TEST_F(WidgetTest, TimerHiderWithoutGroupFadesTheGraphicKeepingItsColour) {
  object->SetActive(false);
  auto* image = object->AddComponent<eng::Image>();
  // The starting alpha of 0.3 is deliberately not 1: waking the hider must raise it to full while
  // red, green and blue stay as they are.
  image->color = {0.2f, 0.4f, 0.6f, 0.3f};
  auto* hider = object->AddComponent<TimerHider>();
  hider->time = 1.0f;
  object->SetActive(true);
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  // 0.25 s of a 1 s duration leaves an alpha of 0.75.
  Frames(15);
  EXPECT_NEAR(image->color.a, 0.75f, 1e-3f);
  EXPECT_FLOAT_EQ(image->color.r, 0.2f);
  Frames(46);
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(WidgetTest, TimerHiderWithNoDurationHidesAtOnceWithoutBreakingTheAlpha) {
  object->SetActive(false);
  auto* image = object->AddComponent<eng::Image>();
  auto* hider = object->AddComponent<TimerHider>();
  // With no duration, time left over duration would be 0 / 0, so this case needs an answer of its
  // own.
  hider->time = 0.0f;
  object->SetActive(true);
  Frames(1);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);  // a finite, transparent colour, not NaN
}

TEST_F(WidgetTest, TimerHiderWithNothingToFadeStillSwitchesOff) {
  object->SetActive(false);
  object->AddComponent<TimerHider>()->time = 0.5f;
  object->SetActive(true);
  // 29 frames are about 0.48 s and must leave the object on; two more pass the 0.5 s mark.
  Frames(29);
  EXPECT_TRUE(object->activeSelf());
  Frames(2);
  EXPECT_FALSE(object->activeSelf());
}

// ---- booster readouts ----

TEST(BoosterPanelTest, FormatShortensTheLaserAndSignsThePercentages) {
  struct Case {
    BoostersType type;
    float multiplier;
    const char* sufix;
    const char* text;
  };
  // Percent boosters get a plus sign and whatever suffix is passed, so an empty one leaves just
  // "+0.1". The laser shows a bare number, shortened in the same way as the bars: 1500 stays whole
  // and 12345 becomes 12.35k.
  const Case cases[] = {
      {BoostersType::Rocket, 2.0f, "%", "+2%"},      {BoostersType::Earning, 1.5f, "%", "+1.5%"},
      {BoostersType::Rocket, 0.0f, "%", "+0%"},      {BoostersType::Earning, 0.1f, "", "+0.1"},
      {BoostersType::Laser, 1500.0f, "%", "1500"},  // no sign, no suffix
      {BoostersType::Laser, 12345.0f, "", "12.35k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BoosterPanel::Format(c.type, c.multiplier, c.sufix), c.text);
  }
}

TEST(BoosterPanelTest, ReadoutsFollowThePlayersBoosterLevels) {
  test::WorldOptions o;
  o.rocketBooster = 2.0f;
  // Rocket starts at level 1 and earning at level 0, so one readout has a bonus to show and the
  // other must read +0%.
  o.savedRecord = test::Record([](SaveGame& s) {
    s.tutorialStep = 6;
    s.boostersData = std::make_shared<BoosterUserList>(BoosterUserList{
        {BoostersType::Laser, 1}, {BoostersType::Rocket, 1}, {BoostersType::Earning, 0}});
  });
  test::HudWorld w(o);
  w.engine().Frame(kFrame);
  // Looks the row up anew on each call; a row that is not in the scene yields "missing", so the
  // comparison fails with a readable text.
  auto text = [&](const char* row) {
    eng::GameObject* go = w.engine().FindAnyByName(row);
    return go ? go->GetComponent<BoosterPanel>()->m_label->text : std::string("missing");
  };
  EXPECT_EQ(text("rocketBooster"), "+2%");
  EXPECT_EQ(text("earningBooster"), "+0%");
  // A level bought shows on the next frame; a label written by anyone else is put right.
  w.world.bm->increaseBoostLevel(BoostersType::Earning);
  w.engine().FindAnyByName("rocketBooster")->GetComponent<BoosterPanel>()->m_label->text = "?";
  w.engine().Frame(kFrame);
  EXPECT_EQ(text("earningBooster"), "+10%");
  EXPECT_EQ(text("rocketBooster"), "+2%");
  // The expected text is worked out from the booster manager's own multiplier, so this checks that
  // the readout agrees with it and not a fixed number.
  EXPECT_EQ(text("laserBooster"), DoubleExtension::ToShortenedString(
                                      w.world.bm->getBoosterMultiplier(BoostersType::Laser, -1)));
}

TEST(BoosterChekerTest, MarkIsDrawnOnlyWhileTheDamageBoostRuns) {
  test::HudWorld w;
  auto* cheker = w.engine().FindAnyByName("BoosterCheker")->GetComponent<BoosterCheker>();
  ASSERT_NE(cheker, nullptr);
  // The mark follows the boost in its frame update, so each state is given one frame before it is
  // read.
  w.engine().Frame(kFrame);
  EXPECT_FALSE(cheker->icon->enabled());
  EXPECT_FALSE(cheker->label->enabled());
  w.gc()->ActivateDPSBoost();
  w.engine().Frame(kFrame);
  EXPECT_TRUE(cheker->icon->enabled());
  EXPECT_TRUE(cheker->label->enabled());
  w.gc()->DeactivateDamageBoost();
  w.engine().Frame(kFrame);
  EXPECT_FALSE(cheker->icon->enabled());
}

// ---- 3D push buttons ----

class PushButtonTest : public ::testing::Test {
 protected:
  // Creates a button of type T resting at (1, 2, 3). The position is set before the component is
  // added and the frame is run, because the button remembers where it stands then as its rest
  // position. A test that pressed it earlier would have no rest position to measure from.
  template <class T>
  T* Make(const char* name) {
    eng::GameObject* go = w.engine().CreateObject(name);
    go->transform().SetPosition({1.0f, 2.0f, 3.0f});
    T* b = go->AddComponent<T>();
    w.engine().Frame(kFrame);  // first frame: the rest position is taken
    return b;
  }
  float Y(const eng::Component* c) const { return c->transform()->position().y; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) w.engine().Frame(kFrame);
  }

  test::HudWorld w;
  eng::PointerEventData press;
};

TEST_F(PushButtonTest, BuyButtonSinksWhilePressedAndBuysOnRelease) {
  BuyButton* b = Make<BuyButton>("buyButton3D");
  EXPECT_EQ(b->startPos, glm::vec3(1.0f, 2.0f, 3.0f));
  const int bought = w.world.bus->Count(GameEvent::BUY_ROCKET);

  b->OnPointerDown(press);
  // The travel is 0.1 downwards, from 2.0 to 1.9. After 3 frames the button must lie strictly
  // between the two, which shows that it glides and does not jump; after 7 frames, about 0.12 s,
  // it has arrived.
  Frames(3);  // 0.05 s: on its way down
  EXPECT_LT(Y(b), 2.0f);
  EXPECT_GT(Y(b), 1.9f);
  Frames(4);
  EXPECT_NEAR(Y(b), 1.9f, 1e-5f);
  EXPECT_EQ(w.world.bus->Count(GameEvent::BUY_ROCKET), bought);  // nothing bought on press

  b->OnPointerUp(press);
  // Checked without running a frame: the purchase event goes out during the release call and does
  // not wait for the button to rise.
  EXPECT_EQ(w.world.bus->Count(GameEvent::BUY_ROCKET), bought + 1);
  Frames(7);
  EXPECT_NEAR(Y(b), 2.0f, 1e-5f);
}

TEST_F(PushButtonTest, ReleaseMidPressKillsTheSinkingTween) {
  BuyButton* b = Make<BuyButton>("buyButton3D");
  b->OnPointerDown(press);
  // Two frames are about 0.03 s, so the release comes while the button is still sinking. A sinking
  // tween left alive would compete with the rise for the same position.
  Frames(2);
  b->OnPointerUp(press);
  Frames(10);
  // Only the rise ran to its end: the button is back at rest, not left at the bottom.
  EXPECT_NEAR(Y(b), 2.0f, 1e-5f);
  // The stored handle must not refer to a tween that is still running once the button is at rest.
  EXPECT_FALSE(w.engine().Sys<eng::Tweens>().IsActive(b->tween));
}

TEST_F(PushButtonTest, ShopButtonOpensTheShopOnRelease) {
  ShopButton* b = Make<ShopButton>("shopButton3D");
  ASSERT_EQ(w.world.State(), "GamePlayState");
  b->OnPointerDown(press);
  // Pressing alone asks for nothing. The release makes the request at once, and it is read as
  // pending because no frame has carried it out yet.
  EXPECT_EQ(w.world.Pending(), "");
  b->OnPointerUp(press);
  EXPECT_EQ(w.world.Pending(), "ShopState");
}

TEST_F(PushButtonTest, DisabledButtonIgnoresThePointer) {
  BuyButton* b = Make<BuyButton>("buyButton3D");
  // Disabled after Make() has run its first frame, so the rest position is known and the stillness
  // below comes from the button being disabled.
  b->SetEnabled(false);
  const int bought = w.world.bus->Count(GameEvent::BUY_ROCKET);
  b->OnPointerDown(press);
  // Seven frames are enough for an enabled button to sink fully, so a press that got through would
  // have time to show.
  Frames(7);
  b->OnPointerUp(press);
  Frames(7);
  EXPECT_FLOAT_EQ(Y(b), 2.0f);
  EXPECT_EQ(w.world.bus->Count(GameEvent::BUY_ROCKET), bought);
}

}  // namespace
}  // namespace game
