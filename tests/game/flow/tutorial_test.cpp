// The tutorial played as a new player plays it: from a first launch through buying, merging and
// the launch pad, then at level 2 through the boosters shop and the laser, and resumed after
// restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/tween.h"
#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_rect.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/world_to_screen.h"
#include "game/flow/tutorial_world.h"
#include "game/services/ad_manager.h"
#include "game/ui/booster_item.h"
#include "game/ui/boosters_shop_window.h"
#include "game/ui/new_rocket_unlocked_window.h"

namespace game::test {
namespace tutorial_test {

constexpr const char* kStep01 = "TutorialStep01State";
constexpr const char* kStep02 = "TutorialStep02State";
constexpr const char* kStep03 = "TutorialStep03State";
constexpr const char* kToShop = "TutorialTapToUpgradeShopState";
constexpr const char* kUpgradeLaser = "TutorialUpgradeLaser";
constexpr const char* kLaserShot = "TutorialTapToLaserShotState";

// Canvas units: the layout is in whole units, so a finger off by less than one is on its mark.
constexpr float kNear = 1.0f;

glm::vec2 CanvasOf(TutorialWorld& w, eng::Transform* node) {
  return WorldToScreen::Convert(node->position(), w.ui().gameObject()->GetComponent<eng::Canvas>());
}
glm::vec2 CellOnCanvas(TutorialWorld& w, int slot) {
  return CanvasOf(w, w.gc().cells[slot]->cell->transform());
}
glm::vec2 FingerAt(TutorialWorld& w) {
  return w.overlay().FingerCanvasPosition();
}
bool FingerOver(TutorialWorld& w, eng::Button* button) {
  const eng::RectTransform* f = w.overlay().Finger()->GetComponent<eng::RectTransform>();
  const eng::Rect r = button->gameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
  const glm::vec2 p = f->ScreenPosition();
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}
bool OverlayShown(TutorialWorld& w) {
  return w.overlay().gameObject()->activeInHierarchy();
}
BoostersShopWindow* Shop(TutorialWorld& w) {
  return w.ui().GetWindow<BoostersShopWindow>();
}
eng::Button* ShopRowButton(TutorialWorld& w, BoostersType type) {
  for (const eng::Ref<eng::GameObject>& row : Shop(w)->tmpContainer) {
    BoosterItem* item = row ? row->GetComponent<BoosterItem>() : nullptr;
    if (item && item->BoosterType() == type) return item->m_buyButton.get();
  }
  return nullptr;
}
int Laser(TutorialWorld& w) {
  return w.gc().GetBoosterManager()->getBosterLevel(BoostersType::Laser);
}
void SetLaser(TutorialWorld& w, int level) {
  for (BoosterUserData& record : *w.gc().GetBoosterManager()->BoostersData())
    if (record.BoosterType == BoostersType::Laser) record.Level = level;
}
// The shop's own close button (the window's base close button is not wired to it).
eng::Button* CloseButton(TutorialWorld& w) {
  eng::Transform* t = Shop(w)->gameObject()->transform().Find("container/panel/btnClose");
  return t ? t->gameObject()->GetComponent<eng::Button>() : nullptr;
}
eng::Button* OkButton(TutorialWorld& w) {
  return w.ui().GetWindow<NewRocketUnlockedWindow>()->btnOk.get();
}

// Buy, merge, take the new rocket, put it on pad 0: the tutorial's first part, ending in play.
void PlayFirstPart(TutorialWorld& w) {
  ASSERT_EQ(w.State(), kStep01);
  ASSERT_TRUE(w.Click(w.hud().btnBuyRocket.get()));
  w.Step();
  ASSERT_EQ(w.State(), kStep02);
  w.Drag("cell:0", "cell:1");
  ASSERT_EQ(w.State(), "ShowNewRocketState");
  ASSERT_TRUE(w.Click(OkButton(w)));
  w.Step();
  ASSERT_EQ(w.State(), kStep03);
  w.Drag("cell:1", "pad:0");
  w.Step();
  ASSERT_EQ(w.State(), "GamePlayState");
}

// From play after the first part: buys four rockets and merges them up to a level-2 rocket.
void MergeUpToLevelTwo(TutorialWorld& w) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.Click(w.hud().btnBuyRocket.get()));
  ASSERT_EQ(w.Board()[0], 0);
  w.Drag("cell:0", "cell:2");
  w.Drag("cell:3", "cell:4");
  ASSERT_EQ(w.Board()[2], 1);
  ASSERT_EQ(w.Board()[4], 1);
  w.Drag("cell:2", "cell:4");
  w.Step();
  ASSERT_EQ(w.gc().Level(), 2);
  ASSERT_EQ(w.State(), "ShowNewRocketState");
}

