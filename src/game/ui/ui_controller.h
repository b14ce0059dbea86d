// UIController: the window manager, the one entry point through which screen states open and
// close windows and switch the parts of the heads-up display.
//
// It sits on the root object of the 2D overlay. At creation it collects every window
// (UIBaseWindow) below it that is active at that moment, in hierarchy order, hands each a
// back-reference to itself, finds the heads-up display (InGameUI, inactive ones included) and
// starts listening to NO_MORE_SLOTS. On its first frame it shows the header and the footer.
// It holds no navigation logic: the game controller's states decide which window is open.
//
// Windows are looked up by run-time type: GetWindow<T> returns the first collected window that is
// a T (or derived from it). A missing type is logged ("UI CONTROLLER: Get Window: window is not
// found! " + T::kName) and yields null; ShowWindow / CloseWindow then log their own line too and
// change nothing. Every window class declares `static constexpr const char* kName`.
//
// The damage pop-up layer is an object with its own eng::Canvas; showing and hiding the pop-ups
// enables and disables that canvas only, so the pop-ups keep their state while not drawn. The
// tutorial overlay (Tutorial, inactive ones included) is found at creation like the display;
// ShowTutorial / HideTutorial switch its object on and off, and do nothing without one.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "game/core/event_listener.h"
#include "game/core/singleton.h"
#include "game/ui/ui_base_window.h"
#include "game/ui/ui_log_ids.h"

namespace game {

class DamagePopUpsController;
class InGameUI;
class NoMoreRocketSlotsWarning;
class Tutorial;

class UIController : public Singleton<UIController> {
 public:
  static constexpr const char* kName = "UIController";

  // ---- scene-set ----
  eng::Ref<NoMoreRocketSlotsWarning> noMoreRocketSlotsWarning;
  eng::Ref<eng::GameObject> damagePopUps;  // the pop-up layer; carries its own eng::Canvas
  glm::vec4 alertColor{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 buyButtonColor{1.0f};

  glm::vec4 AlertColor() const { return alertColor; }
  glm::vec4 BuyButtonColor() const { return buyButtonColor; }
  InGameUI* GameUI() const { return m_gameUI.get(); }
  // The controller of the pop-up layer; null when the scene has no layer or it has none.
  game::DamagePopUpsController* DamagePopUpsController() const;
  // The tutorial overlay found at creation; null when the scene has none.
  game::Tutorial* Tutorial() const { return m_tutorial.get(); }
  // The collected windows, in hierarchy order.
  const std::vector<eng::Ref<UIBaseWindow>>& Windows() const { return m_windows; }

  template <class T>
  T* GetWindow() const {
    for (const eng::Ref<UIBaseWindow>& w : m_windows)
      if (T* t = dynamic_cast<T*>(w.get())) return t;
    eng::Log::Error(WindowsLog::GetWindowNotFound,
                    std::string("UI CONTROLLER: Get Window: window is not found! ") + T::kName);
    return nullptr;
  }
  template <class T>
  void ShowWindow() const {
    if (T* w = GetWindow<T>()) {
      w->Show();
    } else {
      eng::Log::Error(WindowsLog::ShowWindowNotFound,
                      std::string("UI CONTROLLER: Show Window: window is not found! ") + T::kName);
    }
  }
  template <class T>
  void CloseWindow() const {
    if (T* w = GetWindow<T>()) {
      w->Close();
    } else {
      eng::Log::Error(WindowsLog::CloseWindowNotFound,
                      std::string("UI CONTROLLER: Close Window: window is not found! ") + T::kName);
    }
  }

  // ---- heads-up display switches ----
  void ShowHeader();
  void HideHeader();
  // Footer and right-hand panel together.
  void ShowFooter();
  void HideFooter();
  void ShowHeaderOnly();
  void ShowGameUI();
  void HideGameUI();
  // Header, footer and building bar off; the damage pop-ups stay as they are.
  void HideAll();
  // False hides the footer and the right-hand panel; true shows them.
  void Enable3DFooter(bool value);

  void ShowTutorial();
  void HideTutorial();

  void ShowDamagePopUps();
  void HideDamagePopUps();
  // NO_MORE_SLOTS listener: shows the warning; the parameters are ignored.
  void ShowNoMoreRocketSlotsWarning(const EventArgs* parameters);

  void Awake() override;
  void Start() override;

 private:
  void SetDamagePopUpsShown(bool shown);

  eng::Ref<InGameUI> m_gameUI;
  eng::Ref<game::Tutorial> m_tutorial;
  std::vector<eng::Ref<UIBaseWindow>> m_windows;
};

}  // namespace game
