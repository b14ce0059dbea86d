// WindowTransition: how a window opens and closes on screen, without changing when it does.
//
// Showing and closing a window switch its container at once, as always: the window manager, the
// states, the automation interface and every press see the window open (or closed) from that
// very moment. This component only draws the change. When it finds the container newly on (late
// in the frame, before anything is drawn) it fades the dim and the panel in over `openSeconds`,
// after `holdSeconds` in which nothing of the window is drawn (the level-complete window holds so
// the castle is seen to fall). Presses reach the window's buttons all along, and where they are
// drawn: the opening is only alpha, so nothing moves under a finger. When it finds the container
// newly off, a plain shape of the panel ("closing": its cream body and title band over the dim)
// shrinks and fades over `closeSeconds` where the panel was; it takes no press and goes away by
// itself, and a window opened again meanwhile ends it at once.
//
// A window with an `animator` (the reward windows) also has a closing animation of its own: once
// its "open" turns false the window fades out over `closingAnimationSeconds`, the time it takes
// before it closes itself; its buttons still take presses while it fades.
#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_rect.h"

namespace game {

class WindowTransition : public eng::Cloneable<WindowTransition> {
 public:
  static constexpr float kCloseScale = 0.9f;

  eng::Ref<eng::GameObject> container;  // the window's container, switched by Show / Close
  eng::Ref<eng::CanvasGroup> dim;       // on container/"dim"
  eng::Ref<eng::CanvasGroup> panel;     // on container/"panel"
  eng::Ref<eng::GameObject> ghost;      // "closing", beside the container
  eng::Ref<eng::CanvasGroup> ghostGroup;
  eng::Ref<eng::RectTransform> ghostPanel;
  eng::Ref<eng::RectTransform> ghostDim;
  eng::Ref<eng::Animator> animator;  // may be absent
  float closingAnimationSeconds = 0.0f;

  float holdSeconds = 0.0f;
  float openSeconds = 0.2f;
  float closeSeconds = 0.15f;

  // How far the opening has come, 0 (nothing drawn) to 1 (the window whole); 1 while closed.
  float OpenProgress() const;
  // How much of the window is drawn now: its opening times its own closing animation.
  float DrawnAlpha() const;
  bool opening() const { return opening_; }
  bool closing() const { return closing_; }

  void Start() override;
  void LateUpdate() override;

 private:
  void ApplyOpen();
  void StartGhost();
  void ApplyGhost();
  void EndGhost();

  bool wasShown_ = false;
  bool sawOpen_ = false;      // the animator's "open" was true in this showing
  float fadeElapsed_ = 0.0f;  // since "open" turned false
  bool opening_ = false;
  bool closing_ = false;
  float openElapsed_ = 0.0f;
  float closeElapsed_ = 0.0f;
  float ghostAlpha_ = 1.0f;  // how much of the window was drawn when it closed
  float ghostScale_ = 1.0f;  // the panel's scale when it closed
};

}  // namespace game
