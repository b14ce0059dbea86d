/*
 * Drives the guiding finger of the tutorial overlay and keeps account of how a step was left.
 * Finger work goes through Overlay(), which in turn asks uic(), so when either is absent it does
 * nothing. pos1 and pos2 must be set before StartDrag, which reads them once while building its
 * loop. Two flags link one visit to the next: BeginVisit clears both, MarkDone sets one, and
 * LeaveEarly reads that one and sets the other.
 */
#include "game/flow/tutorial_state.h"

#include "engine/log.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "game/battlefield/world_to_screen.h"
#include "game/core/game_controller.h"
#include "game/flow/flow_log_ids.h"
#include "game/services/ad_manager.h"
#include "game/ui/boosters_shop_window.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

eng::RectTransform* RectOf(eng::GameObject* object) {
  return object ? object->GetComponent<eng::RectTransform>() : nullptr;
}

// The canvas the finger's positions are measured in: the outermost one above it.
const eng::Canvas* CanvasOf(eng::GameObject* object) {
  const eng::Canvas* root = nullptr;
  // The walk goes on past the first canvas found: a later hit, nearer the root, overwrites it, so
  // a nested canvas loses to the outermost.
  for (eng::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (const eng::Canvas* c = t->gameObject()->GetComponent<eng::Canvas>()) root = c;
  return root;
}

}  // namespace

UIController* TutorialState::uic() {
  if (!m_uic) m_uic = UIController::Instance();
  return m_uic.get();
}

Tutorial* TutorialState::Overlay() {
  if (!tutorial) {
    if (UIController* ui = uic()) tutorial = ui->Tutorial();
  }
  return tutorial.get();
}

void TutorialState::PutFingerOn(eng::GameObject* anchor) {
  Tutorial* t = Overlay();
  eng::RectTransform* finger = RectOf(t ? t->Finger() : nullptr);
  eng::RectTransform* at = RectOf(anchor);
  if (!finger || !at) return;
  finger->SetScreenPosition(at->ScreenPosition());
}

glm::vec3 TutorialState::CanvasPosition(const glm::vec3& world) {
  Tutorial* t = Overlay();
  const glm::vec2 p = WorldToScreen::Convert(world, CanvasOf(t ? t->Finger() : nullptr));
  return glm::vec3(p, 0.0f);
}

eng::Transform* TutorialState::FreshFinger() {
  Tutorial* t = Overlay();
  eng::GameObject* finger = t ? t->Finger() : nullptr;
  if (!finger) return nullptr;
  // The loops are tagged with this same transform through SetTarget, so this also ends one started
  // by another step, whose handle this object doesn't hold.
  finger->engine().Sys<eng::Tweens>().KillTarget(&finger->transform());
  return &finger->transform();
}

void TutorialState::StartPush(const std::string& target) {
  eng::Transform* f = FreshFinger();
  if (!f) return;
  eng::Tweens& tw = f->gameObject()->engine().Sys<eng::Tweens>();
  pushSequence = tw.NewSequence()
                     .Append(tw.LocalRotate(f, {-30.0f, 0.0f, 30.0f}, kPushDownSeconds))
                     .Append(tw.LocalRotate(f, {0.0f, 0.0f, 30.0f}, kPushUpSeconds))
                     .SetLoops(-1, eng::LoopType::Restart)
                     .SetTarget(f);
  // Overlay() can't be null here, because f came from its finger.
  Overlay()->SetPointing(Tutorial::FingerMode::Push, target);
}

