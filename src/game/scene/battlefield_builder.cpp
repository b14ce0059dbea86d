#include "game/scene/battlefield_builder.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/camera.h"
#include "engine/camera_rig.h"
#include "engine/camera_rig_brain.h"
#include "engine/camera_rig_path.h"
#include "engine/game_object.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/battlefield/camera_drag.h"
#include "game/battlefield/camera_fitter.h"
#include "game/battlefield/camera_fov_fixer.h"
#include "game/battlefield/camera_manager.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/drop_highlight.h"
#include "game/battlefield/effect_pulse.h"
#include "game/battlefield/langolier.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/model_hider.h"
#include "game/battlefield/platform_colorizer.h"
#include "game/battlefield/platform_position_corrector.h"
#include "game/battlefield/rocket_manager.h"
#include "game/battlefield/rocket_pool.h"
#include "game/battlefield/rocket_template.h"
#include "game/battlefield/shake_platform.h"
#include "game/scene/scene_log_ids.h"
#include "game/ui/buy_button.h"
#include "game/ui/shop_button.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::MeshShape;

// The battlefield's own colours (the castles bring theirs with the level scenes).
namespace colors {
constexpr glm::vec4 kGrass{0.47f, 0.74f, 0.33f, 1.0f};
constexpr glm::vec4 kHill{0.30f, 0.52f, 0.42f, 1.0f};
constexpr glm::vec4 kHillFoot{0.40f, 0.62f, 0.42f, 1.0f};
constexpr glm::vec4 kTreeLeaves{0.20f, 0.47f, 0.24f, 1.0f};
constexpr glm::vec4 kTreeTrunk{0.45f, 0.30f, 0.18f, 1.0f};
constexpr glm::vec4 kRock{0.62f, 0.60f, 0.56f, 1.0f};
constexpr glm::vec4 kPlatformTop{0.86f, 0.78f, 0.62f, 1.0f};
constexpr glm::vec4 kPlatformSide{0.56f, 0.44f, 0.32f, 1.0f};
constexpr glm::vec4 kStageRockTop{0.58f, 0.45f, 0.33f, 1.0f};
constexpr glm::vec4 kStageRockTip{0.33f, 0.25f, 0.19f, 1.0f};
constexpr glm::vec4 kNoEmission{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kSlot{0.97f, 0.93f, 0.84f, 1.0f};
constexpr glm::vec4 kSlotRim{0.83f, 0.74f, 0.58f, 1.0f};
constexpr glm::vec4 kCapsule{0.96f, 0.98f, 1.00f, 0.22f};
constexpr glm::vec4 kCapRing{0.80f, 0.86f, 0.92f, 1.0f};
constexpr glm::vec4 kPadBase{0.36f, 0.38f, 0.44f, 1.0f};
constexpr glm::vec4 kPadPlate{0.95f, 0.62f, 0.20f, 1.0f};
constexpr glm::vec4 kEmptyGlow{1.00f, 0.93f, 0.62f, 0.8f};
constexpr glm::vec4 kIdleGlow{0.55f, 0.85f, 1.00f, 0.8f};
constexpr glm::vec4 kMergeFlash{1.00f, 0.85f, 0.35f, 1.0f};
constexpr glm::vec4 kMergeCore{1.00f, 0.97f, 0.82f, 0.85f};
constexpr glm::vec4 kMergeGlow{0.95f, 0.62f, 0.18f, 1.0f};
// The drop highlight: white for a move, gold for a merge, sky blue for a pad, a dark brick red
// (darker as well as redder, so it reads without its hue) for a drop that would be refused.
constexpr glm::vec4 kDropMove{0.98f, 0.98f, 1.00f, 0.95f};
constexpr glm::vec4 kDropMerge{1.00f, 0.80f, 0.22f, 1.0f};
constexpr glm::vec4 kDropPad{0.40f, 0.84f, 1.00f, 1.0f};
constexpr glm::vec4 kDropRefused{0.45f, 0.16f, 0.14f, 0.9f};
constexpr glm::vec4 kBuyButton{0.36f, 0.74f, 0.29f, 1.0f};
constexpr glm::vec4 kShopButton{0.97f, 0.60f, 0.16f, 1.0f};
constexpr glm::vec4 kButtonBase{0.30f, 0.22f, 0.16f, 1.0f};
constexpr glm::vec4 kSkyTop{0.38f, 0.64f, 0.93f, 1.0f};
constexpr glm::vec4 kSkyBottom{0.96f, 0.86f, 0.72f, 1.0f};
constexpr glm::vec4 kAmbient{0.46f, 0.46f, 0.52f, 1.0f};
constexpr glm::vec4 kSun{1.00f, 0.96f, 0.88f, 1.0f};
}  // namespace colors

// The board's floor sits at layout::kFloorHeight; these are sizes on it.
constexpr float kSlotSize = 3.0f;
constexpr float kSlotRimTube = 0.05f;  // of the rim's diameter
// The cap over a rocket that is on a pad: as wide as the slot's socket, taller than the tallest
// rocket body as the board draws it (about 3.3) with room above it.
constexpr float kCapDiameter = 2.5f;
constexpr float kCapHeight = 3.8f;
// A cell's collider: as wide as the largest rocket with its fins; lower and shallower than the
// slot, so that seen from the camera a cell's box never covers the rocket of the row behind
// above its foot (the finger takes the rocket it sees).
constexpr float kCellColliderWidth = 2.8f;
constexpr float kCellColliderDepth = 2.6f;
constexpr float kCellColliderHeight = 2.0f;
constexpr float kPadDiameter = 2.1f;
constexpr float kPadColliderHeight = 1.2f;
constexpr float kDragPlaneThickness = 0.1f;
// The drag plane's top: as high above the floor as a finger holds a rocket at most (the top of
// a cell's collider). A dragged cell follows the plane's hit point less its grip offset, so a
// rocket held anywhere on its body is carried at or above the floor and never sinks into the
// deck.
constexpr float kDragPlaneLift = kCellColliderHeight;
// The deck under the board: its top a hair under the floor the slots stand on, and thick enough
// to hold the top of the stage below it through the stage's deepest sink and its bob. The sink
// grows as screens narrow (PlatformPositionCorrector: ≈ 3.6 at 9:19.5, ≈ 4.7 at 9:21); the deck
// holds it down to the narrowest phone screens, 9:21.
constexpr float kDeckGap = 0.1f;
constexpr float kDeckWidth = 25.0f;
constexpr float kDeckDepth = 20.0f;
constexpr float kDeckCentreZ = -7.5f;
constexpr float kNarrowestAspect = 9.0f / 21.0f;
constexpr float kInsetThickness = 0.1f;
constexpr float kInsetMargin = 0.5f;
// The stage's top under the deck's top: more than its bob (0.25) and its tilt at the edges.
constexpr float kStageTopBelowDeck = 0.45f;

float DeckThickness() {
  return kStageTopBelowDeck - PlatformPositionCorrector::HeightOffset(kNarrowestAspect) + 0.3f;
}

// The stage's rock: its wide top fits within the deck's bevelled sides (the deck's bottom is 0.75
// of its top) at every height it reaches in the deck, and it tapers on at about the bevel's slope.
constexpr glm::vec3 kStageRock{18.0f, 16.0f, 14.0f};
// The ground under the board: its top, its width and where it starts, near the camera. No wider
// or longer than the views under the board reach on any screen: the renderer may shade a face
// from its corners, and far corners would fog all of it.
constexpr float kGroundHeight = 0.0f;
constexpr float kGroundWidth = 220.0f;
constexpr float kGroundBack = -60.0f;

// Far hills: x, z of the centre, width, height above their foot. Behind every castle and low,
// a band of green over the drum's horizon that leaves the castles against the sky.
constexpr float kHillFoot = -20.0f;
constexpr std::array<glm::vec4, 7> kHills{{{-240.0f, 280.0f, 200.0f, 50.0f},
                                           {-120.0f, 300.0f, 180.0f, 58.0f},
                                           {-10.0f, 310.0f, 170.0f, 46.0f},
                                           {100.0f, 295.0f, 210.0f, 56.0f},
                                           {225.0f, 285.0f, 190.0f, 50.0f},
                                           {-175.0f, 250.0f, 130.0f, 36.0f},
                                           {160.0f, 245.0f, 120.0f, 34.0f}}};

// Drum props show only above this height, about 72° from the drum's top on either side: props
// leaning further, towards the camera or under the drum, are never seen.
constexpr float kPropHorizon = layout::kEnviroPivot.y + 0.3f * layout::kDrumRadius;

// Holder positions: the ten cells open from the start in reading order, the last five in the
// front row from the middle outwards, so the board opens symmetrically.
constexpr std::array<int, 5> kFrontRowColumns{2, 1, 3, 0, 4};
// Pad slots of the row, left to right, in pad order: the six open pads in the middle.
constexpr std::array<int, 10> kPadSlots{2, 3, 4, 5, 6, 7, 1, 8, 0, 9};

GameObject* Make(eng::Engine& engine, const std::string& name, eng::Transform* parent,
                 const glm::vec3& localPosition = glm::vec3(0.0f)) {
  GameObject* go = engine.CreateObject(name, parent);
  go->transform().SetLocalPosition(localPosition);
  return go;
}

eng::MeshRenderer* Mesh(GameObject* go, MeshShape shape, const glm::vec4& top,
                        const glm::vec4& bottom) {
  auto* mesh = go->AddComponent<eng::MeshRenderer>(shape, top);
  if (bottom != top) mesh->material.SetColor(eng::Material::kColor2, bottom);
  return mesh;
}

// A visual part: a child with a mesh, placed and scaled in its parent's space.
GameObject* Part(eng::Engine& engine, const std::string& name, eng::Transform* parent,
                 MeshShape shape, const glm::vec3& localPosition, const glm::vec3& scale,
                 const glm::vec4& top, const glm::vec4& bottom) {
  GameObject* go = Make(engine, name, parent, localPosition);
  go->transform().SetLocalScale(scale);
  Mesh(go, shape, top, bottom);
  return go;
}
GameObject* Part(eng::Engine& engine, const std::string& name, eng::Transform* parent,
                 MeshShape shape, const glm::vec3& localPosition, const glm::vec3& scale,
                 const glm::vec4& color) {
  return Part(engine, name, parent, shape, localPosition, scale, color, color);
}

eng::BoxCollider* Box(GameObject* go, const glm::vec3& center, const glm::vec3& size,
                      bool trigger = false) {
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->center = center;
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

// A small looping glow: a few slow motes, cheap enough for 25 of them to run all game.
eng::ParticleSystem* Glow(eng::Engine& engine, const std::string& name, eng::Transform* parent,
                          const glm::vec4& color, float radius) {
  GameObject* go = Make(engine, name, parent, glm::vec3(0.0f, 0.15f, 0.0f));
  go->transform().SetLocalEulerAngles(glm::vec3(-90.0f, 0.0f, 0.0f));  // emit upwards
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->loop = true;
  ps->playOnAwake = true;
  ps->duration = 2.0f;
  ps->startLifetime = 1.2f;
  ps->startSpeed = 0.6f;
  ps->startSize = 0.25f;
  ps->startColor = color;
  ps->emissionRate = 2.0f;
  ps->maxParticles = 8;
  ps->shape = eng::ParticleShape::Cone;
  ps->shapeRadius = radius;
  ps->coneAngle = 10.0f;
  return ps;
}

// A one-shot burst (the merge flash).
eng::ParticleSystem* Burst(eng::Engine& engine, const std::string& name, eng::Transform* parent,
                           const glm::vec4& color) {
  GameObject* go = Make(engine, name, parent, glm::vec3(0.0f, 1.0f, 0.25f));
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->loop = false;
  ps->playOnAwake = false;
  ps->duration = 0.5f;
  ps->startLifetime = 0.6f;
  ps->startSpeed = 4.0f;
  ps->startSize = 0.35f;
  ps->startColor = color;
  ps->emissionRate = 0.0f;
  ps->burstCount = 24;
  ps->maxParticles = 32;
  ps->shape = eng::ParticleShape::Sphere;
  ps->shapeRadius = 0.6f;
  return ps;
}

// What the merge flash draws besides its sparks, played with them (EffectPulse): a white-gold
// flash where the new rocket stands, a shock ring running out over the board and a star of rays,
// so a merge reads at a glance even among the glows of a full board. None of it takes a random
// number, so the sparks and every shake after them stay what they were.
void BuildMergeBurst(eng::Engine& engine, eng::Transform* burst) {
  auto pulse = [](GameObject* go, float seconds, float from, float to) {
    auto* p = go->AddComponent<EffectPulse>();
    p->duration = seconds;
    p->fromScale = glm::vec3(from);
    p->toScale = glm::vec3(to);
    go->SetActive(false);
  };
  GameObject* flash = Part(engine, "MergeFlash", burst, MeshShape::Sphere, glm::vec3(0.0f),
                           glm::vec3(1.0f), colors::kMergeCore);
  flash->GetComponent<eng::MeshRenderer>()->material.SetColor(eng::Material::kEmission,
                                                              colors::kMergeGlow);
  flash->GetComponent<eng::MeshRenderer>()->castShadows = false;
  pulse(flash, kMergeFlashSeconds, 0.8f, 3.4f);

  // On the slot's floor, 1 unit below the flash's centre.
  GameObject* ring = Part(engine, "MergeRing", burst, MeshShape::Torus, {0.0f, -0.85f, 0.0f},
                          glm::vec3(1.0f), colors::kMergeFlash);
  auto* ringMesh = ring->GetComponent<eng::MeshRenderer>();
  ringMesh->tubeRadius = 0.05f;
  ringMesh->segments = 32;
  ringMesh->castShadows = false;
  ringMesh->material.SetColor(eng::Material::kEmission, colors::kMergeGlow);
  pulse(ring, kMergeRingSeconds, 1.5f, 6.5f);

  // Rays in the plane that faces the camera, each a thin bar pointing out from the middle.
  GameObject* rays = Make(engine, "MergeRays", burst);
  constexpr int kRays = 8;
  for (int i = 0; i < kRays; ++i) {
    const float degrees = 360.0f * static_cast<float>(i) / kRays + 22.5f;
    const float a = glm::radians(degrees);
    GameObject* ray = Part(engine, "ray" + std::to_string(i), &rays->transform(), MeshShape::Box,
                           {1.1f * std::cos(a), 1.1f * std::sin(a), 0.0f}, {0.14f, 0.9f, 0.14f},
                           colors::kMergeCore);
    ray->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees - 90.0f});
    auto* mesh = ray->GetComponent<eng::MeshRenderer>();
    mesh->castShadows = false;
    mesh->material.SetColor(eng::Material::kEmission, colors::kMergeGlow);
  }
  pulse(rays, kMergeRaysSeconds, 0.5f, 2.2f);
}