TEST(TutorialTest, AFirstLaunchLetsOnlyTheBuyButtonWorkAndABuyLeadsToTheMergeStep) {
  TutorialWorld w;
  ASSERT_EQ(w.State(), kStep01);
  EXPECT_EQ(w.gc().TutorialStep, 0);
  EXPECT_TRUE(w.gc().TutorialIsActive());
  EXPECT_TRUE(OverlayShown(w));
  EXPECT_FALSE(w.overlay().LaserTutor()->activeSelf());
  EXPECT_EQ(w.overlay().Pointing(), Tutorial::FingerMode::Push);
  EXPECT_TRUE(FingerOver(w, w.hud().btnBuyRocket.get())) << "the finger presses the buy button";
  EXPECT_FALSE(AdManager::Instance()->BannerIsShown());
  GameController& gc = w.gc();
  EXPECT_FALSE(gc.allowCameraDrag || gc.allowRocketDrag || gc.allowMove || gc.allowLaunch);

  // Every other control does nothing: the shop button is locked, the rest ask for screens that
  // only open from play; the lone rocket does not move and the castle takes no laser.
  const std::vector<int> board = w.Board();
  EXPECT_FALSE(w.Click(w.hud().btnShop.get()));
  for (eng::Button* b : {w.hud().btnSettings.get(), w.hud().btnCrystalsShop.get(),
                         w.hud().btnUpgrade.get(), w.hud().btnBoosterPanel.get()}) {
    SCOPED_TRACE(b->gameObject()->name);
    w.Click(b);
    w.Step();
    EXPECT_EQ(w.State(), kStep01);
    EXPECT_FALSE(w.Pending());
  }
  w.Drag("cell:0", "cell:3");
  EXPECT_EQ(w.Board(), board);
  w.TapScene("castle");
  EXPECT_EQ(w.bus->Count(GameEvent::LASER_SHOT), 0);
  EXPECT_EQ(w.State(), kStep01);

  // The buy: a second rocket, and the merge step drags from the first rocket to the second.
  ASSERT_TRUE(w.Click(w.hud().btnBuyRocket.get()));
  w.Step();
  EXPECT_EQ(w.State(), kStep02);
  EXPECT_EQ(gc.TutorialStep, 1);
  EXPECT_EQ(w.Board()[0], 0);
  EXPECT_EQ(w.Board()[1], 0);
  EXPECT_EQ(w.overlay().Pointing(), Tutorial::FingerMode::Drag);
  EXPECT_EQ(w.overlay().PointingFrom(), "cell:0");
  EXPECT_EQ(w.overlay().PointingAt(), "cell:1");
  EXPECT_EQ(w.overlay().Platform1(), gc.cells[0]->cell->gameObject());
  EXPECT_EQ(w.overlay().Platform2(), gc.cells[1]->cell->gameObject());
  EXPECT_FALSE(w.hud().btnBuyRocket->interactable);
  EXPECT_FALSE(w.hud().btnShop->interactable);
  EXPECT_TRUE(gc.allowRocketDrag);
  EXPECT_FALSE(gc.allowMove || gc.allowLaunch || gc.allowCameraDrag);
  EXPECT_FALSE(AdManager::Instance()->BannerIsShown());
}

