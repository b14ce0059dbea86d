// Developer shortcuts. Cheats: a million coins, and a reset of the saved game. UIGameCheats: skip
// to the next castle, and force the rocket-upgrade offer.
//
// Players never reach them: Cheats destroys its own two button components when it is created
// (the objects stay, inert), and the cheats panel is one of the heads-up display's debug objects,
// switched off when the display is created. The handlers stay callable from code (the
// automation driver's "cheat" command) and assume the game controller and its managers exist.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

namespace game {

class Cheats : public eng::Cloneable<Cheats> {
 public:
  static constexpr const char* kName = "Cheats";
  eng::Ref<eng::Button> moneyButton;
  eng::Ref<eng::Button> resetButton;

  void Awake() override;
  void GiveMoney();
  void Reset();
};

class UIGameCheats : public eng::Cloneable<UIGameCheats> {
 public:
  static constexpr const char* kName = "UIGameCheats";
  eng::Ref<eng::Button> btnNextLevel;
  eng::Ref<eng::Button> btnUpgradeRocket;

  void Awake() override;
  void OnClickNextLevel();
  void OnClickUpgradeRocket();
};

}  // namespace game
