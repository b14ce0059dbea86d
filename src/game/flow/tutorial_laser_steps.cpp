// The second part of the tutorial, reached at level 2 without a laser: open the boosters shop,
// buy a laser level, fire the laser by tapping the castle.
#include <string>

#include "engine/ui_rect.h"
#include "game/battlefield/laser_strike.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/game_play_state.h"
#include "game/flow/tutorial_states.h"
#include "game/ui/booster_item.h"
#include "game/ui/boosters_shop_window.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

// The boosters shop among the collected windows, looked up quietly: the upgrade-laser step asks
// every frame, and a missing window is only a frame to wait.
BoostersShopWindow* QuietBoostersShop(UIController* ui) {
  if (!ui) return nullptr;
  // A null entry casts to null and is passed over like a window of another type.
  for (const eng::Ref<UIBaseWindow>& w : ui->Windows())
    if (auto* shop = dynamic_cast<BoostersShopWindow*>(w.get())) return shop;
  return nullptr;
}

// "BoostersShopWindow/row:N/btnBuy" for the first laser row, the path tools click.
std::string LaserRowName(const BoostersShopWindow& shop) {
  // The number is the position in tmpContainer, with empty entries counted. Example: when rows 0
  // and 1 are other boosters and row 2 is the first laser, the name ends in "/row:2/btnBuy".
  for (std::size_t i = 0; i < shop.tmpContainer.size(); ++i) {
    const eng::GameObject* row = shop.tmpContainer[i].get();
    const BoosterItem* item = row ? row->GetComponent<BoosterItem>() : nullptr;
    if (item && item->BoosterType() == BoostersType::Laser)
      return std::string(BoostersShopWindow::kName) + "/row:" + std::to_string(i) + "/btnBuy";
  }
  // Without a laser row the window itself is named, the same target that the upgrade step starts
  // with.
  return BoostersShopWindow::kName;
}

}  // namespace

// ---- TutorialTapToUpgradeShopState: open the boosters shop ----

void TutorialTapToUpgradeShopState::Enter() {
  eng::State::Enter();
  BeginVisit();
  EventManager::StartListening(GameEvent::SHOW_BOOST_SHOP,
                               Listener(this, &TutorialTapToUpgradeShopState::Next));
  if (UIController* ui = uic()) {
    ui->ShowTutorial();
    ui->ShowGameUI();
  }
  if (Tutorial* t = Overlay()) {
    PutFingerOn(t->BtnUpgradePos());
    t->ShowShopButton(false);
    t->ShowBuyButton(false);
  }
  if (GameController* c = gc()) c->allowCameraDrag = false;
  HideBanner();
  StartPush("btnUpgrade");
}

void TutorialTapToUpgradeShopState::Exit() {
  // The result is not used, because this exit does not advance the tutorial in either case.
  // Progress first moves when TutorialUpgradeLaser is finished, so opening the shop alone does not
  // count.
  LeaveEarly();
  EventManager::StopListening(GameEvent::SHOW_BOOST_SHOP,
                              Listener(this, &TutorialTapToUpgradeShopState::Next));
  StopAnimation();
  ShowBanner(true);
  eng::State::Exit();
}

void TutorialTapToUpgradeShopState::Next(const EventArgs* /*parameters*/) {
  MarkDone();
  if (GameController* c = gc()) c->ChangeState<TutorialUpgradeLaser>();
}

// ---- TutorialUpgradeLaser: buy a laser level ----

void TutorialUpgradeLaser::Enter() {
  eng::State::Enter();
  BeginVisit();
  EventManager::StartListening(GameEvent::LASER_DAMAGE_BOOST_INCREASE,
                               Listener(this, &TutorialUpgradeLaser::Next));
  UIController* ui = uic();
  if (ui) {
    ui->ShowWindow<BoostersShopWindow>();
    ui->ShowTutorial();
    ui->ShowHeaderOnly();
  }
  if (GameController* c = gc()) c->allowCameraDrag = false;
  HideBanner();
  // The laser row may not be built yet, so the push starts on the window as a whole; Execute
  // narrows the target to the row's buy button once it can be found.
  StartPush(BoostersShopWindow::kName);
}

// Runs each frame because the finger has to be attached to a shop row that may appear only after
// Enter, and has to stay on it afterwards.
void TutorialUpgradeLaser::Execute() {
  BoostersShopWindow* shop = QuietBoostersShop(uic());
  eng::GameObject* anchor = shop ? shop->getLaserTutorialPos() : nullptr;
  eng::Transform* parent = shop ? shop->getLaserTutorialParent() : nullptr;
  Tutorial* t = Overlay();
  eng::GameObject* finger = t ? t->Finger() : nullptr;
  eng::RectTransform* rect = finger ? finger->GetComponent<eng::RectTransform>() : nullptr;
  const eng::RectTransform* at = anchor ? anchor->GetComponent<eng::RectTransform>() : nullptr;
  // A non-null parent implies the shop, and a non-null rect implies the overlay and its finger, so
  // the lines below use them without further tests.
  if (!parent || !rect || !at) return;  // not built yet: try again next frame
  // The finger leaves the overlay and becomes a child of the shop's own object; the castle step
  // has to bring it back.
  if (finger->transform().parent() != parent) finger->transform().SetParent(parent, false);
  // Position and scale are set again on each pass, so the finger follows the row if the row moves.
  rect->SetScreenPosition(at->ScreenPosition());
  finger->transform().SetLocalScale(glm::vec3(kShopFingerScale));
  // Keeps the mode and changes only the target name; in another finger mode the name is left
  // alone.
  if (t->Pointing() == Tutorial::FingerMode::Push)
    t->SetPointing(t->Pointing(), LaserRowName(*shop));
}