TEST(TutorialTest, TheFingerLoopsItsPushAndDragFromTheStart) {
  TutorialWorld w;
  ASSERT_EQ(w.State(), kStep01);
  // Push: down to (-30, 0, 30) in 0.5 s, up to (0, 0, 30) in 1 s, again and again. The world was
  // handed over some frames into the step, so sample one whole loop from a loop's end.
  // Angles compared as turns, so 330 and -30 are the same.
  auto same = [](float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d) < 0.5f;
  };
  auto turned = [&](glm::vec3 euler) {
    const glm::vec3 now = w.overlay().Finger()->transform().localEulerAngles();
    return same(now.x, euler.x) && same(now.y, euler.y) && same(now.z, euler.z);
  };
  const glm::vec3 down{-30, 0, 30}, up{0, 0, 30};
  int sawDown = 0, sawUp = 0;
  for (int i = 0; i < 4 * 90; ++i) {
    w.Step();
    sawDown += turned(down);
    sawUp += turned(up);
  }
  EXPECT_GE(sawDown, 4) << "reaches the pressed pose every loop";
  EXPECT_GE(sawUp, 4) << "comes back up every loop";

  // Drag: starts at the first rocket, waits 0.5 s, glides 1.2 s, holds 0.5 s, starts over.
  ASSERT_TRUE(w.Click(w.hud().btnBuyRocket.get()));
  ASSERT_EQ(w.State(), kStep02);  // entered on the click's release frame
  const glm::vec2 from = CellOnCanvas(w, 0), to = CellOnCanvas(w, 1);
  ASSERT_GT(glm::length(to - from), 50.0f);
  struct Sample {
    float at;  // seconds after the first loop began
    glm::vec2 where;
  };
  const float loop = 0.5f + 1.2f + 0.5f;
  const Sample samples[] = {
      {0.25f, from}, {1.9f, to}, {2.1f, to}, {loop + 0.25f, from}, {2 * loop + 1.9f, to}};
  float now = w.kFrame;  // the release frame already ran the first tick
  for (const Sample& s : samples) {
    w.StepSeconds(s.at - now);
    now = s.at;
    SCOPED_TRACE(s.at);
    EXPECT_NEAR(FingerAt(w).x, s.where.x, kNear);
    EXPECT_NEAR(FingerAt(w).y, s.where.y, kNear);
  }
  // Half-way through the glide the finger is between the two cells.
  w.StepSeconds(3 * loop + 0.5f + 0.6f - now);
  const glm::vec2 mid = FingerAt(w);
  EXPECT_GT(glm::length(mid - from), 10.0f);
  EXPECT_GT(glm::length(mid - to), 10.0f);
}

TEST(TutorialTest, TheMergeStepSendsEveryDropHomeButTheOneOntoTheOtherRocket) {
  TutorialWorld w;
  ASSERT_TRUE(w.Click(w.hud().btnBuyRocket.get()));
  w.Step();
  ASSERT_EQ(w.State(), kStep02);
  const std::vector<int> board = w.Board();

  struct Drop {
    const char* from;
    const char* to;
  };
  const Drop refused[] = {
      {"cell:0", "cell:4"}, {"cell:1", "cell:7"}, {"cell:0", "pad:0"}, {"cell:1", "pad:3"}};
  for (const Drop& d : refused) {
    SCOPED_TRACE(std::string(d.from) + " -> " + d.to);
    w.Drag(d.from, d.to);
    EXPECT_EQ(w.Board(), board) << "snapped back";
    for (Launcher* pad : w.gc().launchers) EXPECT_TRUE(pad->IsEmpty());
    EXPECT_EQ(w.State(), kStep02);
  }

  w.Drag("cell:0", "cell:1");
  EXPECT_EQ(w.Board()[0], -1);
  EXPECT_EQ(w.Board()[1], 1);
  EXPECT_EQ(w.gc().Level(), 1);
  EXPECT_EQ(w.State(), "ShowNewRocketState");
  EXPECT_EQ(w.gc().TutorialStep, 2);
  EXPECT_FALSE(OverlayShown(w));
  EXPECT_FALSE(w.hud().HeaderPanel->activeSelf());
  EXPECT_FALSE(w.hud().FooterPanel->activeSelf());
  EXPECT_FALSE(w.hud().buildingHP->activeSelf());
}

