/*
 * Wires each star button to its rating and turns a click into an optional store visit followed by
 * closing the dialog.
 */
#include "game/ui/rate_me_dlg.h"

#include "engine/engine.h"
#include "game/core/game_controller.h"
#include "game/ui/safe_url.h"

namespace game {

void RateMeDlg::Awake() {
  UIBaseWindow::Awake();
  for (std::size_t i = 0; i < btnStars.size(); ++i) {
    // Captured by value because the loop index is gone when a click arrives; element 3 gives 4,
    // the lowest rating that leads to the store.
    const int stars = static_cast<int>(i) + 1;
    if (btnStars[i]) btnStars[i]->onClick.AddListener([this, stars] { ClickStar(stars); });
  }
}

void RateMeDlg::ClickStar(int s) {
  if (s >= kStoreFrom) {
    GameController* gc = GameController::Instance();
    const std::string url = gc ? gc->GetGameSettings().URL_PAGE_APP() : std::string();
    if (!url.empty()) OpenUrlSafely(engine(), url);
  }
  OnClickClose();
}

}  // namespace game
