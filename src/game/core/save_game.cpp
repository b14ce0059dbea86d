#include "game/core/save_game.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json_reader.h"
#include "engine/log.h"

namespace game {

namespace {

// Ordered members and single-precision numbers: the record's floats are written in their own
// shortest form (12.5, 0.4) instead of the double expansion of a float.
using SaveJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                      std::int64_t, std::uint64_t, float>;

constexpr const char* kWhere = "SAVE GAME: \"MySettings\"";

// JSON has no infinities: a value that ran away is written as the nearest finite one, so the
// record stays readable (the loader then clamps it to what the game can hold).
float Finite(float v) {
  if (std::isnan(v)) return 0.0f;
  if (std::isinf(v)) return v > 0 ? std::numeric_limits<float>::max()
                                  : -std::numeric_limits<float>::max();
  return v;
}

SaveJson IntArray(const std::vector<int>& values) {
  SaveJson a = SaveJson::array();
  for (int v : values) a.push_back(v);
  return a;
}

const char* kMembers[] = {"Coins",
                          "currLevel",
                          "rocketData",
                          "CellRocket",
                          "LauncherCell",
                          "castleLevel",
                          "castlePhase",
                          "castleHP",
                          "lastTimeSaved",
                          "cellsUnlocked",
                          "launchersUnlocked",
                          "launchTimeBoostTimer",
                          "dpsBoostTimer",
                          "Crystals",
                          "boostersData",
                          "enableAds",
                          "tutorialStep",
                          "lastTimeShowRateMe",
                          "disableRateMe",
                          "needLevelRewarded",
                          "isSoundEnabled",
                          "isVibroEnabled"};

// An array of integers where each bad element becomes -1 (an empty cell, no pad link) rather
// than 0, which would mean "a level-0 rocket" or "cell 0".
bool ReadIndexArray(const nlohmann::json& doc, const char* member, std::vector<int>& out) {
  auto it = doc.find(member);
  if (it == doc.end() || it->is_null()) return false;
  out.clear();
  if (!it->is_array()) {
    eng::Log::Error(std::string(kWhere) + ": field '" + member + "' should be an array but is " +
                    it->type_name() + "; it is treated as empty");
    return true;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& e = (*it)[i];
    if (e.is_number_integer() && e.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
        e.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
      out.push_back(static_cast<int>(e.get<std::int64_t>()));
    } else {
      eng::Log::Error(std::string(kWhere) + ": field '" + member + "[" + std::to_string(i) +
                      "]' should be an integer but is " + e.dump() + "; it is read as -1");
      out.push_back(-1);
    }
  }
  return true;
}

std::shared_ptr<RocketUserList> ReadRockets(const eng::JsonReader& r) {
  if (!r.Has("rocketData") || r.json()["rocketData"].is_null()) return nullptr;
  auto list = std::make_shared<RocketUserList>();
  if (!r.Field("rocketData", *list)) list->clear();
  return list;
}

// Booster records whose type is not one of the three are left out: read with a default type
// they would pose as the laser and could shadow the real laser record.
std::shared_ptr<BoosterUserList> ReadBoosters(const nlohmann::json& doc) {
  auto it = doc.find("boostersData");
  if (it == doc.end() || it->is_null()) return nullptr;
  auto list = std::make_shared<BoosterUserList>();
  if (!it->is_array()) {
    eng::Log::Error(std::string(kWhere) + ": field 'boostersData' should be an array but is " +
                    it->type_name() + "; it is treated as empty");
    return list;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& e = (*it)[i];
    const std::string where = std::string(kWhere) + ": boostersData[" + std::to_string(i) + "]";
    const nlohmann::json* type = e.is_object() && e.contains("BoosterType") ? &e["BoosterType"]
                                                                             : nullptr;
    if (!type || !type->is_number_integer() || type->get<std::int64_t>() < 0 ||
        type->get<std::int64_t>() >= kBoostersTypeCount) {
      eng::Log::Error(where + " has no booster type 0, 1 or 2 (" + e.dump() + "); it is skipped");
      continue;
    }
    BoosterUserData record;
    Read(eng::JsonReader(e, where), record);
    list->push_back(record);
  }
  return list;
}

}  // namespace

std::string ToJson(const SaveGame& s) {
  SaveJson j = SaveJson::object();
  j["Coins"] = Finite(s.Coins);
  j["currLevel"] = s.currLevel;
  SaveJson rockets = SaveJson::array();
  if (s.rocketData)
    for (const RocketUserData& r : *s.rocketData)
      rockets.push_back(SaveJson{{"ID", r.ID}, {"PriceLevel", r.PriceLevel}});
  j["rocketData"] = std::move(rockets);
  j["CellRocket"] = IntArray(s.CellRocket);
  j["LauncherCell"] = IntArray(s.LauncherCell);
  j["castleLevel"] = s.castleLevel;
  j["castlePhase"] = s.castlePhase;
  j["castleHP"] = Finite(s.castleHP);
  j["lastTimeSaved"] = s.lastTimeSaved;
  j["cellsUnlocked"] = s.cellsUnlocked;
  j["launchersUnlocked"] = s.launchersUnlocked;
  j["launchTimeBoostTimer"] = Finite(s.launchTimeBoostTimer);
  j["dpsBoostTimer"] = Finite(s.dpsBoostTimer);
  j["Crystals"] = s.Crystals;
  SaveJson boosters = SaveJson::array();
  if (s.boostersData)
    for (const BoosterUserData& b : *s.boostersData)
      boosters.push_back(
          SaveJson{{"BoosterType", static_cast<std::int32_t>(b.BoosterType)}, {"Level", b.Level}});
  j["boostersData"] = std::move(boosters);
  j["enableAds"] = s.enableAds;
  j["tutorialStep"] = s.tutorialStep;
  j["lastTimeShowRateMe"] = s.lastTimeShowRateMe;
  j["disableRateMe"] = s.disableRateMe;
  j["needLevelRewarded"] = s.needLevelRewarded;
  j["isSoundEnabled"] = s.isSoundEnabled;
  j["isVibroEnabled"] = s.isVibroEnabled;
  return j.dump();
}

bool FromJson(const std::string& text, SaveGame& out, std::string& error) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "the text is not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = std::string("the text should be a JSON object but is ") + doc.type_name();
    return false;
  }
  bool any = false;
  for (const char* m : kMembers) any = any || doc.contains(m);
  if (!any) {
    error = "the object has none of the save record's members";
    return false;
  }

  SaveGame s;
  const eng::JsonReader r(doc, kWhere);
  r.Field("Coins", s.Coins);
  r.Field("currLevel", s.currLevel);
  s.rocketData = ReadRockets(r);
  s.hasCellRocket = ReadIndexArray(doc, "CellRocket", s.CellRocket);
  s.hasLauncherCell = ReadIndexArray(doc, "LauncherCell", s.LauncherCell);
  r.Field("castleLevel", s.castleLevel);
  r.Field("castlePhase", s.castlePhase);
  r.Field("castleHP", s.castleHP);
  r.Field("lastTimeSaved", s.lastTimeSaved);
  r.Field("cellsUnlocked", s.cellsUnlocked);
  r.Field("launchersUnlocked", s.launchersUnlocked);
  r.Field("launchTimeBoostTimer", s.launchTimeBoostTimer);
  r.Field("dpsBoostTimer", s.dpsBoostTimer);
  r.Field("Crystals", s.Crystals);
  s.boostersData = ReadBoosters(doc);
  r.Field("enableAds", s.enableAds);
  r.Field("tutorialStep", s.tutorialStep);
  r.Field("lastTimeShowRateMe", s.lastTimeShowRateMe);
  r.Field("disableRateMe", s.disableRateMe);
  r.Field("needLevelRewarded", s.needLevelRewarded);
  r.Field("isSoundEnabled", s.isSoundEnabled);
  r.Field("isVibroEnabled", s.isVibroEnabled);
  out = std::move(s);
  error.clear();
  return true;
}

}  // namespace game
