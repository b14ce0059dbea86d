/*
 * Maps a cheat's name to a handler on one of two scene components and calls it.
 */
#include "app/automation_cheats.h"

#include "game/ui/cheats.h"

namespace app {

bool RunCheat(eng::Engine& engine, const std::string& name, std::string& error) {
  // The cheats panel is switched off for players; the handlers are reached here directly.
  auto* cheats = engine.FindObjectOfType<game::Cheats>(true);
  // Either pointer may be null here; that matters only to the cheats that use the component.
  auto* gameCheats = engine.FindObjectOfType<game::UIGameCheats>(true);
  if (name == "giveMoney" || name == "reset") {
    // The comma operator stores the message first, then makes false the returned value.
    if (!cheats) return error = "no Cheats component in the scene", false;
    if (name == "giveMoney")
      cheats->GiveMoney();
    else
      cheats->Reset();
    return true;
  }
  if (name == "nextCastle" || name == "upgradeRocket") {
    if (!gameCheats) return error = "no UIGameCheats component in the scene", false;
    if (name == "nextCastle")
      gameCheats->OnClickNextLevel();
    else
      gameCheats->OnClickUpgradeRocket();
    return true;
  }
  error = "unknown cheat '" + name + "' (giveMoney, nextCastle, upgradeRocket or reset)";
  return false;
}

}  // namespace app