// Names `name` at `preferred` unless the process already has it somewhere; an index taken by
// another name moves it to the first free index from 8 on.
int EnsureLayer(const char* name, int preferred) {
  if (const int existing = eng::Layers::NameToLayer(name); existing >= 0) return existing;
  if (eng::Layers::LayerToName(preferred).empty() && eng::Layers::Define(preferred, name))
    return preferred;
  for (int i = 8; i < eng::Layers::kCount; ++i) {
    if (eng::Layers::LayerToName(i).empty() && eng::Layers::Define(i, name)) {
      eng::Log::Warning(SceneLog::LayerMoved,
                        std::string("SCENE: layer index ") + std::to_string(preferred) +
                            " is taken; layer \"" + name + "\" is " + std::to_string(i));
      return i;
    }
  }
  eng::Log::Error(SceneLog::NoFreeLayer,
                  std::string("SCENE: no free layer left for \"") + name + "\"");
  return eng::Layers::kDefault;
}

void BuildEnviro(eng::Engine& engine, Battlefield& field) {
  GameObject* enviro = Make(engine, "Enviro", nullptr, layout::kEnviroPivot);
  field.enviro = &enviro->transform();

  // The drum: a cylinder lying along X. It has no collider: rockets and taps look for the
  // castles' colliders, and the kill zone must never meet the ground the castles turn on. One
  // colour: the renderer's gradient runs along the cylinder's own axis, across the screen here.
  GameObject* drum = Make(engine, "Drum", field.enviro);
  drum->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 90.0f));
  drum->transform().SetLocalScale(
      glm::vec3(2.0f * layout::kDrumRadius, 260.0f, 2.0f * layout::kDrumRadius));
  auto* mesh = Mesh(drum, MeshShape::Cylinder, colors::kGrass, colors::kGrass);
  mesh->segments = 64;
  // Below the ground's top the drum lies under the ground from every camera above it (the
  // ground reaches where the drum rises out of it and as wide as any view), more than a tenth
  // of the screen that was filled twice.
  mesh->unseenBelow = kGroundHeight;

  // The ground far below the board, up to where the drum rises out of it: under the board the
  // view finds grass rather than the drum's underside, and a castle turned away towards the
  // camera at a change-over sinks into it instead of lying there under the board.
  const float groundFront =
      layout::kEnviroPivot.z - std::sqrt(layout::kDrumRadius * layout::kDrumRadius -
                                         (kGroundHeight - layout::kEnviroPivot.y) *
                                             (kGroundHeight - layout::kEnviroPivot.y));
  Part(engine, "Ground", nullptr, MeshShape::Box,
       {0.0f, kGroundHeight - 0.5f, 0.5f * (groundFront + kGroundBack)},
       {kGroundWidth, 1.0f, groundFront - kGroundBack}, colors::kGrass);

  // Far hills behind the drum, standing still while it turns: they close the horizon, and the fog
  // softens them into the sky.
  GameObject* background = Make(engine, "Background", nullptr);
  for (std::size_t i = 0; i < kHills.size(); ++i) {
    const glm::vec4& hill = kHills[i];
    GameObject* part =
        Part(engine, "Hill" + std::to_string(i), &background->transform(), MeshShape::Sphere,
             {hill.x, kHillFoot, hill.y}, {hill.z, 2.0f * hill.w, 0.6f * hill.z}, colors::kHill,
             colors::kHillFoot);
    // The drum's horizon stays above every hill's foot all along the camera's path.
    part->GetComponent<eng::MeshRenderer>()->unseenBelow = kHillFoot;
  }

  // Props turned towards the camera or hanging under the drum would read as upside-down trees
  // below the board: each prop shows its model only while it stands above this line.
  GameObject* horizon =
      Make(engine, "PropHorizon", nullptr, glm::vec3(0.0f, kPropHorizon, layout::kEnviroPivot.z));

  // Trees and rocks on the drum's surface, beside the castle's lane, so the turn shows.
  constexpr int kProps = 16;
  for (int i = 0; i < kProps; ++i) {
    const float angle = glm::radians(22.5f * static_cast<float>(i) + 11.0f);
    const float side = (i % 2 == 0) ? 1.0f : -1.0f;
    const float x = side * (34.0f + 9.0f * static_cast<float>((i * 7) % 5));
    GameObject* prop =
        Make(engine, (i % 3 == 2 ? "Rock" : "Tree") + std::to_string(i), field.enviro);
    prop->transform().SetLocalPosition(
        glm::vec3(x, std::cos(angle) * layout::kDrumRadius, std::sin(angle) * layout::kDrumRadius));
    // Stand upright on the surface: the prop's up is the drum's outward normal.
    prop->transform().SetLocalRotation(glm::angleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f)));
    GameObject* model = Make(engine, "Model", &prop->transform());
    eng::Transform* m = &model->transform();
    if (i % 3 == 2) {
      Part(engine, "Stone", m, MeshShape::Sphere, {0.0f, 0.8f, 0.0f}, {4.0f, 2.6f, 3.4f},
           colors::kRock);
    } else {
      Part(engine, "Trunk", m, MeshShape::Cylinder, {0.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 1.0f},
           colors::kTreeTrunk);
      Part(engine, "Crown", m, MeshShape::Cone, {0.0f, 6.0f, 0.0f}, {6.0f, 8.0f, 6.0f},
           colors::kTreeLeaves);
    }
    auto* hider = prop->AddComponent<ModelHider>();
    hider->model = model;
    hider->topBorder = horizon;
    // Right from the first frame, before the hider's first update.
    model->SetActive(model->transform().position().y > horizon->transform().position().y);
  }
}

