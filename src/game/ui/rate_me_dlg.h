// RateMeDlg: asks for one to five stars; four or five send the player to the game's store page
// (GameSettings::URL_PAGE_APP), and every star closes the dialog back to play.
//
// The store address is opened only when it is an http or https address, through the system's
// handler (safe_url.h); an empty or refused address only closes the dialog.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "game/ui/ui_base_window.h"

namespace game {

class RateMeDlg : public UIBaseWindow {
 public:
  static constexpr const char* kName = "RateMeDlg";
  static constexpr int kStoreFrom = 4;  // stars that lead to the store page

  std::vector<eng::Ref<eng::Button>> btnStars;  // element 0 is one star

  void ClickStar(int s);

 protected:
  void Awake() override;
};

}  // namespace game