void TutorialUpgradeLaser::Exit() {
  // A finished purchase advances the progress once; an interrupted visit leaves it for the step to
  // be taken up again.
  if (!LeaveEarly()) AdvanceTutorialStep();
  EventManager::StopListening(GameEvent::LASER_DAMAGE_BOOST_INCREASE,
                              Listener(this, &TutorialUpgradeLaser::Next));
  StopAnimation();
  ShowBanner(true);
  eng::State::Exit();
}

void TutorialUpgradeLaser::Next(const EventArgs* /*parameters*/) {
  MarkDone();
  // The shop is closed before the next step is asked for, since that step points at the castle.
  if (UIController* ui = uic()) ui->CloseWindow<BoostersShopWindow>();
  if (GameController* c = gc()) c->ChangeState<TutorialTapToLaserShotState>();
}

// ---- TutorialTapToLaserShotState: tap the castle to fire the laser ----

void TutorialTapToLaserShotState::Enter() {
  eng::State::Enter();
  // True when an interrupted visit is being taken up again; the advance at the end of Enter
  // depends on it.
  const bool resumed = BeginVisit();
  EventManager::StartListening(GameEvent::LASER_SHOT,
                               Listener(this, &TutorialTapToLaserShotState::Next));
  if (UIController* ui = uic()) {
    ui->ShowTutorial();
    ui->ShowGameUI();
  }
  Tutorial* t = Overlay();
  if (t) {
    t->ShowBuyButton(false);
    t->ShowShopButton(false);
    t->ShowUpgradeButton(false);
    if (eng::GameObject* hint = t->LaserTutor()) hint->SetActive(true);
    // The laser purchase step may have left the finger under a shop object, so it returns to the
    // overlay before it is placed on the hint.
    if (eng::GameObject* finger = t->Finger())
      finger->transform().SetParent(&t->gameObject()->transform(), false);
    PutFingerOn(t->LaserTutor());
  }
  GameController* c = gc();
  if (c) c->allowCameraDrag = false;
  HideBanner();
  StartPush("castle");
  // This step advances on entry, not on exit. A first visit advances once; if an announcement
  // interrupts it and the step resumes, the second Enter adds nothing, so the step is not counted
  // twice.
  if (!resumed) AdvanceTutorialStep();
}

void TutorialTapToLaserShotState::Execute() {
  GameController* c = gc();
  // The tap is polled here each frame, but the call's outcome is not looked at; the LASER_SHOT
  // event is what ends the step.
  if (c && c->laserStrike) c->laserStrike->CheckBuildingTap();
}

void TutorialTapToLaserShotState::Exit() {
  GameController* c = gc();
  // An early exit returns before the progress is set to its maximum, so the tutorial still counts
  // as unfinished and this step can resume.
  if (LeaveEarly()) {
    EventManager::StopListening(GameEvent::LASER_SHOT,
                                Listener(this, &TutorialTapToLaserShotState::Next));
    StopAnimation();
    ShowBanner(true);
    eng::State::Exit();
    return;
  }
  // Set outright rather than advanced, so the tutorial ends at its maximum whatever number the
  // earlier steps had reached.
  if (c) c->TutorialStep = c->TutorialMaxStep;
  ShowBanner(false);
  EventManager::StopListening(GameEvent::LASER_SHOT,
                              Listener(this, &TutorialTapToLaserShotState::Next));
  StopAnimation();
  // From here on the exit undoes what Enter changed on the overlay: the hint is switched off and
  // the three hidden buttons return.
  Tutorial* t = Overlay();
  if (t) {
    if (eng::GameObject* hint = t->LaserTutor()) hint->SetActive(false);
  }
  if (UIController* ui = uic()) ui->HideTutorial();
  if (t) {
    t->ShowBuyButton(true);
    t->ShowShopButton(true);
    t->ShowUpgradeButton(true);
  }
  ShowBanner(true);
  eng::State::Exit();
}

void TutorialTapToLaserShotState::Next(const EventArgs* /*parameters*/) {
  MarkDone();
  // As a play request this gives way to a waiting announcement, if there is one.
  if (GameController* c = gc()) c->ChangeState<GamePlayState>();
}

}  // namespace game
