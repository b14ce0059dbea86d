/*
 * Sells rockets onto the merge board and looks up catalog entries, records, models and materials
 * by level. A paid purchase checks the index, then the balance, then calls PlaceNewRocket, which
 * fills a cell and raises the price level; payment and purchase events follow only when that
 * returns true. The catalog loads itself on first need, whereas the records must first arrive
 * through SetRocketList, or purchases are refused. The game controller supplies cells, balances
 * and saving.
 */
#include "game/battlefield/rocket_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/rocket.h"
#include "game/core/constants.h"
#include "game/core/currency.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/audio_manager.h"

namespace game {
namespace {

constexpr float kRefusalPitch = 2.0f;
constexpr float kDropHeight = 0.75f;
constexpr float kDropTime = 0.5f;
constexpr float kStreakWindow = 2.5f;

void PlaySound(const char* name, float pitch) {
  if (AudioManager* am = AudioManager::Instance()) am->Play(name, pitch);
}

}  // namespace

const std::vector<RocketData>& RocketManager::GetRocketGameData() {
  if (!m_catalogLoaded) {
    // Set before the load, so a resource that cannot be read is tried once and logged once; later
    // calls return the empty list.
    m_catalogLoaded = true;
    const RocketGameData* data =
        engine().Sys<eng::Resources>().Load<RocketGameData>(Constants::PATH_ROCKET_GAME_DATA);
    if (data) {
      m_rocketGameData = data->RocketList;
    } else {
      eng::Log::Error(RocketsLog::CatalogUnreadable,
                      std::string("ROCKET MANAGER: the rocket catalog \"") +
                          Constants::PATH_ROCKET_GAME_DATA + "\" could not be read; no rockets");
    }
  }
  return m_rocketGameData;
}

const RocketData* RocketManager::CatalogEntry(int index) {
  const std::vector<RocketData>& catalog = GetRocketGameData();
  if (index < 0 || static_cast<std::size_t>(index) >= catalog.size()) return nullptr;
  return &catalog[index];
}

void RocketManager::SetRocketList(std::shared_ptr<RocketUserList> list) {
  m_rocketList = std::move(list);
}

// The pointer reaches into the shared list itself, so a write through it changes the player's
// record. Fetch it again after the list is replaced or resized.
RocketUserData* RocketManager::Record(int index) const {
  if (!m_rocketList || index < 0 || static_cast<std::size_t>(index) >= m_rocketList->size())
    return nullptr;
  return &(*m_rocketList)[index];
}

// A pointer to the fourth element gives 3 whatever its ID says; a record held elsewhere, such as a
// copy, falls back to its ID.
int RocketManager::IndexOf(const RocketUserData* record) const {
  if (!record) return -1;
  if (m_rocketList && !m_rocketList->empty()) {
    const RocketUserData* first = m_rocketList->data();
    if (record >= first && record < first + m_rocketList->size())
      return static_cast<int>(record - first);
  }
  return record->ID;
}

// A negative cellsUnlocked is raised to 0 before the cast, which would otherwise make it a huge
// count and open the whole board. With 5 unlocked, holders 0 to 4 are tried.
Cell* RocketManager::FindEmptyCell() const {
  GameController* gc = GameController::Instance();
  if (!gc) return nullptr;
  // Only the open cells: a rocket bought into a hidden one would be paid for and out of reach
  // until that cell opens.
  const std::size_t open = static_cast<std::size_t>(std::max(gc->cellsUnlocked, 0));
  for (std::size_t i = 0; i < gc->cells.size() && i < open; ++i) {
    CellPlace* holder = gc->cells[i];
    if (holder && holder->cell && holder->cell->Empty()) return holder->cell;
  }
  return nullptr;
}

float RocketManager::GetRocketPrice(int index) {
  static const RocketUserList kNone;
  return game::GetRocketPrice(GetRocketGameData(), m_rocketList ? *m_rocketList : kNone, index);
}

float RocketManager::CalculatePrice(int idx, float startPrice, int priceLevel) {
  return game::CalculatePrice(idx, startPrice, priceLevel);
}

std::int32_t RocketManager::GetRocketPriceInCrystals(int index) {
  return game::GetRocketPriceInCrystals(GetRocketGameData(), index);
}

bool RocketManager::ValidIndex(int index, const char* operation) {
  if (CatalogEntry(index) && Record(index)) return true;
  eng::Log::Error(
      RocketsLog::NoSuchLevel,
      fmt::format(
          "ROCKET MANAGER: {}({}) refused: there is no rocket of that level (catalog {}, owned {})",
          operation, index, GetRocketGameData().size(), m_rocketList ? m_rocketList->size() : 0));
  return false;
}

void RocketManager::LogNewRocket(int index) {
  GameController* gc = GameController::Instance();
  eng::Log::Info(RocketsLog::NewRocket,
                 fmt::format("new rocket: {}, DPS: {}", index, gc ? gc->DPS() : 0.0f));
}

// Nothing changes until both the index and a free cell are settled, so a false return leaves the
// board and the price level as they were. The index check also makes the dereferences of Record
// and CatalogEntry below valid. Taking payment is left to the caller, after a true return.
bool RocketManager::PlaceNewRocket(int index, bool priceLevelUp) {
  if (!ValidIndex(index, "PlaceNewRocket")) return false;
  Cell* cell = FindEmptyCell();
  if (!cell) {
    EventManager::TriggerEvent(GameEvent::NO_MORE_SLOTS);
    PlaySound(Constants::SOUND_CLICK, kRefusalPitch);
    return false;
  }
  cell->PlaceRocket(index);
  if (priceLevelUp) {
    // The price stops growing where a float would turn it into infinity.
    RocketUserData& record = *Record(index);
    if (record.PriceLevel < MaxPriceLevel(index, CatalogEntry(index)->startPrice))
      record.PriceLevel += 1;
  }

  // Drop-in: the cell appears a little above its slot and bounces down into it.
  eng::Transform* t = cell->transform();
  // The lift is taken off again for the tween's target: a cell at height 2 is moved to 2.75 and
  // falls back to 2.
  const glm::vec3 pos = t->position() + glm::vec3(0.0f, kDropHeight, 0.0f);
  t->SetPosition(pos);
  engine()
      .Sys<eng::Tweens>()
      .MoveY(t, pos.y - kDropHeight, kDropTime)
      .SetEase(eng::Ease::OutBounce);

  // Rockets bought in quick succession climb in pitch; a pause resets the run. A clock reading
  // earlier than the last placement (a fresh run) also resets it.
  const float now = static_cast<float>(engine().clock().RealtimeSinceStartup());
  const float elapsed = now - lastMergeTime;
  // Placements 2 seconds apart play at pitch 1.0, 1.1, 1.2 and so on, reaching the cap of 2.0 at a
  // streak of 10.
  if (elapsed >= 0.0f && elapsed < kStreakWindow) {
    mergeStreak += 1.0f;
  } else {
    mergeStreak = 0.0f;
  }
  lastMergeTime = now;
  PlaySound(Constants::SOUND_MERGE, std::min(1.0f + 0.1f * mergeStreak, 2.0f));
  return true;
}

void RocketManager::NewRocket(int index) {
  LogNewRocket(index);
  GameController* gc = GameController::Instance();
  if (!gc) {
    eng::Log::Error(RocketsLog::NoGameController,
                    "ROCKET MANAGER: NewRocket without a game controller");
    return;
  }
  // A missing position is priced at 0, which even an empty purse would cover, so the index is
  // checked first.
  if (ValidIndex(index, "NewRocket")) {
    // Read before PlaceNewRocket raises PriceLevel, so the charge is for the level before the
    // raise. With start price 100, index 0 and PriceLevel 2 that is 100 × 1.07² = 114.49, while
    // the next one costs about 122.50.
    const float price = GetRocketPrice(index);
    if (price > gc->Coins()) {
      EventManager::TriggerEvent(GameEvent::NOT_ENOUGH_MONEY);
      PlaySound(Constants::SOUND_CLICK, kRefusalPitch);
    } else if (PlaceNewRocket(index, true)) {
      gc->SetCoins(
          AddCoins(gc->Coins(),
                   -static_cast<double>(price)));  // announces COINS_CHANGED only when it changed
      EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
    }
  }
  gc->Save();
}

void RocketManager::NewRocketForCrystal(int index) {
  LogNewRocket(index);
  GameController* gc = GameController::Instance();
  if (!gc) {
    eng::Log::Error(RocketsLog::NoGameController,
                    "ROCKET MANAGER: NewRocketForCrystal without a game controller");
    return;
  }
  if (ValidIndex(index, "NewRocketForCrystal")) {
    const std::int32_t price = GetRocketPriceInCrystals(index);
    if (gc->Crystals() < price) {
      gc->GoToCrystalsShop();
    } else if (PlaceNewRocket(index, true)) {
      // The price is widened to 64 bits before the minus sign, so negating it cannot overflow.
      gc->SetCrystals(AddCrystals(gc->Crystals(), -std::int64_t{price}));
      EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
      EventManager::TriggerEvent(GameEvent::BUY_ROCKET_FOR_CRYSTALS);
    }
  }
  gc->Save();
}

// No balance is touched, but the price level still goes up, so a free rocket makes the next coin
// purchase of its level dearer, until MaxPriceLevel is reached.
void RocketManager::NewRocketFree(int index) {
  LogNewRocket(index);
  if (PlaceNewRocket(index, true)) EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  if (GameController* gc = GameController::Instance()) gc->Save();
}

void RocketManager::NewDefaultRocket() {
  GameController* gc = GameController::Instance();
  // Player level 12 buys rocket 4; levels up to 8 buy rocket 0.
  NewRocket(DefaultRocketIndex(gc ? gc->Level() : 0));
}

eng::GameObject* RocketManager::GetModel(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= models.size()) return nullptr;
  eng::GameObject* model = models[index];
  return model && model->IsAlive() ? model : nullptr;
}

eng::GameObject* RocketManager::GetModelBody(int index) const {
  eng::GameObject* model = GetModel(index);
  Rocket* rocket = model ? model->GetComponent<Rocket>() : nullptr;
  return rocket ? rocket->body : nullptr;
}

const eng::Material* RocketManager::GameMat(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= gameMats.size()) return nullptr;
  return &gameMats[index];
}

const eng::Material* RocketManager::ShopMat(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= shopMats.size()) return nullptr;
  return &shopMats[index];
}

void RocketManager::SetMaterial(eng::GameObject* object, const eng::Material& material) {
  if (!object || !object->IsAlive()) return;
  for (eng::MeshRenderer* r : object->GetComponentsInChildren<eng::MeshRenderer>(true))
    r->material = material;
}

void RocketManager::RemapReferences(const eng::CloneMap& map) {
  // Taken by reference so that Remap can rewrite the entries in place; the materials are held by
  // value and need no remapping.
  for (eng::GameObject*& model : models) map.Remap(model);
}

}  // namespace game
