// Tutorial: the overlay that leads a new player through the first actions of the game.
//
// It sits on the object "Tutorial" below the UI root; the window manager finds it at creation
// (inactive included) and switches that object on and off (ShowTutorial / HideTutorial). The
// overlay holds the pointing finger, the anchors the finger is put on (over the buy button, over
// the upgrade button) and the laser hint over the castle. The tutorial steps (game/flow) drive it;
// the overlay itself has no logic beyond what it is asked.
//
// Promises:
//  - ShowBuyButton / ShowShopButton / ShowUpgradeButton only switch the heads-up display button's
//    interactable flag: the buttons stay visible. A missing button is skipped.
//  - SetPlatforms walks the board in order and, for every cell that holds a rocket, sets
//    `platform1` if it is still empty, else `platform2` (so with two rockets on the board they are
//    the first and the second). Fewer than two rockets leave `platform2` as it was.
//  - GetUsedPlatform is the cell of the first board slot holding a rocket, or null.
//  - What the finger is showing (pushing a button, dragging between two places, nothing) and what
//    it points at are recorded by the steps through SetPointing, for tools and tests to read; it
//    changes nothing on screen. The names are the ones the automation interface aims with:
//    "btnBuyRocket", "btnUpgrade", "cell:N", "pad:N", "castle", a boosters-shop row path.
//  - While the player carries a rocket on the board the finger steps aside (its `fingerLook`
//    is clear), so it never hides the rocket or where it is going; it shows again on release.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_widgets.h"

namespace game {

class BuyButton;
class ShopButton;

class Tutorial : public eng::Component {
 public:
  static constexpr const char* kName = "Tutorial";

  enum class FingerMode { None, Push, Drag };

  // ---- scene-set ----
  eng::Ref<eng::GameObject> finger;
  eng::Ref<eng::GameObject> buyButtonPos;
  eng::Ref<eng::Button> buyButton;
  eng::Ref<eng::Button> shopButton;
  eng::Ref<eng::GameObject> platform1;  // filled by SetPlatforms
  eng::Ref<eng::GameObject> platform2;
  eng::Ref<BuyButton> buyButton3D;
  eng::Ref<ShopButton> shopButon3D;
  eng::Ref<eng::GameObject> laserTutorial;
  eng::Ref<eng::Button> upgradeButton;
  eng::Ref<eng::GameObject> upgradeButtonPos;
  eng::Ref<eng::GameObject> upgradeLaserButton;
  eng::Ref<eng::CanvasGroup> fingerLook;  // on the finger: how much of it is drawn

  eng::GameObject* Finger() const { return finger.get(); }
  eng::GameObject* BtnBuyPos() const { return buyButtonPos.get(); }
  eng::GameObject* BtnUpgradePos() const { return upgradeButtonPos.get(); }
  eng::GameObject* Platform1() const { return platform1.get(); }
  eng::GameObject* Platform2() const { return platform2.get(); }
  eng::GameObject* LaserTutor() const { return laserTutorial.get(); }

  void ShowBuyButton(bool value);
  void ShowShopButton(bool value);
  void ShowUpgradeButton(bool value);

  void SetPlatforms();
  eng::GameObject* GetUsedPlatform() const;

  // ---- what the finger shows (read by the automation snapshot) ----
  // `from` is where a drag starts (empty for a push).
  void SetPointing(FingerMode mode, std::string target, std::string from = {});
  FingerMode Pointing() const { return m_mode; }
  // Name of what the finger points at (a drag's end), empty when nothing.
  const std::string& PointingAt() const { return m_target; }
  // Name of where a drag starts, empty for a push or nothing.
  const std::string& PointingFrom() const { return m_from; }
  // The finger's pivot in canvas units relative to the canvas centre (the units of the drag
  // positions), wherever in the overlay the finger currently hangs; (0, 0) without a finger.
  glm::vec2 FingerCanvasPosition() const;

  void Update() override;

 private:
  FingerMode m_mode = FingerMode::None;
  std::string m_target;
  std::string m_from;
};

// "push", "drag" or "none".
const char* FingerModeName(Tutorial::FingerMode mode);

}  // namespace game
