#include "game/battlefield/castle_scene_readers.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scenes.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_data.h"
#include "game/battlefield/castle_phase.h"

namespace game {
namespace {

// Box around a model, in the frame of the object the model's parts were placed in.
struct ModelBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool empty = true;

  // The first point replaces the zeros instead of extending them; otherwise the box would reach to
  // the origin. Points at heights 2 and 5 give 2..5, not 0..5.
  void Add(const glm::vec3& p) {
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

eng::GameObject* NewChild(eng::Engine& engine, const std::string& name, eng::Transform& parent,
                          int layer) {
  eng::GameObject* go = engine.CreateObject(name, &parent);
  go->layer = layer;
  return go;
}

// One mesh object per part below `parent`; every shape fits the unit cube, so the corners of
// the transformed cube bound it.
void BuildModel(eng::Engine& engine, eng::Transform& parent, const std::vector<CastlePart>& parts,
                int layer, ModelBounds& bounds) {
  static const glm::vec4 kNoEmission{0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const CastlePart& part = parts[i];
    eng::GameObject* go = NewChild(engine, "Part" + std::to_string(i), parent, layer);
    eng::Transform& t = go->transform();
    t.SetLocalPosition(part.position);
    t.SetLocalEulerAngles(part.rotation);
    t.SetLocalScale(part.scale);
    auto* renderer = go->AddComponent<eng::MeshRenderer>(part.shape, part.color1);
    if (part.color2 != part.color1)
      renderer->material.SetColor(eng::Material::kColor2, part.color2);
    if (part.emission != kNoEmission)
      renderer->material.SetColor(eng::Material::kEmission, part.emission);
    // Includes the parent's own matrix, so the bounds are in the frame above `parent` and contain
    // its scale. With a model scale of 2, a unit box at y = 0.5 reaches from 0 to 2.
    const glm::mat4 m = parent.LocalMatrix() * t.LocalMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of `corner` choose the sign per axis: 5 is binary 101 and gives x = +0.5, y
      // = -0.5, z = +0.5.
      const glm::vec3 c((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                        (corner & 4) ? 0.5f : -0.5f);
      bounds.Add(glm::vec3(m * glm::vec4(c, 1.0f)));
    }
  }
}

// A short burst in the castle's explosion colour, sized to the first (largest) phase.
void BuildExplosion(eng::Engine& engine, Castle& castle, eng::Transform& building,
                    const CastleData& data, const ModelBounds& firstPhase, int layer) {
  eng::GameObject* go = NewChild(engine, "PSExplode", building, layer);
  const glm::vec3 size = firstPhase.empty ? glm::vec3(10.0f) : firstPhase.size();
  // The larger ground extent drives speed, size and radius; height is left out. A phase 8 wide, 12
  // high and 6 deep gives width 8, so speed 4.8, size 0.96 and radius 2.4. The lower limit of 1
  // keeps a very thin model from shrinking the burst to nothing.
  const float width = std::max({size.x, size.z, 1.0f});
  // The centre was measured in the phase object's frame but is used in the building's. The two
  // agree as long as phase objects get no position, rotation or scale of their own.
  go->transform().SetLocalPosition(firstPhase.empty ? glm::vec3(0.0f) : firstPhase.center());
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 0.6f;
  ps->startLifetime = 1.4f;
  ps->startSpeed = 0.6f * width;
  ps->startSize = 0.12f * width;
  ps->startColor = data.explosionColor;
  ps->gravityModifier = 0.5f;
  // No steady emission: the 90 particles of the burst are the whole effect.
  ps->emissionRate = 0.0f;
  ps->burstCount = 90;
  ps->maxParticles = 150;
  ps->shape = eng::ParticleShape::Sphere;
  ps->shapeRadius = 0.3f * width;
  castle.PSExplode = ps;
}

bool ReadCastle(eng::GameObject& go, const nlohmann::json& json, eng::SceneReadContext& ctx) {
  CastleData data;
  const eng::JsonReader r = ctx.Reader(json);
  if (!json.is_object() || !Read(r, data)) return false;  // no phases: nothing to fight

  eng::Engine& engine = ctx.engine();
  eng::Transform& building = go.transform();
  auto* castle = go.AddComponent<Castle>();
  castle->color1 = data.color1;
  castle->color2 = data.color2;
  castle->emissionColor = data.emissionColor;

  std::vector<ModelBounds> phaseBounds(data.phases.size());
  for (std::size_t i = 0; i < data.phases.size(); ++i) {
    eng::GameObject* phaseObject =
        NewChild(engine, "Phase" + std::to_string(i), building, go.layer);
    eng::GameObject* model = NewChild(engine, "Model", phaseObject->transform(), go.layer);
    // The scale sits on "Model" and not on the phase object, so the phase's frame stays unscaled
    // and a box collider placed there can take the measured bounds as they are.
    model->transform().SetLocalScale(glm::vec3(data.modelScale));
    BuildModel(engine, model->transform(), data.phases[i].parts, go.layer, phaseBounds[i]);
    auto* phase = phaseObject->AddComponent<CastlePhase>();
    phase->maxHP = data.phases[i].maxHP;
    phase->HP = phase->maxHP;
    phase->model = model;
    castle->phases.push_back(phase);
    if (i > 0) phaseObject->SetActive(false);  // as the castle looks before its Init
  }
  // phaseBounds[0] exists because a record without phases was turned away above.
  BuildExplosion(engine, *castle, building, data, phaseBounds[0], go.layer);

  // The monument stands in the castle's place under the castle's base, ground at the base's
  // origin, so that popping up lifts it to the castle's ground.
  eng::Transform* monumentParent = building.parent() ? building.parent() : &building;
  eng::GameObject* monument = NewChild(engine, "Monument", *monumentParent, go.layer);
  ModelBounds monumentBounds;
  BuildModel(engine, monument->transform(), data.monument, go.layer, monumentBounds);
  monument->SetActive(false);
  castle->monument = monument;

  // phaseBounds is captured by value, since the local vector is gone when this runs. `ctx` and
  // `go` are captured by reference and must live until the deferred calls are done.
  ctx.Defer([&ctx, &go, castle, phaseBounds] {
    castle->cameraTarget = go.transform().Find(kCameraTargetName);
    if (!castle->cameraTarget)
      ctx.Error(std::string("the castle has no child \"") + kCameraTargetName +
                "\"; the camera will have nothing to look at");
    if (go.GetComponent<eng::Collider>()) return;
    // Without a collider of its own the castle would be invisible to rockets and taps.
    for (std::size_t i = 0; i < castle->phases.size(); ++i) {
      // A phase without parts has no extent to measure and gets no box.
      if (phaseBounds[i].empty) continue;
      // The box goes on the phase object, so it is switched on and off with the phase and a hidden
      // phase cannot be hit.
      auto* box = castle->phases[i]->gameObject()->AddComponent<eng::BoxCollider>();
      box->center = phaseBounds[i].center();
      box->size = phaseBounds[i].size();
    }
  });
  return true;
}

}  // namespace

void RegisterCastleReaders() {
  if (eng::SceneManager::HasReader(kCastleComponentType)) return;
  // ReadCastle keeps nothing between calls, so this single registration serves any number of level
  // scenes.
  eng::SceneManager::RegisterReader(kCastleComponentType, ReadCastle);
}

}  // namespace game
