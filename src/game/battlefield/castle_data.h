// Castle record of a level scene, and the fixed names of the level scenes.
//
// A level scene "Level0".."Level7" (file data/scenes/LevelN.json) has a root object
// "CylinderBase" whose child "Building" carries the component entry {"type": "Castle", ...}; the
// rest of that entry is a `CastleData`. The castle's colliders and objects are on the physics
// layer "Building", and "Building" has a child "CameraTarget" that the camera looks at.
//
// `CastleData` is what the Castle component needs to build itself: the phases in the order they
// are fought (hit points and the model shown while the phase stands), the monument that replaces
// the castle after it falls, the three colours the board's platform takes on, and the tint of the
// explosion played when a phase falls. Models are lists of engine mesh parts placed in the
// phase's (or monument's) local frame, ground at y = 0. `modelScale` (optional, default 1) draws
// the phase models that much larger about their ground point: it sizes the look only; the
// castle's own colliders, its camera target and where rockets aim stay as the scene gives them
// (the phase boxes made for a castle without a collider of its own follow the drawn model).
//
// Reading: a castle needs at least one phase and every phase more than 0 hit points; wrong or
// missing fields are logged "RESOURCES: <file>: CylinderBase/Building/Castle: field '<path>' ..."
// and keep their defaults. Nothing throws.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/render.h"

namespace eng {
class JsonReader;
}  // namespace eng

namespace game {

constexpr int kLevelSceneCount = 8;
constexpr const char* kLevelScenePrefix = "Level";
constexpr const char* kCylinderBaseName = "CylinderBase";
constexpr const char* kBuildingName = "Building";
constexpr const char* kCameraTargetName = "CameraTarget";
constexpr const char* kBuildingLayerName = "Building";
constexpr const char* kCastleComponentType = "Castle";

// One mesh of a model. Rotation is Euler degrees; scale sizes the unit shape; color2 (the
// bottom of the vertical gradient) equals color1 when the data leaves it out.
struct CastlePart {
  eng::MeshShape shape = eng::MeshShape::Box;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
  glm::vec4 color1{1.0f};
  glm::vec4 color2{1.0f};
  glm::vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
};

struct CastlePhaseData {
  float maxHP = 0.0f;  // hit points when fresh, > 0
  std::vector<CastlePart> parts;
};

struct CastleData {
  std::string name;
  std::vector<CastlePhaseData> phases;  // fought in this order
  std::vector<CastlePart> monument;
  glm::vec4 color1{0.55f, 0.78f, 0.95f, 1.0f};         // board platform, top
  glm::vec4 color2{0.25f, 0.45f, 0.7f, 1.0f};          // board platform, bottom
  glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};     // board platform glow
  glm::vec4 explosionColor{1.0f, 0.55f, 0.15f, 1.0f};  // tint of the phase explosion
  float modelScale = 1.0f;                             // size of the phase models, > 0
};

// Largest modelScale a castle may ask for; beyond it the castle would swallow the board's view.
constexpr float kMaxCastleModelScale = 4.0f;

bool Read(const eng::JsonReader& r, CastlePart& out);
bool Read(const eng::JsonReader& r, CastlePhaseData& out);
bool Read(const eng::JsonReader& r, CastleData& out);

// Reads a {"type": "Castle", ...} component entry of the level scene file `fileName`. True when
// nothing was logged.
bool ReadCastleData(const nlohmann::json& component, CastleData& out, const std::string& fileName);

// Finds CylinderBase → Building → the "Castle" component entry in a level scene document, and
// reads it. Logs which step is missing and returns false when the scene lacks one.
bool ReadLevelSceneCastle(const nlohmann::json& scene, CastleData& out,
                          const std::string& fileName);

// Sum of the phases' maxHP: the castle's total hit points when fresh.
float CastleMaxHP(const CastleData& castle);

// "Level" + index.
std::string LevelSceneName(int index);
// The scene after `index`: 0 after 7 (or anything above), else index + 1.
int NextBuildingIndex(int index);

}  // namespace game
