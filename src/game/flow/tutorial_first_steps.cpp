// The first part of the tutorial: buy a rocket, merge the two, put the merged one on a pad.
#include <string>

#include "engine/log.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/flow_log_ids.h"
#include "game/flow/game_play_state.h"
#include "game/flow/tutorial_states.h"
#include "game/flow/window_states.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

// "cell:N" for the board slot that holds this cell object, the name tools aim with.
std::string CellName(GameController* gc, eng::GameObject* cellObject) {
  // Empty slots are skipped but still counted, so the number is the slot's index: an object in
  // slot 3 gives "cell:3" even if slot 1 is empty. An object found in no slot gives its own name,
  // and null gives an empty string.
  if (gc && cellObject)
    for (std::size_t i = 0; i < gc->cells.size(); ++i)
      if (gc->cells[i] && gc->cells[i]->cell && gc->cells[i]->cell->gameObject() == cellObject)
        return "cell:" + std::to_string(i);
  return cellObject ? cellObject->name : std::string();
}

}  // namespace

// ---- TutorialStep01State: buy a rocket ----

void TutorialStep01State::Enter() {
  eng::State::Enter();
  BeginVisit();
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(this, &TutorialStep01State::Next));
  UIController* ui = uic();
  if (ui) {
    ui->ShowTutorial();
    ui->ShowGameUI();
  }
  Tutorial* t = Overlay();
  if (t) {
    PutFingerOn(t->BtnBuyPos());
    t->ShowShopButton(false);
  }
  // This class has no line of its own that sets this back; entering GamePlayState opens the camera
  // drag again.
  if (GameController* c = gc()) c->allowCameraDrag = false;
  HideBanner();
  StartPush("btnBuyRocket");
  if (ui) ui->ShowFooter();
}

void TutorialStep01State::Exit() {
  // Progress moves only when the step was not cut short, so an interrupted step is taken up at the
  // same point.
  if (!LeaveEarly()) AdvanceTutorialStep();
  // Built from the same object and method as in Enter, so that it names the listener registered
  // there.
  EventManager::StopListening(GameEvent::BUY_ROCKET, Listener(this, &TutorialStep01State::Next));
  StopAnimation();
  ShowBanner(true);
  eng::State::Exit();
}

void TutorialStep01State::Next(const EventArgs* /*parameters*/) {
  // Marked before the change is asked for, since both the request and Exit look at how the step
  // was left.
  MarkDone();
  if (GameController* c = gc()) c->ChangeState<TutorialStep02State>();
}

// ---- TutorialStep02State: merge the two rockets ----

bool TutorialStep02State::LeadsTo(const eng::State& next) const {
  // FlowRequests::Record asks this. Without it the finished merge step would join the waiting line
  // when the new-rocket window takes over, and be played again.
  return dynamic_cast<const ShowNewRocketState*>(&next) != nullptr;
}

void TutorialStep02State::Enter() {
  eng::State::Enter();
  BeginVisit();
  UIController* ui = uic();
  if (ui) ui->ShowTutorial();
  Tutorial* t = Overlay();
  if (t) {
    t->ShowShopButton(false);
    t->ShowBuyButton(false);
    // Comes before Platform1 and Platform2 are read below, which supply the two ends of the drag.
    t->SetPlatforms();
  }
  GameController* c = gc();
  if (c) c->allowRocketDrag = true;
  if (ui) ui->ShowFooter();
  // Either end may be null, when there is no overlay or too few rockets. Its position then keeps
  // its former value and its name is empty, but the step still starts.
  eng::GameObject* from = t ? t->Platform1() : nullptr;
  eng::GameObject* to = t ? t->Platform2() : nullptr;
  if (from) pos1 = CanvasPosition(from->transform().position());
  if (to) pos2 = CanvasPosition(to->transform().position());
  HideBanner();
  if (!from || !to)
    eng::Log::Warning(TutorialLog::MergeStepShortOfRockets,
                      "TUTORIAL: the merge step found fewer than two rockets on the board");
  StartDrag(CellName(c, from), CellName(c, to));
}

void TutorialStep02State::Exit() {
  // Kept in a variable because two decisions below depend on it: the progress and the hiding of
  // the interface.
  const bool early = LeaveEarly();
  if (!early) AdvanceTutorialStep();
  StopAnimation();
  if (UIController* ui = uic(); ui && !early) {
    ui->HideTutorial();
    ui->HideAll();
  }
  ShowBanner(true);
  eng::State::Exit();
}

// ---- TutorialStep03State: put the rocket on a launch pad ----

void TutorialStep03State::Enter() {
  eng::State::Enter();
  BeginVisit();
  EventManager::StartListening(GameEvent::ROCKET_PLACED_TO_LAUNCHER,
                               Listener(this, &TutorialStep03State::Next));
  GameController* c = gc();
  if (c) {
    c->allowRocketDrag = true;
    c->allowLaunch = true;
  }
  UIController* ui = uic();
  if (ui) {
    ui->ShowHeader();
    ui->ShowFooter();
    ui->ShowTutorial();
  }
  Tutorial* t = Overlay();
  eng::GameObject* used = t ? t->GetUsedPlatform() : nullptr;
  if (used) pos1 = CanvasPosition(used->transform().position());
  // Only the first pad is used, which is why the target name below is the fixed "pad:0". With no
  // pad the name is empty and pos2 stays as it was.
  Launcher* pad = c && !c->launchers.empty() ? c->launchers[0] : nullptr;
  if (pad) pos2 = CanvasPosition(pad->transform()->position());
  HideBanner();
  StartDrag(CellName(c, used), pad ? "pad:0" : "");
}

void TutorialStep03State::Exit() {
  if (!LeaveEarly()) AdvanceTutorialStep();
  EventManager::StopListening(GameEvent::ROCKET_PLACED_TO_LAUNCHER,
                              Listener(this, &TutorialStep03State::Next));
  StopAnimation();
  // The overlay pointer is fetched once and used on both sides of HideTutorial. The buy and shop
  // buttons come back whether the step was finished or cut short.
  Tutorial* t = Overlay();
  if (t) t->ShowBuyButton(true);
  if (UIController* ui = uic()) ui->HideTutorial();
  if (t) t->ShowShopButton(true);
  ShowBanner(true);
  eng::State::Exit();
}

void TutorialStep03State::Next(const EventArgs* /*parameters*/) {
  MarkDone();
  // This is a play request, so if an announcement waits in the line, that comes up first and play
  // follows later.
  if (GameController* c = gc()) c->ChangeState<GamePlayState>();
}

}  // namespace game
