/*
 * Switches a window's container on and off, and ties the close button to the virtual OnClickClose
 * for as long as the component lives.
 */
#include "game/ui/ui_base_window.h"

#include "game/core/game_controller.h"

namespace game {

bool UIBaseWindow::IsShown() const {
  return container && container->activeSelf();
}

void UIBaseWindow::Awake() {
  if (btnClose) m_closeListener = btnClose->onClick.AddListener([this] { OnClickClose(); });
}

void UIBaseWindow::OnDestroy() {
  // The listener captures a raw this, so it must not outlive the window; an id of 0 means none is
  // registered.
  if (btnClose && m_closeListener != 0) btnClose->onClick.RemoveListener(m_closeListener);
  m_closeListener = 0;
}

void UIBaseWindow::OnClickClose() {
  if (GameController* gc = GameController::Instance()) gc->GoToGame();
}

void UIBaseWindow::Show() {
  if (container) container->SetActive(true);
}

void UIBaseWindow::Close() {
  if (container) container->SetActive(false);
}

}  // namespace game
