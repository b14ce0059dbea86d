// UIBaseWindow: the base of every modal window.
//
// A window is a component on an object that stays active for the whole game; showing and
// closing it only switch its `container` on and off, so its per-frame hook and bus listeners keep
// running while it is closed. The base fixes the order of the hooks that windows override
// (creation, first frame, activation, per frame, deactivation, destruction, OnClickClose, Show,
// Close) and keeps the close button wired: at creation the most derived OnClickClose becomes a
// click listener of `btnClose` (when one is set), and at destruction it is removed again. A
// window that overrides Awake or OnDestroy calls the base first. The default OnClickClose asks
// the game controller to return to play.
//
// The window manager stores itself in `m_uiController` when it is created; a window may rely on
// it from its first frame on, not in its creation hook.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

namespace game {

class UIController;

class UIBaseWindow : public eng::Component {
 public:
  static constexpr const char* kName = "UIBaseWindow";

  eng::Ref<eng::Button> btnClose;       // may be absent
  eng::Ref<eng::GameObject> container;  // the visual root switched by Show / Close

  // The public form of what the window manager does at its creation.
  void Setup(UIController* uic) { m_uiController = uic; }
  UIController* uiController() const { return m_uiController; }
  // True while the container is switched on.
  bool IsShown() const;

 protected:
  void Awake() override;
  void Start() override {}
  void OnEnable() override {}
  void Update() override {}
  void OnDisable() override {}
  void OnDestroy() override;
  virtual void OnClickClose();

 public:
  virtual void Show();
  virtual void Close();

 protected:
  UIController* m_uiController = nullptr;

 private:
  eng::UiEvent::ListenerId m_closeListener = 0;
};

}  // namespace game
