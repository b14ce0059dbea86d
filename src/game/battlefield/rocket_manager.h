// RocketManager: the rocket catalog, the player's per-level purchase records, prices, and every
// way a new rocket reaches the merge board (coins, crystals, free, advert, the buy button).
//
// Lives on the game controller's object; everyone reaches it through
// GameController::GetRocketManager(). The catalog is the resource "RocketGameData", loaded on
// first use and kept. `RocketList` is the very list stored in the save record: the controller
// hands it over at every load, and raising a record's PriceLevel changes the saved data.
//
// Promises:
//  - Prices come from rocket_data.h (startPrice × 1.07 or 1.175 ^ PriceLevel, single precision).
//  - A purchase that cannot be made (too few coins, no free cell) changes no coins, cells or
//    price levels; it is announced on the bus (NOT_ENOUGH_MONEY / NO_MORE_SLOTS) with the
//    refusal click. Coins are checked before the board, so NOT_ENOUGH_MONEY wins.
//  - Every buy operation saves the game, whatever its outcome.
//  - An index outside the catalog or the player's list is refused with an error in the log and
//    changes no coins, crystals, cells or price levels.
//  - Models are the scene's templates (`models`, index = level); `gameMats`/`shopMats` are the
//    board and preview materials per level, filled by the scene builder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/render.h"
#include "game/battlefield/rocket_data.h"
#include "game/core/save_game.h"

namespace eng {
class GameObject;
}

namespace game {

class Cell;

class RocketManager : public eng::Cloneable<RocketManager> {
 public:
  // Scene-set: one inactive template per catalog level (a `Rocket` with a `body` child), and
  // the materials of the board rocket and of the shop preview, both indexed by level.
  std::vector<eng::GameObject*> models;
  std::vector<eng::Material> gameMats;
  std::vector<eng::Material> shopMats;

  // The catalog; loaded from "RocketGameData" on first use. Empty (with an error logged once)
  // when the resource cannot be read.
  const std::vector<RocketData>& GetRocketGameData();
  // The catalog entry at `index`, or null when there is none.
  const RocketData* CatalogEntry(int index);

  // The player's records, one per catalog level in catalog order (shared with the save record).
  const std::shared_ptr<RocketUserList>& RocketList() const { return m_rocketList; }
  void SetRocketList(std::shared_ptr<RocketUserList> list);
  // Record `index` of RocketList, or null when there is none.
  RocketUserData* Record(int index) const;
  // Position of `record` in RocketList when it points into it, otherwise its ID; -1 for null.
  int IndexOf(const RocketUserData* record) const;

  // The first open cell (in the controller's holder order, below its unlocked-cell count) that
  // holds no rocket.
  Cell* FindEmptyCell() const;

  float GetRocketPrice(int index);
  static float CalculatePrice(int idx, float startPrice, int priceLevel);
  std::int32_t GetRocketPriceInCrystals(int index);

  void NewRocket(int index);
  void NewRocketForCrystal(int index);
  void NewRocketFree(int index);
  // Places a new rocket of level `index` in the first free cell; true when placed.
  bool PlaceNewRocket(int index, bool priceLevelUp);
  void NewDefaultRocket();

  eng::GameObject* GetModelBody(int index) const;
  eng::GameObject* GetModel(int index) const;
  // The board material / shop preview material of a level, or null when the scene has none.
  const eng::Material* GameMat(int index) const;
  const eng::Material* ShopMat(int index) const;
  // Gives every mesh renderer of `object` and its descendants (inactive ones too) `material`.
  static void SetMaterial(eng::GameObject* object, const eng::Material& material);

  void RemapReferences(const eng::CloneMap& map) override;

 private:
  bool ValidIndex(int index, const char* operation);
  void LogNewRocket(int index);

  std::shared_ptr<RocketUserList> m_rocketList;
  std::vector<RocketData> m_rocketGameData;
  bool m_catalogLoaded = false;
  float lastMergeTime = 0.0f;
  float mergeStreak = 0.0f;
};

}  // namespace game
