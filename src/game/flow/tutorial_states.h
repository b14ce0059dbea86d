// The six tutorial steps of the game controller's machine, in the order a new player meets them:
//
//   TutorialStep01State            buy a rocket            advances on BUY_ROCKET
//   TutorialStep02State            merge the two rockets   left for the new-rocket window
//   TutorialStep03State            put it on a launch pad  advances on ROCKET_PLACED_TO_LAUNCHER
//   (free play until a merge reaches level 2)
//   TutorialTapToUpgradeShopState  open the boosters shop  advances on SHOW_BOOST_SHOP
//   TutorialUpgradeLaser           buy a laser level       advances on LASER_DAMAGE_BOOST_INCREASE
//   TutorialTapToLaserShotState    tap the castle          advances on LASER_SHOT
//
// A step subscribes its Next to its event on entry and unsubscribes on exit, so only the current
// step reacts. Progress is the controller's TutorialStep (0 buy, 1 merge, 2 launch pad, 3 the
// boosters part, 4 laser bought, 5 laser step entered, 6 finished); steps 3, 4 and 5 are resumed
// at start-up. Everything a step does not need stays locked: the input flags it leaves off, the
// heads-up display buttons it makes non-interactable, and the navigation requests that act only
// from play.
#pragma once

#include "game/core/event_listener.h"
#include "game/flow/tutorial_state.h"

namespace game {

class TutorialStep01State : public TutorialState {
 public:
  static constexpr const char* kName = "TutorialStep01State";
  void Enter() override;
  void Exit() override;
  void Next(const EventArgs* parameters);
};

class TutorialStep02State : public TutorialState {
 public:
  static constexpr const char* kName = "TutorialStep02State";
  // Its way out is the new-rocket window that the merge brings.
  bool LeadsTo(const eng::State& next) const override;
  void Enter() override;
  void Exit() override;
};

class TutorialStep03State : public TutorialState {
 public:
  static constexpr const char* kName = "TutorialStep03State";
  void Enter() override;
  void Exit() override;
  void Next(const EventArgs* parameters);
};

class TutorialTapToUpgradeShopState : public TutorialState {
 public:
  static constexpr const char* kName = "TutorialTapToUpgradeShopState";
  void Enter() override;
  void Exit() override;
  void Next(const EventArgs* parameters);
};

class TutorialUpgradeLaser : public TutorialState {
 public:
  static constexpr const char* kName = "TutorialUpgradeLaser";
  // The finger's scale while it points into the boosters shop.
  static constexpr float kShopFingerScale = 0.7f;
  void Enter() override;
  // Keeps the finger on the laser row of the shop once the row is there.
  void Execute() override;
  void Exit() override;
  void Next(const EventArgs* parameters);
};

class TutorialTapToLaserShotState : public TutorialState {
 public:
  static constexpr const char* kName = "TutorialTapToLaserShotState";
  void Enter() override;
  // Lets the laser check for a tap on the castle.
  void Execute() override;
  void Exit() override;
  void Next(const EventArgs* parameters);
};

}  // namespace game
