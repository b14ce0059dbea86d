/*
 * Fills the damage and rocket booster tables from two JSON files in one directory. Both files are
 * read and parsed before either table is cleared, so a missing file leaves the earlier contents in
 * place.
 */
#include "app/sim/catalog.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace sim {
namespace {

nlohmann::json Read(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return nullptr;
  }
  // With exceptions off, bad JSON comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) error = path + " is not JSON";
  return j.is_discarded() ? nlohmann::json() : j;
}

}  // namespace

bool Catalog::Load(const std::string& dir, std::string& error) {
  const nlohmann::json rockets = Read(dir + "/RocketGameData.json", error);
  const nlohmann::json boosters = Read(dir + "/BoosterGameData.json", error);
  // `error` must come in empty: leftover text counts as a failure here.
  if (!error.empty()) return false;
  try {
    damage.clear();
    for (const auto& r : rockets.at("RocketList")) damage.push_back(r.at("damage").get<float>());
    rocketBoost.clear();
    for (const auto& b : boosters.at("BoosterList")) {
      if (b.at("m_type") != "Rocket") continue;
      for (const auto& row : b.at("m_levelData")) {
        const std::size_t level = row.at("m_level").get<std::size_t>();
        // Rows may come in any order: level 3 first makes four entries, with 0 to 2 zero until
        // their rows arrive.
        if (rocketBoost.size() <= level) rocketBoost.resize(level + 1);
        rocketBoost[level] = {row.at("m_multiplier").get<float>(), row.at("m_price").get<float>()};
      }
    }
  } catch (const nlohmann::json::exception& e) {
    error = std::string("the catalogs do not read: ") + e.what();
    return false;
  }
  if (damage.empty()) error = "the rocket catalog is empty";
  return error.empty();
}

}  // namespace sim