// A part that shows the castle's platform colours: its top face takes "_Color2" (the darker
// colour of the pair) because the part is turned upside down, which a box does not show.
// A part in the castle's platform colours whose top face shows "_Color2", the darker colour of
// the pair: the part is turned upside down, which a box or a sphere does not show.
GameObject* DarkSide(eng::Engine& engine, const std::string& name, eng::Transform* parent,
                     MeshShape shape, const glm::vec3& position, const glm::vec3& scale) {
  GameObject* go = Part(engine, name, parent, shape, position, scale, colors::kPlatformTop,
                        colors::kPlatformSide);
  go->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 180.0f));
  go->GetComponent<eng::MeshRenderer>()->material.SetColor(eng::Material::kEmission,
                                                           colors::kNoEmission);
  go->AddComponent<PlatformColorizer>();
  return go;
}

void BuildPlatform(eng::Engine& engine) {
  // The deck the board stands on: one slab under the cells, the pads and the two push buttons,
  // its top just under the slots, in the castle's colours; the board's area and the pad row are
  // inset in the darker colour of the pair. The deck stays put: the cells, pads and drag plane
  // are fixed in the world, so a deck that moved would leave them floating or buried.
  GameObject* platform = Make(engine, "Platform", nullptr);
  eng::Transform* p = &platform->transform();
  const float deckTop = layout::kFloorHeight - kDeckGap;
  const float thickness = DeckThickness();
  GameObject* deck = Part(
      engine, "Deck", p, MeshShape::TaperedBox, {0.0f, deckTop - 0.5f * thickness, kDeckCentreZ},
      {kDeckWidth, thickness, kDeckDepth}, colors::kPlatformTop, colors::kPlatformSide);
  auto* deckRenderer = deck->GetComponent<eng::MeshRenderer>();
  deckRenderer->tubeRadius = 0.08f;
  deckRenderer->segments = 32;
  deckRenderer->material.SetColor(eng::Material::kEmission, colors::kNoEmission);
  deck->AddComponent<PlatformColorizer>();

  // Thin tiles standing on the deck, their tops level with the foot of the slots.
  const float insetY = deckTop + 0.5f * kInsetThickness;
  const float frontRowZ = CellPosition(14).z;
  const float boardZ = 0.5f * (CellPosition(0).z + frontRowZ);
  const float boardDepth = CellPosition(0).z - frontRowZ + kSlotSize + 2.0f * kInsetMargin;
  const float boardWidth = 4.0f * layout::kCellSpacing + kSlotSize + 2.0f * kInsetMargin;
  GameObject* board = DarkSide(engine, "Board", p, MeshShape::RoundedBox, {0.0f, insetY, boardZ},
                               {boardWidth, kInsetThickness, boardDepth});
  board->GetComponent<eng::MeshRenderer>()->tubeRadius = 0.06f;
  const float railWidth = 9.0f * layout::kPadSpacing + kPadDiameter + 2.0f * kInsetMargin;
  const float railDepth = kPadDiameter + 2.0f * kInsetMargin;
  GameObject* rail =
      DarkSide(engine, "PadRail", p, MeshShape::RoundedBox, {0.0f, insetY, layout::kPadRowZ},
               {railWidth, kInsetThickness, railDepth});
  // Round ends: the corner radius is a fraction of the longer side.
  rail->GetComponent<eng::MeshRenderer>()->tubeRadius = 0.5f * railDepth / railWidth;

  // The stage: the rock the deck rests on, tapering away below it like the foot of a floating
  // island. It sinks on narrow screens (PlatformPositionCorrector) and bobs (ShakePlatform); its
  // top stays inside the deck through the deepest sink and the highest bob, so the two never
  // part, and it never shows through the deck's top. Scenery colours: the castle's colours are
  // the deck's.
  GameObject* stage =
      Make(engine, "Stage", nullptr, glm::vec3(0.0f, deckTop - kStageTopBelowDeck, kDeckCentreZ));
  stage->AddComponent<PlatformPositionCorrector>();
  stage->AddComponent<ShakePlatform>();
  // A cone turned tip down: its first colour, at the tip, is the darker one.
  GameObject* rock =
      Part(engine, "Rock", &stage->transform(), MeshShape::Cone, {0.0f, -0.5f * kStageRock.y, 0.0f},
           kStageRock, colors::kStageRockTip, colors::kStageRockTop);
  rock->transform().SetLocalEulerAngles(glm::vec3(180.0f, 0.0f, 0.0f));
  rock->GetComponent<eng::MeshRenderer>()->segments = 48;
  // Its flat top stays inside the deck, above the deck's bottom, through every sink and bob.
  rock->GetComponent<eng::MeshRenderer>()->unseenAbove = deckTop - thickness;
}

