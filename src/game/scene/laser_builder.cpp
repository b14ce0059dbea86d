/*
 * Assembles the laser as one object tree: a root with the strike component, a pool of beams that
 * start switched off, and a spark burst. BuildLaserStrike fills in the component's settings, has
 * the two helpers hang their parts under the root, and stores the pool and the burst in the
 * component it returns. Nothing is fired here. Lengths, times and the beam count come from the
 * header, while colours and spark settings are local.
 */
#include "game/scene/laser_builder.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/layers.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "game/battlefield/disabler.h"
#include "game/battlefield/laser_strike.h"
#include "game/battlefield/pool.h"
#include "game/scene/battlefield_builder.h"

namespace game::scene {

namespace {

constexpr glm::vec4 kBeamCore{1.00f, 0.30f, 0.22f, 0.85f};
constexpr glm::vec4 kBeamGlow{1.00f, 0.45f, 0.30f, 1.0f};
constexpr glm::vec4 kSpark{1.00f, 0.72f, 0.30f, 1.0f};
constexpr float kBeamThickness = 0.35f;

eng::GameObject* BuildBeam(eng::Engine& engine, eng::Transform* pool, int index) {
  eng::GameObject* beam = engine.CreateObject("LaserBeam" + std::to_string(index), pool);
  // The pool counts a beam as free once it is off again.
  beam->AddComponent<Disabler>()->time = kLaserBeamSeconds;

  // The cylinder stands along +Y; a quarter turn about X lays it along the beam's +Z, starting at
  // the beam's origin.
  eng::GameObject* rod = engine.CreateObject("beam", &beam->transform());
  rod->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  // The cylinder is centred on its own origin, so it moves forward by half its length: 135 * 0.5 =
  // 67.5, which makes it span z 0 to 135.
  rod->transform().localPosition = {0.0f, 0.0f, kLaserBeamLength * 0.5f};
  // Scale applies before the rotation, so the length belongs in y although the rod ends up lying
  // along z.
  rod->transform().localScale = {kBeamThickness, kLaserBeamLength, kBeamThickness};
  auto* mesh = rod->AddComponent<eng::MeshRenderer>();
  mesh->shape = eng::MeshShape::Cylinder;
  mesh->segments = 8;
  mesh->castShadows = false;
  mesh->material = eng::Material(kBeamCore);
  mesh->material.SetColor(eng::Material::kEmission, kBeamGlow);
  rod->AddComponent<eng::Animator>();

  beam->SetActive(false);
  return beam;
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
  // The field takes a mask, so the layer index is turned into its single bit.
  laser->buildingLayer = eng::LayerMask::Bit(layers.building);
  laser->cooldownTime = kLaserCooldownSeconds;
  laser->fxPos = {0.0f, kLaserBeamHeight, kLaserBeamZ};

  eng::GameObject* poolObject = engine.CreateObject("LaserPool", &root->transform());
  for (int i = 0; i < kLaserBeamCount; ++i) BuildBeam(engine, &poolObject->transform(), i);
  laser->fxPool = poolObject->AddComponent<Pool>();
  laser->explosionParticles = BuildExplosion(engine, &root->transform());
  return laser;
}

}  // namespace game::scene
