// TutorialState: what the six tutorial steps share — the overlay, the window manager, the banner
// rule and the finger's two looping animations.
//
// Each step fetches the window manager on its first entry (`m_uic`) and the overlay through it
// (`tutorial`); a scene without them runs the steps' logic with nothing shown. The finger
// animations are built with the engine's tweens in their default ease and loop forever, every
// loop starting again from the beginning; starting one first kills whatever tween runs on the
// finger, and StopAnimation kills the step's own loop (the finger stays where it is).
//  - Push: local rotation to Euler (-30, 0, 30) over 0.5 s, then to (0, 0, 30) over 1.0 s.
//  - Drag: the finger (anchored at the middle of its canvas) at `pos1`; 0.5 s wait; a move to
//    `pos2` over 1.2 s; a move to `pos2` again over 0.5 s, a hold at the end.
// `pos1` and `pos2` are canvas positions relative to the canvas centre, from world positions
// through WorldToScreen.
// Every step hides the banner on entry and asks for it, forced, when it is left.
//
// A step is left by its own way (its Next, or the screen it leads to) or early, when an
// announcement comes over it (game/flow/flow_requests.h). Left early it keeps the tutorial's
// progress where it was and undoes everything a step locks — the overlay and finger, the laser
// hint, the heads-up display buttons, the boosters shop the laser step opened — so the screen that
// comes over it, and play after it, are never left locked; the flow takes the step up again
// afterwards, and that entry counts as a resumption (no progress is counted twice).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "game/flow/game_state.h"

namespace game {

class Tutorial;
class UIController;

class TutorialState : public GameState {
 public:
  // True once the step's own way out was taken during this visit.
  bool LeftByItsOwnWay() const { return m_done; }
  // True when `next` is the screen this step is meant to be left for.
  virtual bool LeadsTo(const eng::State& /*next*/) const { return false; }

 protected:
  static constexpr float kPushDownSeconds = 0.5f;
  static constexpr float kPushUpSeconds = 1.0f;
  static constexpr float kDragWaitSeconds = 0.5f;
  static constexpr float kDragMoveSeconds = 1.2f;
  static constexpr float kDragHoldSeconds = 0.5f;

  // The window manager (cached on first use) and its overlay; null when absent.
  UIController* uic();
  Tutorial* Overlay();

  // Puts the finger's pivot on the screen point of `anchor` (a UI object's "world position").
  void PutFingerOn(eng::GameObject* anchor);
  // The canvas position (relative to the canvas centre) of a world position under the main
  // camera, for the drag animation.
  glm::vec3 CanvasPosition(const glm::vec3& world);

  // The push loop on the finger; `target` names what it points at (for the snapshot).
  void StartPush(const std::string& target);
  // The drag loop from pos1 (the place named `from`) to pos2 (named `target`).
  void StartDrag(const std::string& from, const std::string& target);
  void StopAnimation();

  void HideBanner();
  void ShowBanner(bool forced);

  // TutorialStep + 1, never past TutorialMaxStep: the new-rocket window leads a player who
  // reaches level 1 into the launch-pad step even when the tutorial is already finished.
  void AdvanceTutorialStep();

  // Called first by every step's Enter: a fresh visit. True when the visit takes up a step that
  // was left early.
  bool BeginVisit();
  // A Next calls it before asking for its next state.
  void MarkDone() { m_done = true; }
  // Called by every step's Exit: true when the step is left early, in which case its locks are
  // undone here (overlay, finger, laser hint, buttons, the boosters shop).
  bool LeaveEarly();

  eng::Ref<Tutorial> tutorial;
  eng::Ref<UIController> m_uic;
  eng::TweenHandle pushSequence;
  eng::TweenHandle dragSequence;
  glm::vec3 pos1{0.0f};
  glm::vec3 pos2{0.0f};

 private:
  // Kills every tween on the finger; null when there is no finger to animate.
  eng::Transform* FreshFinger();
  void UndoLocks();

  bool m_done = false;
  bool m_leftEarly = false;
};

}  // namespace game