CellPlace* BuildCell(eng::Engine& engine, int index, const GameLayers& layers, int planeMask) {
  GameObject* holderObject =
      Make(engine, "CellPlace" + std::to_string(index), nullptr, CellPosition(index));
  auto* holder = holderObject->AddComponent<CellPlace>();
  eng::Transform* h = &holderObject->transform();
  // A light socket with a raised rim, which reads on the dark board of every castle.
  Part(engine, "Slot", h, MeshShape::Cylinder, {0.0f, 0.05f, 0.0f},
       {kSlotSize - 0.2f, 0.1f, kSlotSize - 0.2f}, colors::kSlot);
  GameObject* rim = Part(engine, "Rim", h, MeshShape::Torus, {0.0f, 0.1f, 0.0f},
                         glm::vec3(kSlotSize), colors::kSlotRim);
  rim->GetComponent<eng::MeshRenderer>()->tubeRadius = kSlotRimTube;
  // Fifteen of these are always on screen: few steps, which at their size still look round.
  rim->GetComponent<eng::MeshRenderer>()->segments = 16;
  // The slot's glow stays with the slot when cells change places, so it belongs to the holder.
  eng::ParticleSystem* psEmpty = Glow(engine, "PSEmpty", h, colors::kEmptyGlow, 1.0f);

  GameObject* cellObject = Make(engine, "Cell", h);
  cellObject->layer = layers.cells;
  Box(cellObject, {0.0f, 0.5f * kCellColliderHeight, 0.0f},
      {kCellColliderWidth, kCellColliderHeight, kCellColliderDepth});
  eng::Transform* c = &cellObject->transform();
  Make(engine, "Rocket", c, glm::vec3(0.0f, 0.1f, 0.0f));

  // The cap over a rocket that stands on a pad: its object rises from −0.5 to 0 when shown. A
  // clear bell inside the slot's rim, tall enough for the largest rocket; its rounded foot sinks
  // into the slot, so what shows is an upright glass with a domed top, a knob on it and a metal
  // ring at its base. Clear, not tinted: a tint over the castle's colours reads as a coloured ball.
  GameObject* capsule = Make(engine, "Capsule", c);
  eng::Transform* cap = &capsule->transform();
  const float bell = kCapDiameter;
  // The capsule shape is twice as tall as it is wide; its lower half-dome ends at the slot.
  Part(engine, "Glass", cap, MeshShape::Capsule, {0.0f, kCapHeight - bell, 0.0f},
       glm::vec3(2.0f * bell), colors::kCapsule);
  GameObject* ring = Part(engine, "Ring", cap, MeshShape::Torus, {0.0f, 0.15f, 0.0f},
                          glm::vec3(bell + 0.3f), colors::kCapRing);
  ring->GetComponent<eng::MeshRenderer>()->tubeRadius = 0.06f;
  ring->GetComponent<eng::MeshRenderer>()->segments = 16;
  // A knob on the dome, so the glass reads as a lid that was put over the rocket.
  Part(engine, "Knob", cap, MeshShape::Sphere, {0.0f, kCapHeight + 0.1f, 0.0f}, glm::vec3(0.45f),
       colors::kCapRing);
  capsule->SetActive(false);

  auto* cell = cellObject->AddComponent<Cell>();
  cell->PSMerge = Burst(engine, "PSMerge", c, colors::kMergeFlash);
  BuildMergeBurst(engine, cell->PSMerge->transform());
  cell->PSEmpty = psEmpty;
  cell->capsule = capsule;
  cell->planeLayer = planeMask;
  holder->cell = cell;
  return holder;
}

