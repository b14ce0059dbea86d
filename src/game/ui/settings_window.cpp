/*
 * Connects the window's buttons to the game controller and copies the controller's sound and
 * vibration flags to the icons. Start wires the buttons, while each Show fetches the controller
 * afresh and then redraws both toggles. A click handler gives its feedback through Press first and
 * acts only if a controller exists.
 */
#include "game/ui/settings_window.h"

#include "engine/engine.h"
#include "engine/tween.h"
#include "game/core/constants.h"
#include "game/core/game_controller.h"
#include "game/services/audio_manager.h"
#include "game/services/in_app_manager.h"

namespace game {

// Looks the controller up until one is found and then keeps the pointer; Show overwrites it with
// the current instance.
GameController* SettingsWindow::gc() {
  if (!m_gameController) m_gameController = GameController::Instance();
  return m_gameController;
}

bool SettingsWindow::OnApplePlatform(const eng::Engine& engine) {
  const std::string& p = engine.app.platform;
  return p == "iOS" || p == "macOS" || p == "tvOS";
}

void SettingsWindow::Start() {
  if (btnRateUs) btnRateUs->onClick.AddListener([this] { OnClickRateUs(); });
  if (btnVibro) btnVibro->onClick.AddListener([this] { OnClickVibro(); });
  if (btnSound) btnSound->onClick.AddListener([this] { OnClickSound(); });
  if (txtVersion && gc()) txtVersion->text = gc()->Version();
  if (!OnApplePlatform(engine())) {
    if (panelRestorePurchase) engine().Destroy(panelRestorePurchase.get());
  } else if (btnRestorePurchase) {
    btnRestorePurchase->onClick.AddListener([this] { OnClickRestorePurchases(); });
  }
}

void SettingsWindow::Show() {
  UIBaseWindow::Show();
  m_gameController = GameController::Instance();
  UpdateToggles();
}

void SettingsWindow::UpdateToggles() {
  GameController* c = gc();
  if (!c) return;
  if (toggleSound) toggleSound->SetValue(c->IsSoundEnabled);
  if (toggleVibro) toggleVibro->SetValue(c->IsVibroEnabled);
}

// A missing row costs only the punch, since the click sound has already been requested by then.
void SettingsWindow::Press(const eng::Ref<eng::GameObject>& row) {
  if (AudioManager* am = AudioManager::Instance()) am->Play(Constants::SOUND_CLICK, 0.0f);
  if (!row) return;
  auto& tweens = engine().Sys<eng::Tweens>();
  eng::Transform* t = &row->transform();
  // Completing (not just stopping) a punch puts the row back at its own scale first.
  tweens.KillTarget(t, true);
  tweens.PunchScale(t, glm::vec3(kPunch), kPunchSeconds, 10, 1.0f);
}

void SettingsWindow::OnClickSound() {
  Press(panelSounds);
  GameController* c = gc();
  if (!c) return;
  c->ToggleSound();
  // Read back after the toggle, so the icon shows what the controller holds rather than an assumed
  // flip.
  if (toggleSound) toggleSound->SetValue(c->IsSoundEnabled);
}

void SettingsWindow::OnClickVibro() {
  Press(panelVibro);
  GameController* c = gc();
  if (!c) return;
  c->ToggleVibration();
  if (toggleVibro) toggleVibro->SetValue(c->IsVibroEnabled);
}

void SettingsWindow::OnClickRestorePurchases() {
  Press(panelRestorePurchase);
  // Repeats the platform test of Start because this method is public and can be called without the
  // button.
  if (!OnApplePlatform(engine())) return;
  if (GameController* c = gc())
    if (InAppManager* store = c->GetInAppManager()) store->RestorePurchases(nullptr);
}

void SettingsWindow::OnClickRateUs() {
  Press(panelRateUs);
  if (GameController* c = gc()) c->GoToRateMe();
}

}  // namespace game
