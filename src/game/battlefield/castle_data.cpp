/*
 * Finds the castle in a level scene's JSON and reads it into plain data, checking values on the
 * way. ReadLevelSceneCastle goes from root object to child to component by name and hands the
 * entry to ReadCastleData, which runs the nested Read functions for castle, phases and parts. Many
 * bad values are logged and replaced by a usable default, while a castle without phases makes its
 * Read fail. The small helpers at the end work out total hit points, scene names and the order of
 * levels.
 */
#include "game/battlefield/castle_data.h"

#include <string_view>

#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/data_fields.h"

namespace game {
namespace {

// The first element of `array` (an array of objects) whose `key` is the string `value`.
const nlohmann::json* FindByString(const nlohmann::json& owner, std::string_view array,
                                   std::string_view key, std::string_view value) {
  // The result points into `owner`, so it is valid only while that JSON lives unchanged. A missing
  // or wrongly typed list gives null, just like no match.
  if (!owner.is_object()) return nullptr;
  auto list = owner.find(array);
  if (list == owner.end() || !list->is_array()) return nullptr;
  for (const nlohmann::json& item : *list) {
    if (!item.is_object()) continue;
    auto field = item.find(key);
    // The type is tested first because get<std::string> throws on a value that is not a string.
    if (field != item.end() && field->is_string() && field->get<std::string>() == value)
      return &item;
  }
  return nullptr;
}

}  // namespace

bool Read(const eng::JsonReader& r, CastlePart& out) {
  ReadShapeField(r, "shape", out.shape);
  r.Field("position", out.position);
  r.Field("rotation", out.rotation);
  if (r.Field("scale", out.scale)) {
    for (int i = 0; i < 3; ++i) {
      // One bad component resets the whole scale, so (2, 0, 3) becomes (1, 1, 1); the break keeps
      // it to one error per part.
      if (out.scale[i] > 0.0f) continue;
      r.Error("scale", "should have every component above 0; the part is drawn at scale 1");
      out.scale = glm::vec3(1.0f);
      break;
    }
  }
  ReadColorField(r, "color1", out.color1);
  // The place between the two reads matters: earlier it would copy a `color1` not yet read, later
  // it would overwrite the `color2` from the data.
  out.color2 = out.color1;  // a flat colour unless the data gives a gradient
  ReadColorField(r, "color2", out.color2);
  ReadColorField(r, "emission", out.emission);
  WarnUnknownFields(r, {"shape", "position", "rotation", "scale", "color1", "color2", "emission"});
  return true;
}

bool Read(const eng::JsonReader& r, CastlePhaseData& out) {
  // A phase without hit points would fall to the first hit; 1 keeps it a phase while the log
  // says what to fix.
  if (r.Require("maxHP", out.maxHP))
    CheckAbove(r, "maxHP", out.maxHP, 0.0f, 1.0f);
  else
    out.maxHP = 1.0f;
  r.Field("parts", out.parts);
  WarnUnknownFields(r, {"maxHP", "parts"});
  return true;
}

bool Read(const eng::JsonReader& r, CastleData& out) {
  r.Field("name", out.name);
  r.Require("phases", out.phases);
  // Catches a list that is present but empty as well as one that was not read.
  if (out.phases.empty()) {
    r.Error("phases", "should list at least one phase");
    return false;
  }
  r.Field("monument", out.monument);
  ReadColorField(r, "color1", out.color1);
  ReadColorField(r, "color2", out.color2);
  ReadColorField(r, "emissionColor", out.emissionColor);
  ReadColorField(r, "explosionColor", out.explosionColor);
  // The range is tested only when the field was read, and the negated form refuses NaN too. A
  // scale of 0 becomes 1, while exactly kMaxCastleModelScale is kept.
  if (r.Field("modelScale", out.modelScale) &&
      !(out.modelScale > 0.0f && out.modelScale <= kMaxCastleModelScale)) {
    r.Error("modelScale", "should be above 0 and at most " +
                              std::to_string(static_cast<int>(kMaxCastleModelScale)) +
                              "; the castle is drawn at scale 1");
    out.modelScale = 1.0f;
  }
  // "type" is listed although nothing here reads it: the component lookup matches on it, so it
  // belongs in the entry.
  WarnUnknownFields(r, {"type", "name", "phases", "monument", "color1", "color2", "emissionColor",
                        "explosionColor", "modelScale"});
  return true;
}

bool ReadCastleData(const nlohmann::json& component, CastleData& out, const std::string& fileName) {
  eng::JsonReader r(component, "RESOURCES: " + fileName + ": " + kCylinderBaseName + "/" +
                                   kBuildingName + "/" + kCastleComponentType);
  if (!component.is_object()) {
    r.Error("the component entry should be an object");
    return false;
  }
  // Read runs first and ok() is asked afterwards, so the result takes in what the reader met along
  // the way.
  const bool read = Read(r, out);
  return read && r.ok();
}

bool ReadLevelSceneCastle(const nlohmann::json& scene, CastleData& out,
                          const std::string& fileName) {
  const std::string where = "RESOURCES: " + fileName + ": ";
  const nlohmann::json* base = FindByString(scene, "objects", "name", kCylinderBaseName);
  // Each lookup searches one list only and does not descend, so a base nested below another object
  // is not found.
  if (!base) {
    eng::Log::Error(GameDataLog::SceneHasNoBase,
                    where + "no root object \"" + kCylinderBaseName + "\" in \"objects\"");
    return false;
  }
  const nlohmann::json* building = FindByString(*base, "children", "name", kBuildingName);
  if (!building) {
    eng::Log::Error(GameDataLog::SceneHasNoBuilding,
                    where + "\"" + kCylinderBaseName + "\" has no child \"" + kBuildingName + "\"");
    return false;
  }
  const nlohmann::json* castle =
      FindByString(*building, "components", "type", kCastleComponentType);
  if (!castle) {
    eng::Log::Error(GameDataLog::SceneHasNoCastle, where + "\"" + kBuildingName + "\" has no \"" +
                                                       kCastleComponentType + "\" component");
    return false;
  }
  return ReadCastleData(*castle, out, fileName);
}

// Phases of 100, 150 and 250 give 500; a castle without phases gives 0.
float CastleMaxHP(const CastleData& castle) {
  float total = 0.0f;
  for (const CastlePhaseData& phase : castle.phases) total += phase.maxHP;
  return total;
}

std::string LevelSceneName(int index) {
  return kLevelScenePrefix + std::to_string(index);
}

int NextBuildingIndex(int index) {
  // Wraps after the last level: with a count of 10, index 8 gives 9 and 9 gives 0. An index beyond
  // the end also gives 0.
  return index >= kLevelSceneCount - 1 ? 0 : index + 1;
}

}  // namespace game