// The finger shows the way, then steps aside while the player carries a rocket, in the merge
// step and in the launch-pad step, so it never hides the rocket or where it goes.
TEST(TutorialTest, TheFingerIsNotDrawnWhileTheRocketIsCarried) {
  TutorialWorld w;
  ASSERT_TRUE(w.Click(w.hud().btnBuyRocket.get()));
  w.Step();
  ASSERT_EQ(w.State(), kStep02);
  auto drawn = [&] { return eng::CanvasGroup::EffectiveAlpha(w.overlay().Finger()); };
  auto& input = w.engine().Sys<eng::Input>();
  for (const char* step : {"merge", "launch pad"}) {
    SCOPED_TRACE(step);
    const int from = w.Board()[0] >= 0 ? 0 : 1;
    EXPECT_EQ(drawn(), 1.0f);
    const glm::vec2 at = w.Aim("cell:" + std::to_string(from), app::Aim::Press);
    input.PushPointerDown(0, at);
    w.Step();
    input.PushPointerMove(0, at - glm::vec2(0.0f, 30.0f));
    w.Step();
    ASSERT_TRUE(w.gc().cells[from]->cell->dragging());
    EXPECT_EQ(drawn(), 0.0f);
    input.PushPointerUp(0, at - glm::vec2(0.0f, 30.0f));
    w.Step();
    EXPECT_EQ(drawn(), 1.0f) << "back once the rocket is let go";
    if (w.State() == kStep02) {
      w.Drag("cell:0", "cell:1");
      ASSERT_TRUE(w.Click(OkButton(w)));
      w.Step();
      ASSERT_EQ(w.State(), kStep03);
    }
  }
}

TEST(TutorialTest, TheLaunchPadStepPointsFromTheMergedRocketToTheFirstPadAndEndsOnAnyPad) {
  TutorialWorld w;
  ASSERT_TRUE(w.Click(w.hud().btnBuyRocket.get()));
  w.Step();
  w.Drag("cell:0", "cell:1");
  ASSERT_EQ(w.State(), "ShowNewRocketState");
  ASSERT_TRUE(w.Click(OkButton(w)));
  w.Step();

  ASSERT_EQ(w.State(), kStep03);
  GameController& gc = w.gc();
  EXPECT_TRUE(OverlayShown(w));
  EXPECT_EQ(w.overlay().Pointing(), Tutorial::FingerMode::Drag);
  EXPECT_EQ(w.overlay().PointingFrom(), "cell:1");
  EXPECT_EQ(w.overlay().PointingAt(), "pad:0");
  EXPECT_EQ(w.overlay().GetUsedPlatform(), gc.cells[1]->cell->gameObject());
  EXPECT_TRUE(gc.allowRocketDrag && gc.allowLaunch);
  EXPECT_FALSE(gc.allowMove || gc.allowCameraDrag);
  EXPECT_FALSE(w.hud().btnBuyRocket->interactable);
  EXPECT_FALSE(w.hud().btnShop->interactable);
  EXPECT_TRUE(w.hud().HeaderPanel->activeSelf());
  EXPECT_TRUE(w.hud().FooterPanel->activeSelf());
  // The loop's first place is the merged rocket; a loop later it holds over the first pad.
  const glm::vec2 cell = CellOnCanvas(w, 1);
  const glm::vec2 pad = CanvasOf(w, gc.launchers[0]->transform());
  w.StepSeconds(0.25f);
  EXPECT_NEAR(FingerAt(w).x, cell.x, kNear);
  EXPECT_NEAR(FingerAt(w).y, cell.y, kNear);
  w.StepSeconds(1.75f);
  EXPECT_NEAR(FingerAt(w).x, pad.x, kNear);
  EXPECT_NEAR(FingerAt(w).y, pad.y, kNear);

  // Moving to another cell is still locked; any pad ends the first part.
  w.Drag("cell:1", "cell:5");
  EXPECT_EQ(w.Board()[1], 1);
  EXPECT_EQ(w.State(), kStep03);
  w.Drag("cell:1", "pad:2");
  w.Step();
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_FALSE(gc.launchers[2]->IsEmpty());
  EXPECT_EQ(gc.TutorialStep, 3);
  EXPECT_FALSE(OverlayShown(w));
  EXPECT_EQ(w.overlay().Pointing(), Tutorial::FingerMode::None);
  EXPECT_TRUE(w.hud().btnBuyRocket->interactable);
  EXPECT_TRUE(w.hud().btnShop->interactable);
  EXPECT_TRUE(gc.allowMove && gc.allowCameraDrag);
}

