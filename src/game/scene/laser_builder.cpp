#include "game/scene/laser_builder.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/layers.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "game/battlefield/disabler.h"
#include "game/battlefield/effect_pulse.h"
#include "game/battlefield/laser_strike.h"
#include "game/battlefield/pool.h"
#include "game/scene/battlefield_builder.h"

namespace game::scene {

namespace {

// The beam: a white-hot core inside a wide red sheath, thinning to nothing over its life.
constexpr glm::vec4 kBeamCore{1.00f, 0.93f, 0.86f, 1.0f};
constexpr glm::vec4 kBeamCoreGlow{1.00f, 0.62f, 0.45f, 1.0f};
constexpr glm::vec4 kBeamSheath{1.00f, 0.30f, 0.12f, 0.55f};
constexpr glm::vec4 kBeamSheathGlow{0.85f, 0.18f, 0.08f, 1.0f};
constexpr glm::vec4 kSpark{1.00f, 0.72f, 0.30f, 1.0f};
constexpr glm::vec4 kFlash{1.00f, 0.80f, 0.35f, 0.9f};
constexpr glm::vec4 kFlashGlow{1.00f, 0.45f, 0.10f, 1.0f};
// The flash stands this far out of the wall, towards the camera, so the wall does not hide it.
constexpr glm::vec3 kFlashOut{0.0f, 0.0f, -8.0f};
constexpr float kBeamCoreThickness = 0.45f;
constexpr float kBeamSheathThickness = 1.6f;

// A rod along the beam's +Z from its origin; the cylinder stands along +Y, so a quarter turn about
// X lays it down.
eng::GameObject* Rod(eng::Engine& engine, eng::Transform* beam, const char* name, float thickness,
                     const glm::vec4& color, const glm::vec4& glow) {
  eng::GameObject* rod = engine.CreateObject(name, beam);
  rod->transform().SetLocalRotation(
      glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
  rod->transform().SetLocalPosition({0.0f, 0.0f, kLaserBeamLength * 0.5f});
  rod->transform().SetLocalScale({thickness, kLaserBeamLength, thickness});
  auto* mesh = rod->AddComponent<eng::MeshRenderer>();
  mesh->shape = eng::MeshShape::Cylinder;
  mesh->segments = 8;
  mesh->castShadows = false;
  mesh->material = eng::Material(color);
  mesh->material.SetColor(eng::Material::kEmission, glow);
  return rod;
}

eng::GameObject* BuildBeam(eng::Engine& engine, eng::Transform* pool, int index) {
  eng::GameObject* beam = engine.CreateObject("LaserBeam" + std::to_string(index), pool);
  // The pool counts a beam as free once it is off again.
  beam->AddComponent<Disabler>()->time = kLaserBeamSeconds;
  eng::Transform* b = &beam->transform();
  Rod(engine, b, "beam", kBeamCoreThickness, kBeamCore, kBeamCoreGlow)
      ->AddComponent<eng::Animator>();
  Rod(engine, b, "sheath", kBeamSheathThickness, kBeamSheath, kBeamSheathGlow);
  // Thick at the shot and for most of its life, then thinning fast across its length's axis
  // only; the Disabler switches it off.
  auto* pulse = beam->AddComponent<EffectPulse>();
  pulse->duration = kLaserBeamSeconds;
  pulse->fromScale = {1.6f, 1.6f, 1.0f};
  pulse->toScale = {0.1f, 0.1f, 1.0f};
  pulse->fromAlpha = 1.0f;
  pulse->toAlpha = 0.3f;
  pulse->scaleLate = true;
  pulse->playOnEnable = true;
  pulse->deactivateAtEnd = false;

  beam->SetActive(false);
  return beam;
}

// The hit flash: a white-hot ball and a ring facing the camera, both swelling and fading fast.
eng::GameObject* BuildHitFlash(eng::Engine& engine, eng::Transform* parent) {
  eng::GameObject* flash = engine.CreateObject("LaserHitFlash", parent);
  eng::GameObject* ball = engine.CreateObject("ball", &flash->transform());
  ball->transform().SetLocalPosition(kFlashOut);
  auto* ballMesh = ball->AddComponent<eng::MeshRenderer>(eng::MeshShape::Sphere, kFlash);
  ballMesh->castShadows = false;
  ballMesh->material.SetColor(eng::Material::kEmission, kFlashGlow);
  auto* ballPulse = ball->AddComponent<EffectPulse>();
  ballPulse->duration = kLaserFlashSeconds;
  ballPulse->fromScale = glm::vec3(6.0f);
  ballPulse->toScale = glm::vec3(18.0f);
  ball->SetActive(false);

  eng::GameObject* ring = engine.CreateObject("ring", &flash->transform());
  ring->transform().SetLocalPosition(kFlashOut);
  ring->transform().SetLocalRotation(
      glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
  auto* ringMesh = ring->AddComponent<eng::MeshRenderer>(eng::MeshShape::Torus, kSpark);
  ringMesh->tubeRadius = 0.05f;
  ringMesh->segments = 32;
  ringMesh->castShadows = false;
  ringMesh->material.SetColor(eng::Material::kEmission, kFlashGlow);
  auto* ringPulse = ring->AddComponent<EffectPulse>();
  ringPulse->duration = kLaserRingSeconds;
  ringPulse->fromScale = glm::vec3(8.0f);
  ringPulse->toScale = glm::vec3(32.0f);
  ring->SetActive(false);
  return flash;
}

eng::ParticleSystem* BuildExplosion(eng::Engine& engine, eng::Transform* parent) {
  auto* ps = engine.CreateObject("LaserExplosion", parent)->AddComponent<eng::ParticleSystem>();
  ps->loop = false;
  ps->playOnAwake = false;
  ps->duration = 0.4f;
  ps->startLifetime = 0.5f;
  ps->startSpeed = 9.0f;
  ps->startSize = 0.9f;
  ps->startColor = kSpark;
  // No steady stream: each play emits just the burst of 30, and the cap of 60 leaves room for two
  // bursts at once.
  ps->emissionRate = 0.0f;
  ps->burstCount = 30;
  ps->maxParticles = 60;
  ps->shape = eng::ParticleShape::Sphere;
  ps->shapeRadius = 0.8f;
  ps->gravityModifier = 0.6f;
  return ps;
}

}  // namespace

LaserStrike* BuildLaserStrike(eng::Engine& engine, const GameLayers& layers) {
  eng::GameObject* root = engine.CreateObject("LaserStrike");
  auto* laser = root->AddComponent<LaserStrike>();
  laser->buildingLayer = eng::LayerMask::Bit(layers.building);
  laser->cooldownTime = kLaserCooldownSeconds;
  laser->fxPos = {0.0f, kLaserBeamHeight, kLaserBeamZ};

  eng::GameObject* poolObject = engine.CreateObject("LaserPool", &root->transform());
  for (int i = 0; i < kLaserBeamCount; ++i) BuildBeam(engine, &poolObject->transform(), i);
  laser->fxPool = poolObject->AddComponent<Pool>();
  laser->explosionParticles = BuildExplosion(engine, &root->transform());
  laser->hitFlash = BuildHitFlash(engine, &root->transform());
  return laser;
}

}  // namespace game::scene
