#include "game/battlefield/rocket_template.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "game/battlefield/rocket.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265358979f;

// The catalog sizes its rockets in its own units, which read too small on the board seen from the
// player's camera: the visible body is drawn larger, the wide late rockets less so, so that they
// still stand clear of their neighbours on the pads.
float BodyScale(float width) {
  return width > 0.0f ? std::min(kRocketBodyScale, kRocketMaxBodyWidth / width) : kRocketBodyScale;
}

eng::GameObject* Part(eng::Engine& engine, eng::GameObject* parent, const char* name,
                      eng::MeshShape shape, const glm::vec4& color, const glm::vec3& position,
                      const glm::vec3& scale, float yawDegrees = 0.0f) {
  eng::GameObject* go = engine.CreateObject(name, &parent->transform());
  go->transform().SetLocalPosition(position);
  go->transform().SetLocalScale(scale);
  if (yawDegrees != 0.0f) go->transform().SetLocalEulerAngles(glm::vec3(0.0f, yawDegrees, 0.0f));
  go->AddComponent<eng::MeshRenderer>(shape, color);
  return go;
}

eng::ParticleSystem* Effect(eng::Engine& engine, eng::GameObject* parent, const char* name) {
  eng::GameObject* go = engine.CreateObject(name, &parent->transform());
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->playOnAwake = false;
  return ps;
}

glm::vec4 Opaque(glm::vec4 c, float alpha) {
  c.a = alpha;
  return c;
}

}  // namespace