TEST(TutorialTest, LevelTwoLeadsThroughTheBoostersShopAndTheLaserShotToTheEnd) {
  TutorialWorld w;
  PlayFirstPart(w);
  if (HasFatalFailure()) return;
  MergeUpToLevelTwo(w);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Laser(w), 0);
  ASSERT_TRUE(w.Click(OkButton(w)));
  w.Step();

  // Open the boosters shop: the finger presses the upgrade button.
  ASSERT_EQ(w.State(), kToShop);
  GameController& gc = w.gc();
  EXPECT_EQ(gc.TutorialStep, 3);
  EXPECT_TRUE(OverlayShown(w));
  EXPECT_TRUE(FingerOver(w, w.hud().btnUpgrade.get()));
  EXPECT_FALSE(w.hud().btnBuyRocket->interactable);
  EXPECT_FALSE(w.hud().btnShop->interactable);
  EXPECT_FALSE(w.Click(w.hud().btnShop.get()));
  ASSERT_TRUE(w.Click(w.hud().btnUpgrade.get()));
  w.Step();

  // Buy a laser level: the shop is open, the finger hangs in it over the laser row.
  ASSERT_EQ(w.State(), kUpgradeLaser);
  BoostersShopWindow* shop = Shop(w);
  ASSERT_TRUE(shop->IsShown());
  EXPECT_EQ(w.overlay().Finger()->transform().parent(), shop->getLaserTutorialParent());
  EXPECT_FLOAT_EQ(w.overlay().Finger()->transform().localScale().x, 0.7f);
  const glm::vec2 anchor =
      shop->getLaserTutorialPos()->GetComponent<eng::RectTransform>()->ScreenPosition();
  EXPECT_NEAR(
      glm::length(w.overlay().Finger()->GetComponent<eng::RectTransform>()->ScreenPosition() -
                  anchor),
      0.0f, kNear);
  EXPECT_EQ(w.overlay().PointingAt().rfind("BoostersShopWindow/row:", 0), 0u);
  EXPECT_TRUE(w.hud().HeaderPanel->activeSelf());
  EXPECT_FALSE(w.hud().FooterPanel->activeSelf());

  // Only the laser sells; closing is the tutorial's business.
  const float coins = gc.Coins();
  for (BoostersType other : {BoostersType::Rocket, BoostersType::Earning}) {
    SCOPED_TRACE(BoostersTypeName(other));
    w.Click(ShopRowButton(w, other));
    EXPECT_EQ(gc.GetBoosterManager()->getBosterLevel(other), 0);
  }
  EXPECT_FLOAT_EQ(gc.Coins(), coins);
  w.Click(CloseButton(w));
  w.Step();
  EXPECT_EQ(w.State(), kUpgradeLaser);
  EXPECT_TRUE(shop->IsShown());
  ASSERT_TRUE(w.Click(ShopRowButton(w, BoostersType::Laser)));
  w.Step();

  // Tap the castle: every button locked, the hint over the castle, the finger on it.
  ASSERT_EQ(w.State(), kLaserShot);
  EXPECT_EQ(Laser(w), 1);
  EXPECT_EQ(gc.TutorialStep, 5);
  EXPECT_FALSE(shop->IsShown());
  EXPECT_TRUE(OverlayShown(w));
  EXPECT_TRUE(w.overlay().LaserTutor()->activeSelf());
  EXPECT_EQ(w.overlay().Finger()->transform().parent(), &w.overlay().gameObject()->transform());
  const eng::Rect hint = w.overlay().LaserTutor()->GetComponent<eng::RectTransform>()->ScreenRect();
  const glm::vec2 castle = w.Aim("castle", app::Aim::Press);
  EXPECT_TRUE(castle.x >= hint.x && castle.x <= hint.x + hint.width && castle.y >= hint.y &&
              castle.y <= hint.y + hint.height)
      << "the hint stands over the castle at " << castle.x << ", " << castle.y;
  // Its caption covers neither the heads-up display's bar and columns nor the pads.
  eng::Transform* strip = w.overlay().LaserTutor()->transform().Find("strip");
  ASSERT_NE(strip, nullptr);
  const eng::Rect caption = strip->gameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
  auto apart = [](const eng::Rect& a, const eng::Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
           b.y + b.height <= a.y;
  };
  for (const char* name :
       {"buildingHP", "btnBoosterPanel", "btnDamageBoost", "btnLaunchTimeBoost"}) {
    eng::GameObject* part = w.engine().FindAnyByName(name);
    ASSERT_NE(part, nullptr) << name;
    EXPECT_TRUE(apart(caption, part->GetComponent<eng::RectTransform>()->ScreenRect())) << name;
  }
  for (int i = 0; i < gc.launchersUnlocked; ++i)
    EXPECT_GT(caption.y, w.Aim("pad:" + std::to_string(i), app::Aim::Press).y) << "pad " << i;
  for (eng::Button* b :
       {w.hud().btnBuyRocket.get(), w.hud().btnShop.get(), w.hud().btnUpgrade.get()})
    EXPECT_FALSE(b->interactable) << b->gameObject()->name;
  w.TapScene("castle");
  w.Step();

  EXPECT_EQ(w.bus->Count(GameEvent::LASER_SHOT), 1);
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_EQ(gc.TutorialStep, 6);
  EXPECT_FALSE(gc.TutorialIsActive());
  EXPECT_FALSE(OverlayShown(w));
  EXPECT_FALSE(w.overlay().LaserTutor()->activeSelf());
  for (eng::Button* b :
       {w.hud().btnBuyRocket.get(), w.hud().btnShop.get(), w.hud().btnUpgrade.get()})
    EXPECT_TRUE(b->interactable) << b->gameObject()->name;
}

