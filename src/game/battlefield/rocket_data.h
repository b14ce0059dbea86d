// Rocket catalog records and pricing.
//
// `RocketGameData` is the resource "RocketGameData": one `RocketData` per rocket level, listed
// in ascending `id` with `id` equal to the position (prices, models and looks are looked up by
// position, crystal prices by id; the reader enforces the two agree). `RocketUserData` is the
// player's purchase count of one level, stored in the save record.
//
// A level's model and its board and shop materials are built from `RocketLook` by the rocket
// manager: the body is a Cylinder (diameter 2 × bodyRadius, height bodyLength), the nose a mesh of
// `noseShape` on top, `finCount` fins of `finShape` around the tail, `stripeCount` bands on the
// body and `boosterCount` side boosters. The shop preview uses the same colours with
// `emissionColor` added, so higher levels glow.
//
// Reading: wrong fields are logged as "RESOURCES: <file>: field '<path>' ..." and keep their
// defaults; missing required fields (id, name, startPrice, damage) are logged too. The pricing
// functions are pure and single precision, as the shop and the heads-up display show them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/render.h"

namespace eng {
class JsonReader;
}  // namespace eng

namespace game {

struct RocketLook {
  glm::vec4 bodyColor{0.86f, 0.86f, 0.9f, 1.0f};
  glm::vec4 stripeColor{0.82f, 0.16f, 0.12f, 1.0f};
  glm::vec4 noseColor{0.82f, 0.16f, 0.12f, 1.0f};
  glm::vec4 finColor{0.3f, 0.3f, 0.36f, 1.0f};
  glm::vec4 flameColor{1.0f, 0.62f, 0.2f, 1.0f};    // trail and launch flash
  glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};  // glow; black = none
  float bodyLength = 1.2f;                          // world units, > 0
  float bodyRadius = 0.25f;                         // world units, > 0
  float noseLength = 0.45f;                         // world units, > 0
  eng::MeshShape noseShape = eng::MeshShape::Cone;
  int finCount = 3;       // 0..8
  float finSize = 0.35f;  // span beyond the body, world units, >= 0
  // Box: a flat plate; Wedge: a swept fin, tall at the body and sloping to its tip.
  eng::MeshShape finShape = eng::MeshShape::Box;
  int stripeCount = 1;   // 0..6
  int boosterCount = 0;  // 0..8
};

struct RocketData {
  std::int32_t id = 0;
  std::string name;
  float startPrice = 0.0f;  // coins for the first purchase
  float damage = 0.0f;      // one hit on the castle
  std::string desc;
  std::int32_t priceLevel = 0;    // purchase count a new player starts with
  std::int32_t CrystalPrice = 0;  // price in crystals
  RocketLook look;
};

struct RocketUserData {
  std::int32_t ID = 0;          // catalog id (= position)
  std::int32_t PriceLevel = 0;  // priced purchases so far: the exponent of the price growth
};

struct RocketGameData {
  static constexpr const char* kResourceName = "RocketGameData";
  std::vector<RocketData> RocketList;
};

// Record readers (eng::JsonReader / eng::Resources::Load). Read(RocketGameData) refuses a
// document without a non-empty "RocketList" array; every other problem is logged and defaulted.
bool Read(const eng::JsonReader& r, RocketLook& out);
bool Read(const eng::JsonReader& r, RocketData& out);
bool Read(const eng::JsonReader& r, RocketUserData& out);
bool Read(const eng::JsonReader& r, RocketGameData& out);

// Reads the catalog document `json` of file `fileName`. True when nothing at all was wrong;
// false when anything was logged (the usable part is still in `out`).
bool ReadRocketGameData(const nlohmann::json& json, RocketGameData& out,
                        const std::string& fileName);

// The player's record as it is saved: {"ID": .., "PriceLevel": ..}.
nlohmann::json ToJson(const RocketUserData& data);

// Growth of the coin price per purchase: 1.07 for level 0, 1.175 for every other level.
constexpr float kFirstRocketPriceGrowth = 1.07f;
constexpr float kRocketPriceGrowth = 1.175f;
float RocketPriceGrowth(int idx);

// startPrice × growth(idx) ^ priceLevel, single precision.
float CalculatePrice(int idx, float startPrice, int priceLevel);
// The highest price level whose price is still a finite number (a float runs out near 3.4e38:
// level 0 after about 1,300 purchases, the others after about 550, fewer for a dearer start
// price). Saved levels above it are read as it, and purchases never raise a level past it, so
// no price is ever infinite.
int MaxPriceLevel(int idx, float startPrice);
// The coin price of the next purchase of level `index`: catalog entry `index` priced at the
// PriceLevel of the player's record `index`; 0 when either list has no such position.
float GetRocketPrice(const std::vector<RocketData>& catalog,
                     const std::vector<RocketUserData>& records, int index);
// `CrystalPrice` of the entry whose id is `index`; 0 when there is none.
std::int32_t GetRocketPriceInCrystals(const std::vector<RocketData>& catalog, int index);
// The level the buy button sells: eight below the player's level, never below 0.
int DefaultRocketIndex(int level);

}  // namespace game