Launcher* BuildLauncher(eng::Engine& engine, int index, const GameLayers& layers) {
  const glm::vec3 position = LauncherPosition(index);
  GameObject* pad = Make(engine, "LaunchPad" + std::to_string(index), nullptr, position);
  GameObject* launcherObject = Make(engine, "Launcher" + std::to_string(index), &pad->transform());
  launcherObject->layer = layers.launchers;
  Box(launcherObject, {0.0f, 0.5f * kPadColliderHeight, 0.0f},
      {kPadDiameter, kPadColliderHeight, kPadDiameter});
  eng::Transform* l = &launcherObject->transform();

  GameObject* platform = Part(engine, "Platform", l, MeshShape::Cylinder, {0.0f, 0.2f, 0.0f},
                              {kPadDiameter, 0.4f, kPadDiameter}, colors::kPadBase);
  // The plate recoils from its rest pose at local (0, 0, 0) at every launch.
  GameObject* plate = Make(engine, "Plate", l);
  Part(engine, "Disc", &plate->transform(), MeshShape::Cylinder, {0.0f, 0.45f, 0.0f},
       {0.8f * kPadDiameter, 0.1f, 0.8f * kPadDiameter}, colors::kPadPlate);
  eng::ParticleSystem* idle = Glow(engine, "PSIdle", l, colors::kIdleGlow, 0.7f);

  // The pool faces the castle: rockets fly to pool-local (x, −35, 125).
  GameObject* poolObject = Make(engine, "Pool", l);
  const glm::vec3 toCastle = layout::kCastleAim - position;
  const float yaw = std::atan2(toCastle.x, toCastle.z);
  poolObject->transform().SetLocalRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
  auto* pool = poolObject->AddComponent<RocketPool>();

  auto* launcher = launcherObject->AddComponent<Launcher>();
  launcher->platform = platform;
  launcher->PSIdle = idle;
  launcher->pool = pool;
  launcher->plate = &plate->transform();
  return launcher;
}