void TutorialState::StartDrag(const std::string& from, const std::string& target) {
  eng::Transform* f = FreshFinger();
  eng::RectTransform* rect = f ? RectOf(f->gameObject()) : nullptr;
  if (!rect) return;
  eng::GameObject* finger = f->gameObject();
  eng::Tweens& tw = finger->engine().Sys<eng::Tweens>();
  // A UI element's local position is its anchored position; the finger is anchored at the
  // middle of the overlay, which covers the canvas, so canvas positions go straight in.
  auto get = [rect] { return rect->anchoredPosition; };
  auto set = [rect](const glm::vec2& v) { rect->anchoredPosition = v; };
  // get and set hold rect by value because the tweens call them after StartDrag has returned; move
  // may capture by reference since it is used only in this call.
  auto move = [&](float seconds) {
    return tw.Vec2(f, get, set, glm::vec2(pos2), seconds).SetLink(finger);
  };
  const glm::vec2 start(pos1);
  // Placed at once, so the finger doesn't wait at its old spot for the sequence's first callback.
  rect->anchoredPosition = start;
  // One round lasts 2.2 s: back to pos1 at 0, off at 0.5, at pos2 by 1.7, and still there until
  // 2.2 because the last move ends where it begins.
  dragSequence = tw.NewSequence()
                     .AppendCallback([rect, start] { rect->anchoredPosition = start; })
                     .AppendInterval(kDragWaitSeconds)
                     .Append(move(kDragMoveSeconds))
                     .Append(move(kDragHoldSeconds))
                     .SetLoops(-1, eng::LoopType::Restart)
                     .SetTarget(f)
                     .SetLink(finger);
  // SetPointing takes the target before the starting place, the reverse of this method's
  // parameters.
  Overlay()->SetPointing(Tutorial::FingerMode::Drag, target, from);
}

void TutorialState::StopAnimation() {
  if (Tutorial* t = Overlay()) {
    if (eng::GameObject* finger = t->Finger()) {
      eng::Tweens& tw = finger->engine().Sys<eng::Tweens>();
      // Starting either loop kills the other, so both handles are passed without asking which one
      // ran.
      tw.Kill(pushSequence);
      tw.Kill(dragSequence);
    }
    t->SetPointing(Tutorial::FingerMode::None, {});
  }
  pushSequence = {};
  dragSequence = {};
}

void TutorialState::AdvanceTutorialStep() {
  GameController* c = gc();
  if (c && c->TutorialStep < c->TutorialMaxStep) c->TutorialStep += 1;
}

bool TutorialState::BeginVisit() {
  m_done = false;
  // Read before it is cleared, so a resumption is reported once.
  const bool resumed = m_leftEarly;
  m_leftEarly = false;
  return resumed;
}

bool TutorialState::LeaveEarly() {
  const eng::State* next = machine() ? machine()->GetPendingState() : nullptr;
  // The pending state must still be set when a step's Exit gets here. With none, only m_done makes
  // the exit a regular one.
  if (m_done || (next && LeadsTo(*next))) return false;
  eng::Log::Info(TutorialLog::StepLeftEarly,
                 std::string("TUTORIAL: ") + Name() + " is left early for " +
                     (next ? next->Name() : "nothing") + "; its locks are undone");
  m_leftEarly = true;
  UndoLocks();
  return true;
}

void TutorialState::UndoLocks() {
  UIController* ui = uic();
  Tutorial* t = Overlay();
  if (t) {
    if (eng::GameObject* hint = t->LaserTutor()) hint->SetActive(false);
    // The laser step moves the finger into the boosters shop; it comes home at its own size.
    if (eng::GameObject* finger = t->Finger()) {
      if (finger->transform().parent() != &t->gameObject()->transform())
        finger->transform().SetParent(&t->gameObject()->transform(), false);
      // Outside the parent test, so the scale returns to 1 even if the finger was never moved.
      finger->transform().SetLocalScale(glm::vec3(1.0f));
    }
    t->ShowBuyButton(true);
    t->ShowShopButton(true);
    t->ShowUpgradeButton(true);
  }
  if (ui) {
    ui->HideTutorial();
    // dynamic_cast gives null for an empty reference as well as for other window classes, so both
    // are skipped.
    for (const eng::Ref<UIBaseWindow>& w : ui->Windows())
      if (auto* shop = dynamic_cast<BoostersShopWindow*>(w.get()); shop && shop->IsShown())
        shop->Close();
  }
}

void TutorialState::HideBanner() {
  if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void TutorialState::ShowBanner(bool forced) {
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(forced);
}

}  // namespace game