eng::GameObject* BuildRocketTemplate(eng::Engine& engine, const RocketData& data, int level) {
  const RocketLook& look = data.look;
  const float length = std::max(look.bodyLength, 0.01f);
  const float radius = std::max(look.bodyRadius, 0.01f);
  const float nose = std::max(look.noseLength, 0.01f);
  const float fin = std::max(look.finSize, 0.0f);
  const float diameter = 2.0f * radius;

  // Inactive from the start, so nothing of the template wakes up: only its copies fly.
  eng::GameObject* root = engine.CreateObject("Rocket" + std::to_string(level));
  root->SetActive(false);
  auto* rocket = root->AddComponent<Rocket>();
  auto* box = root->AddComponent<eng::BoxCollider>();
  box->isTrigger = true;
  box->center = glm::vec3(0.0f, (length + nose) * 0.5f, 0.0f);
  box->size = glm::vec3(diameter + 2.0f * fin, length + nose, diameter + 2.0f * fin);
  box->SetEnabled(false);  // switched on at take-off

  eng::GameObject* body = engine.CreateObject("body", &root->transform());
  rocket->body = body;
  // The body stands on its origin, the rocket's tail, so it grows upwards from the slot and pad.
  const float scale = BodyScale(diameter + 2.0f * fin);
  body->transform().SetLocalScale(glm::vec3(scale));
  Part(engine, body, "Hull", eng::MeshShape::Cylinder, look.bodyColor, {0.0f, length * 0.5f, 0.0f},
       {diameter, length, diameter});
  Part(engine, body, "Nose", look.noseShape, look.noseColor, {0.0f, length + nose * 0.5f, 0.0f},
       {diameter, nose, diameter});

  const int stripes = std::clamp(look.stripeCount, 0, 6);
  const float bandHeight = length * 0.06f;
  for (int i = 0; i < stripes; ++i) {
    const float y = length * static_cast<float>(i + 1) / static_cast<float>(stripes + 1);
    Part(engine, body, "Stripe", eng::MeshShape::Cylinder, look.stripeColor, {0.0f, y, 0.0f},
         {diameter * 1.04f, bandHeight, diameter * 1.04f});
  }

  const int fins = fin > 0.0f ? std::clamp(look.finCount, 0, 8) : 0;
  // A swept fin is half a plate: it stands taller to read as much.
  const bool swept = look.finShape == eng::MeshShape::Wedge;
  const float finHeight = length * (swept ? 0.5f : 0.35f);
  // An even number of fins starts at the sides, so a pair reads from the front; an odd one has a
  // fin straight back and the others in pairs towards the viewer.
  const float finStart = fins % 2 == 0 ? 0.5f * kPi : 0.0f;
  const float finStep = fins > 0 ? 2.0f * kPi / static_cast<float>(fins) : 0.0f;
  for (int i = 0; i < fins; ++i) {
    const float angle = finStart + finStep * static_cast<float>(i);
    const float out = radius + fin * 0.5f;
    // A wedge rises towards its local -Z; turned with the fin, that is towards the body.
    Part(engine, body, "Fin", look.finShape, look.finColor,
         {std::sin(angle) * out, finHeight * 0.5f, std::cos(angle) * out},
         {0.04f + radius * 0.1f, finHeight, fin}, angle * 180.0f / kPi);
  }

  const int boosters = std::clamp(look.boosterCount, 0, 8);
  const float boosterRadius = radius * 0.4f;
  const float boosterLength = length * 0.5f;
  for (int i = 0; i < boosters; ++i) {
    // Halfway between two fins, spread over the gaps, so the two never overlap; with more
    // boosters than gaps they simply spread round the body.
    float angle = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(boosters);
    if (fins > 0 && boosters <= fins) {
      const int gap = static_cast<int>(std::lround(static_cast<float>(i * fins) /
                                                   static_cast<float>(boosters))) %
                      fins;
      angle = finStart + finStep * (static_cast<float>(gap) + 0.5f);
    }
    const float out = radius + boosterRadius;
    const glm::vec3 at{std::sin(angle) * out, 0.0f, std::cos(angle) * out};
    Part(engine, body, "Booster", eng::MeshShape::Cylinder, look.finColor,
         at + glm::vec3(0.0f, boosterLength * 0.5f, 0.0f),
         {2.0f * boosterRadius, boosterLength, 2.0f * boosterRadius});
    Part(engine, body, "BoosterNose", eng::MeshShape::Cone, look.noseColor,
         at + glm::vec3(0.0f, boosterLength + boosterRadius * 0.75f, 0.0f),
         {2.0f * boosterRadius, boosterRadius * 1.5f, 2.0f * boosterRadius});
  }

  // Effects hang off the root, not the body: the explosion must play once the body is hidden.
  eng::ParticleSystem* trace = Effect(engine, root, "PSTrace");
  trace->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // emits down, out of the tail
  trace->loop = true;
  trace->startLifetime = 0.5f;
  trace->startSpeed = 4.0f;
  trace->startSize = diameter * 0.9f;  // a trail, not a body: many of them fill the sky
  trace->startColor = Opaque(look.flameColor, 0.85f);
  trace->emissionRate = 40.0f;
  trace->shape = eng::ParticleShape::Cone;
  trace->shapeRadius = radius * 0.6f * scale;
  trace->coneAngle = 10.0f;
  trace->maxParticles = 48;
  rocket->PSTrace = trace;

  eng::ParticleSystem* flash = Effect(engine, root, "PSLaunch");
  flash->loop = false;
  flash->duration = 0.3f;
  flash->burstCount = 16;
  flash->emissionRate = 0.0f;
  flash->startLifetime = 0.6f;
  flash->startSpeed = 3.0f;
  flash->startSize = diameter * 1.5f * scale;
  flash->startColor = Opaque(glm::mix(look.flameColor, glm::vec4(1.0f), 0.4f), 0.9f);
  flash->shape = eng::ParticleShape::Sphere;
  flash->shapeRadius = radius * scale;
  flash->maxParticles = 16;
  rocket->PSLaunch = flash;

  eng::ParticleSystem* blast = Effect(engine, root, "PSExplode");
  blast->loop = false;
  blast->duration = 0.5f;
  blast->burstCount = 24;
  blast->emissionRate = 0.0f;
  blast->startLifetime = 0.8f;
  blast->startSpeed = 8.0f;
  blast->startSize = 1.0f + diameter * scale;
  blast->startColor = Opaque(look.flameColor, 1.0f);
  blast->gravityModifier = 0.3f;
  blast->shape = eng::ParticleShape::Sphere;
  blast->shapeRadius = 0.5f;
  blast->maxParticles = 24;
  rocket->PSExplode = blast;
  return root;
}

eng::Material RocketGameMaterial(const RocketLook& look) {
  eng::Material mat(look.noseColor, look.bodyColor);
  mat.name = "RocketGame";
  return mat;
}

eng::Material RocketShopMaterial(const RocketLook& look) {
  eng::Material mat(look.noseColor, look.bodyColor);
  mat.name = "RocketShop";
  mat.SetColor(eng::Material::kEmission, look.emissionColor);
  return mat;
}

}  // namespace game