template <class ButtonT>
GameObject* BuildPushButton(eng::Engine& engine, const char* name, const glm::vec3& position,
                            const glm::vec4& color, MeshShape capShape) {
  GameObject* base = Make(engine, std::string(name) + "Base", nullptr, position);
  Part(engine, "Socket", &base->transform(), MeshShape::Cylinder, {0.0f, 0.15f, 0.0f},
       {3.0f, 0.3f, 3.0f}, colors::kButtonBase);
  GameObject* button = Make(engine, name, nullptr, position + glm::vec3(0.0f, 0.3f, 0.0f));
  Box(button, {0.0f, 0.5f, 0.0f}, {2.6f, 1.0f, 2.6f});
  Part(engine, "Cap", &button->transform(), MeshShape::Cylinder, {0.0f, 0.4f, 0.0f},
       {2.5f, 0.8f, 2.5f}, color, color * glm::vec4(0.75f, 0.75f, 0.75f, 1.0f));
  Part(engine, "Icon", &button->transform(), capShape, {0.0f, 1.1f, 0.0f}, {0.9f, 0.6f, 0.9f},
       glm::vec4(1.0f));
  button->AddComponent<ButtonT>();
  return button;
}

// The main camera, driven by the rig: a virtual camera on a dolly path that starts at the fixed
// framing and runs forward over the board towards the castle, and the collider behind
// everything that takes camera drags. At path position 0 the view is exactly the fixed framing:
// the virtual camera keeps its own rotation while the castle's "CameraTarget" stays in the middle
// half of the view, which every castle's does from there.
eng::Camera* BuildCameraRig(eng::Engine& engine, const GameLayers& layers) {
  GameObject* cameraObject = Make(engine, "Main Camera", nullptr, layout::kCameraPosition);
  cameraObject->tag = "MainCamera";
  cameraObject->transform().LookAt(layout::kCameraLookAt);
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  camera->fieldOfView = layout::kCameraFieldOfView;
  camera->nearClip = 0.5f;
  camera->farClip = 600.0f;
  camera->clearColor = colors::kSkyTop;
  auto* brain = cameraObject->AddComponent<eng::CameraBrain>();
  brain->blendTime = 1.0f;
  brain->blendEase = eng::Ease::InOutCubic;
  cameraObject->AddComponent<FOVFixer>();
  cameraObject->AddComponent<CameraFitter>();

  // Forward and a little down, ending over the pads' side of the gap, castle filling the view.
  GameObject* pathObject = Make(engine, "CameraPath", nullptr);
  auto* path = pathObject->AddComponent<eng::CameraPath>();
  path->waypoints = {
      layout::kCameraPosition, {0.0f, 95.0f, -12.0f}, {0.0f, 91.0f, 18.0f}, {0.0f, 87.0f, 45.0f}};
  path->smooth = true;

  // Every castle's camera is a clone beside this one, under "VirtualCameras".
  GameObject* rig = Make(engine, "VirtualCameras", nullptr);
  GameObject* vcamObject =
      Make(engine, "VirtualCamera", &rig->transform(), layout::kCameraPosition);
  vcamObject->transform().LookAt(layout::kCameraLookAt);
  auto* vcam = vcamObject->AddComponent<eng::VirtualCamera>();
  vcam->fieldOfView = layout::kCameraFieldOfView;
  vcam->deadZone = glm::vec2(0.5f, 0.5f);
  auto* dolly = vcamObject->AddComponent<eng::TrackedDolly>();
  dolly->SetPath(path);
  dolly->damping = 0.2f;
  vcamObject->AddComponent<CameraManager>();

  // Behind everything, so it takes only the presses nothing nearer takes: a floor below the
  // castle ground and a wall far behind the castle, together closing every view ray along the
  // path within the camera's far distance. Well above the kill zone, which would take it.
  GameObject* dragArea = Make(engine, "CameraDragArea", nullptr);
  Box(dragArea, {0.0f, 40.0f, 300.0f}, {1000.0f, 1.0f, 800.0f});
  Box(dragArea, {0.0f, 250.0f, 400.0f}, {1200.0f, 420.0f, 1.0f});
  auto* drag = dragArea->AddComponent<CameraDrag>();
  drag->planeLayer = eng::LayerMask::Bit(layers.dragPlane);
  return camera;
}

}  // namespace

