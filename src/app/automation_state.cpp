/*
 * Builds the JSON snapshot that automation reads back: frame and clocks, the game's state,
 * currency, board, castle, boosters, prices, tutorial and windows. SnapshotState takes most of it
 * from the GameController singleton, uses small helpers for the nested parts, and ends by letting
 * AddWindowState add the UI's entries to the same object. Before the controller exists, the
 * snapshot stops after the time fields and two null state fields, so readers have to expect the
 * other keys to be absent.
 */
#include "app/automation_state.h"

#include "app/automation_tutorial_state.h"
#include "app/automation_windows.h"
#include "engine/physics.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/castle_phase.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/rocket.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/game_controller.h"

namespace app {
namespace {

using nlohmann::json;

// Writes "cells" and "cellPads" into state itself and returns the pads for the caller to store.
// The arrays keep one entry per holder and per launcher, with rocket -1 for empty or null ones, so
// a position in them equals the N of the selectors "cell:N" and "pad:N".
json Board(game::GameController& gc, json& state) {
  json cells = json::array(), cellPads = json::array();
  for (game::CellPlace* holder : gc.cells) {
    game::Cell* cell = holder ? holder->cell : nullptr;
    const game::RocketUserData* data = cell ? cell->rocketData() : nullptr;
    cells.push_back(data ? data->ID : -1);
    // The linked launcher is turned into its index in gc.launchers: a cell linked to the launcher
    // at index 2 gives 2. No link, or a launcher that is not in the list, leaves -1.
    int pad = -1;
    if (cell && cell->LinkedLauncher())
      for (std::size_t j = 0; j < gc.launchers.size(); ++j)
        if (gc.launchers[j] == cell->LinkedLauncher()) {
          pad = static_cast<int>(j);
          break;
        }
    cellPads.push_back(pad);
  }
  state["cells"] = cells;
  state["cellPads"] = cellPads;
  json pads = json::array();
  for (game::Launcher* pad : gc.launchers) {
    const game::RocketUserData* data = pad ? pad->rocketData() : nullptr;
    pads.push_back(json{{"rocket", data ? data->ID : -1}, {"timer", pad ? pad->launchTimer : 0.0f}});
  }
  return pads;
}

json CastleState(game::GameController& gc) {
  game::CastleManager* cm = gc.GetCastleManager();
  game::Castle* castle = cm ? cm->GetCastle() : nullptr;
  if (!castle) return nullptr;
  game::CastlePhase* phase = castle->Phase();
  // A castle without a current phase is still reported, with phaseHp 0.
  return json{{"index", cm->BuildingIndex()},
              {"phase", castle->currentPhase},
              {"phaseHp", phase ? phase->HP : 0.0f},
              {"hp", castle->GetHP()},
              {"maxHp", castle->GetMaxHP()},
              {"destroyed", castle->destroyed},
              {"changing", cm->IsChanging()}};
}

json Boosters(game::GameController& gc) {
  game::BoosterManager* bm = gc.GetBoosterManager();
  if (!bm) return nullptr;
  return json{{"Laser", bm->getBosterLevel(game::BoostersType::Laser)},
              {"Rocket", bm->getBosterLevel(game::BoostersType::Rocket)},
              {"Earning", bm->getBosterLevel(game::BoostersType::Earning)}};
}

json Prices(game::GameController& gc) {
  game::RocketManager* rm = gc.GetRocketManager();
  if (!rm) return nullptr;
  json rockets = json::array();
  // Without a rocket list the array is empty, yet the default price is still asked for.
  const int n = rm->RocketList() ? static_cast<int>(rm->RocketList()->size()) : 0;
  for (int i = 0; i < n; ++i) rockets.push_back(rm->GetRocketPrice(i));
  return json{{"default", rm->GetRocketPrice(gc.GetDefaultRocketIndex())}, {"rockets", rockets}};
}

// A rocket counts as flying when it has a collider, that collider is enabled and the rocket is not
// on a pod.
int RocketsInFlight(eng::Engine& engine) {
  int n = 0;
  for (game::Rocket* r : engine.FindObjectsOfType<game::Rocket>())
    if (r->col && r->col->enabled() && !r->onPod) ++n;
  return n;
}

}  // namespace

json SnapshotState(GameApp& game) {
  eng::Engine& engine = game.engine();
  json s;
  s["frame"] = engine.time().frameCount;
  s["time"] = engine.time().time;
  s["wallClock"] = eng::FormatIso8601(engine.clock().UtcNow());
  game::GameController* gc = game::GameController::Instance();
  if (!gc) {
    s["state"] = nullptr;
    s["pending"] = nullptr;
    return s;
  }
  eng::State* current = gc->GetCurrentState();
  eng::State* pending = gc->GetPendingState();
  s["state"] = current ? json(current->Name()) : json(nullptr);
  s["pending"] = pending ? json(pending->Name()) : json(nullptr);
  s["coins"] = gc->Coins();
  s["crystals"] = gc->Crystals();
  s["level"] = gc->Level();
  s["cellsUnlocked"] = gc->cellsUnlocked;
  s["launchersUnlocked"] = gc->launchersUnlocked;
  s["pads"] = Board(*gc, s);
  s["castle"] = CastleState(*gc);
  s["baseDps"] = gc->BaseDPS();
  s["dps"] = gc->DPS();
  s["damageBoost"] = json{{"on", gc->DamageBoostEnabled()}, {"timer", gc->DpsBoostTimer}};
  s["launchBoost"] = json{{"on", gc->LaunchTimeBoostEnabled()}, {"timer", gc->LaunchTimeBoostTimer}};
  s["rocketForAdCooldown"] = gc->RocketForAdCooldownTimer;
  s["boosters"] = Boosters(*gc);
  s["prices"] = Prices(*gc);
  s["tutorialStep"] = gc->TutorialStep;
  s["tutorial"] = TutorialSnapshot(*gc);
  s["offlineReward"] = gc->offlineReward;
  s["rocketsInFlight"] = RocketsInFlight(engine);
  AddWindowState(game, s);
  return s;
}

}  // namespace app