TEST(TutorialTest, LevelTwoWithTheLaserAlreadyBoughtSkipsTheBoostersPart) {
  TutorialWorld w;
  PlayFirstPart(w);
  if (HasFatalFailure()) return;
  SetLaser(w, 1);
  MergeUpToLevelTwo(w);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(w.Click(OkButton(w)));
  w.Step();
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_EQ(w.gc().TutorialStep, 3);
  EXPECT_FALSE(OverlayShown(w));
}

TEST(TutorialTest, ARestartResumesTheBoostersPartFromTheSavedStepAndNothingElse) {
  struct Case {
    int saved;
    const char* resumes;
  };
  const Case cases[] = {{0, "GamePlayState"}, {1, "GamePlayState"}, {2, "GamePlayState"},
                        {3, kToShop},         {4, kUpgradeLaser},   {5, kLaserShot},
                        {6, "GamePlayState"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    TutorialWorld w;
    w.gc().GoToGame();  // out of the first step; its exit moves the step on
    w.Step();
    w.gc().TutorialStep = c.saved;
    w.Restart();
    w.Step();
    // Play is reached through the offline-earnings state, which has nothing to pay.
    if (w.State() == "ShowOfflineEarningsState") w.Step(2);
    EXPECT_EQ(w.State(), c.resumes);
    EXPECT_EQ(OverlayShown(w), w.gc().TutorialIsActive());
    if (c.saved == 4) {
      EXPECT_TRUE(Shop(w)->IsShown());
      EXPECT_EQ(w.overlay().Finger()->transform().parent(), Shop(w)->getLaserTutorialParent());
    }
  }
}

TEST(TutorialTest, RestartingDuringTheLaserShotResumesItAndFinishingItEndsTheTutorial) {
  TutorialWorld w;
  PlayFirstPart(w);
  if (HasFatalFailure()) return;
  MergeUpToLevelTwo(w);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(w.Click(OkButton(w)));
  w.Step();
  ASSERT_TRUE(w.Click(w.hud().btnUpgrade.get()));
  w.Step();
  ASSERT_TRUE(w.Click(ShopRowButton(w, BoostersType::Laser)));
  w.Step();
  ASSERT_EQ(w.State(), kLaserShot);
  ASSERT_EQ(w.gc().TutorialStep, 5);

  w.Restart();
  ASSERT_EQ(w.State(), kLaserShot);
  EXPECT_EQ(Laser(w), 1);
  EXPECT_TRUE(w.overlay().LaserTutor()->activeSelf());
  w.TapScene("castle");
  w.Step();
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_EQ(w.gc().TutorialStep, 6);

  w.Restart();
  w.Step(3);
  EXPECT_EQ(w.State(), "GamePlayState") << "a finished tutorial stays finished";
}

TEST(TutorialTest, ALaserBoughtThroughTheShopOnOnesOwnStillLeadsToTheLaserShot) {
  TutorialWorld w;
  PlayFirstPart(w);
  if (HasFatalFailure()) return;
  ASSERT_EQ(w.gc().TutorialStep, 3);
  w.gc().SetCoins(1e6f);
  ASSERT_TRUE(w.Click(w.hud().btnUpgrade.get()));
  w.Step();
  ASSERT_EQ(w.State(), "BoostersShopState");
  ASSERT_TRUE(w.Click(ShopRowButton(w, BoostersType::Laser)));
  ASSERT_TRUE(w.Click(CloseButton(w)));
  w.Step();
  EXPECT_EQ(w.State(), kLaserShot);
  EXPECT_EQ(w.gc().TutorialStep, 4);
  w.TapScene("castle");
  w.Step();
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_EQ(w.gc().TutorialStep, 6);
}

// A player whose tutorial is finished but who is at level 0 (a game saved before the first
// merge) is led into the launch-pad step by the first merge; the count stays at its last step.
TEST(TutorialTest, TheStepCountNeverRunsPastTheLastStep) {
  TutorialWorld w;
  w.gc().GoToGame();
  w.Step();
  w.gc().TutorialStep = w.gc().TutorialMaxStep;
  w.overlay().ShowBuyButton(true);
  ASSERT_TRUE(w.Click(w.hud().btnBuyRocket.get()));
  w.Drag("cell:0", "cell:1");
  ASSERT_EQ(w.State(), "ShowNewRocketState");
  ASSERT_TRUE(w.Click(OkButton(w)));
  w.Step();
  ASSERT_EQ(w.State(), kStep03);
  w.Drag("cell:1", "pad:0");
  w.Step();
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_EQ(w.gc().TutorialStep, w.gc().TutorialMaxStep);
}

}  // namespace
}  // namespace game::test
