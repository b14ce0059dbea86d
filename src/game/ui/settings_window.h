// SettingsWindow: sound and vibration switches, the build's version text, the way to the rate-me
// dialog and, on Apple platforms only, restoring earlier purchases.
//
// Every button plays "Click" first, punches its row, then acts; the two icons always show the
// game controller's current settings. Outside Apple platforms the restore row is destroyed on
// the first frame. The window keeps no state of its own.
#pragma once

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "game/ui/ui_base_window.h"
#include "game/ui/ui_toggle_button.h"

namespace game {

class GameController;

class SettingsWindow : public UIBaseWindow {
 public:
  static constexpr const char* kName = "SettingsWindow";
  static constexpr float kPunch = -0.1f;
  static constexpr float kPunchSeconds = 0.2f;

  // ---- scene-set ----
  eng::Ref<eng::Button> btnRateUs;
  eng::Ref<eng::Button> btnRestorePurchase;
  eng::Ref<eng::Button> btnSound;
  eng::Ref<UIToggleButton> toggleSound;
  eng::Ref<eng::Button> btnVibro;
  eng::Ref<UIToggleButton> toggleVibro;
  eng::Ref<eng::Text> txtVersion;
  eng::Ref<eng::GameObject> panelRestorePurchase;
  eng::Ref<eng::GameObject> panelSounds;
  eng::Ref<eng::GameObject> panelVibro;
  eng::Ref<eng::GameObject> panelRateUs;

  void Show() override;
  void UpdateToggles();
  void OnClickRateUs();
  void OnClickSound();
  void OnClickVibro();
  void OnClickRestorePurchases();

 protected:
  void Start() override;

 private:
  GameController* gc();
  void Press(const eng::Ref<eng::GameObject>& row);
  static bool OnApplePlatform(const eng::Engine& engine);

  GameController* m_gameController = nullptr;
};

}  // namespace game