GameLayers DefineGameLayers() {
  GameLayers layers;
  layers.building = EnsureLayer(kLayerBuilding, 8);
  layers.dragPlane = EnsureLayer(kLayerDragPlane, 9);
  layers.cells = EnsureLayer(kLayerCells, 10);
  layers.launchers = EnsureLayer(kLayerLaunchers, 11);
  layers.killZone = EnsureLayer(kLayerKillZone, 12);
  return layers;
}

glm::vec3 CellPosition(int index) {
  int row = 0;
  int column = 0;
  if (index < 10) {
    row = index / 5;
    column = index % 5;
  } else {
    row = 2;
    column = kFrontRowColumns[static_cast<std::size_t>((index - 10) % 5)];
  }
  return {static_cast<float>(column - 2) * layout::kCellSpacing, layout::kFloorHeight,
          layout::kFirstCellRowZ - static_cast<float>(row) * layout::kCellRowSpacing};
}

glm::vec3 LauncherPosition(int index) {
  const int slot = kPadSlots[static_cast<std::size_t>(index % layout::kLauncherCount)];
  return {(static_cast<float>(slot) - 4.5f) * layout::kPadSpacing, layout::kFloorHeight,
          layout::kPadRowZ};
}

Battlefield BuildBattlefield(eng::Engine& engine, const GameLayers& layers) {
  Battlefield field;
  BuildEnviro(engine, field);
  BuildPlatform(engine);

  const int planeMask = eng::LayerMask::Bit(layers.dragPlane);
  for (int i = 0; i < layout::kCellCount; ++i)
    field.cells.push_back(BuildCell(engine, i, layers, planeMask));
  for (int i = 0; i < layout::kLauncherCount; ++i)
    field.launchers.push_back(BuildLauncher(engine, i, layers));

  // Over the board and the pad row at the height a finger holds a rocket, so the drag ray meets
  // it where the finger is. Invisible, and a trigger: presses pass it to the rockets below its
  // top, and a press between the slots still finds it in the camera drag's own test.
  field.dragPlane = Make(engine, "DragPlane", nullptr,
                         glm::vec3(0.0f, layout::kFloorHeight + kDragPlaneLift, -6.0f));
  field.dragPlane->layer = layers.dragPlane;
  Box(field.dragPlane, {0.0f, -0.5f * kDragPlaneThickness, 0.0f},
      {36.0f, kDragPlaneThickness, 30.0f}, /*trigger=*/true);

  // Under the same footprint, the floor a press between the slots lands on: the board keeps
  // its presses, and the camera's drag area behind it never sees them.
  GameObject* floor = Make(engine, "BoardFloor", nullptr,
                           glm::vec3(0.0f, layout::kFloorHeight, -6.0f));
  Box(floor, {0.0f, -0.5f, 0.0f}, {36.0f, 1.0f, 30.0f});

  // One marker for the whole board: where a carried rocket would go.
  GameObject* highlight = Make(engine, "DropHighlight", nullptr);
  auto* marker = highlight->AddComponent<DropHighlight>();
  GameObject* ring = Make(engine, "Ring", &highlight->transform());
  marker->ring = Mesh(ring, MeshShape::Torus, colors::kDropMove, colors::kDropMove);
  marker->ring->tubeRadius = 0.1f;
  marker->ring->segments = 32;
  GameObject* glow = Make(engine, "Glow", &highlight->transform());
  marker->glow = Mesh(glow, MeshShape::Cylinder, colors::kDropMerge, colors::kDropMerge);
  marker->moveColor = colors::kDropMove;
  marker->mergeColor = colors::kDropMerge;
  marker->padColor = colors::kDropPad;
  marker->refusedColor = colors::kDropRefused;
  marker->slotWidth = kSlotSize;
  marker->padWidth = kPadDiameter + 0.4f;
  marker->Hide();
  for (CellPlace* holder : field.cells) holder->cell->dropHighlight = marker;

  // Far below the drum and clear of it: castles turning in and out never reach it.
  field.killZone = Make(engine, "Langolier", nullptr, glm::vec3(0.0f, -170.0f, 60.0f));
  field.killZone->layer = layers.killZone;
  Box(field.killZone, glm::vec3(0.0f), {600.0f, 40.0f, 600.0f}, /*trigger=*/true);
  field.killZone->AddComponent<Langolier>();

  // In front of the board's front row: shop on the left, buy on the right.
  const float buttonZ = layout::kFirstCellRowZ - 2.0f * layout::kCellRowSpacing - 3.4f;
  field.shopButton =
      BuildPushButton<ShopButton>(engine, ShopButton::kName, {-5.0f, layout::kFloorHeight, buttonZ},
                                  colors::kShopButton, MeshShape::Box);
  field.buyButton =
      BuildPushButton<BuyButton>(engine, BuyButton::kName, {5.0f, layout::kFloorHeight, buttonZ},
                                 colors::kBuyButton, MeshShape::Cone);

  field.camera = BuildCameraRig(engine, layers);

  GameObject* sun = Make(engine, "Directional Light", nullptr, glm::vec3(0.0f, 150.0f, 0.0f));
  sun->transform().SetLocalEulerAngles(glm::vec3(50.0f, -30.0f, 0.0f));
  auto* light = sun->AddComponent<eng::Light>();
  light->color = colors::kSun;
  light->intensity = 1.05f;

  auto& sky = engine.Sys<eng::RenderSettings>();
  sky.skyTop = colors::kSkyTop;
  sky.skyBottom = colors::kSkyBottom;
  sky.ambientLight = colors::kAmbient;
  sky.fog = true;
  sky.fogColor = colors::kSkyBottom;
  sky.fogStart = 220.0f;
  sky.fogEnd = 480.0f;
  return field;
}

void BuildRocketModels(eng::Engine& engine, RocketManager& manager) {
  GameObject* holder = engine.CreateObject("RocketModels");
  holder->SetActive(false);
  const std::vector<RocketData>& catalog = manager.GetRocketGameData();
  manager.models.clear();
  manager.gameMats.clear();
  manager.shopMats.clear();
  for (std::size_t level = 0; level < catalog.size(); ++level) {
    const RocketData& data = catalog[level];
    GameObject* model = BuildRocketTemplate(engine, data, static_cast<int>(level));
    if (model) model->transform().SetParent(&holder->transform(), false);
    manager.models.push_back(model);
    manager.gameMats.push_back(RocketGameMaterial(data.look));
    manager.shopMats.push_back(RocketShopMaterial(data.look));
  }
}

}  // namespace game::scene
