/*
 * Assembles the playable scene in code: managers first, then sounds, battlefield, rocket models
 * and laser, and last the optional 2D overlay. Managers are created before the objects they refer
 * to, so their fields are filled in as each later part is built. This works because everything
 * happens inside one creation batch, which holds back the components' Awake until the references
 * are set. Scenes loaded by name reach the same build through the registered builder.
 */
#include "game/scene/game_scene.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scenes.h"
#include "game/battlefield/booster_data.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/castle_scene_readers.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/scene/battlefield_builder.h"
#include "game/scene/icon_names.h"
#include "game/scene/laser_builder.h"
#include "game/scene/scene_log_ids.h"
#include "game/scene/ui_builder.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_implementation.h"
#include "game/services/audio_manager.h"
#include "game/services/in_app_manager.h"

namespace game::scene {

namespace {

// Name of the sound set resource (data/sounds.json).
constexpr const char* kSoundsResource = "sounds";

void BuildAudioManager(eng::Engine& engine) {
  auto* audio = engine.CreateObject("AudioManager")->AddComponent<AudioManager>();
  // The component already exists at this point, so a failed load (null) leaves an AudioManager
  // whose sounds are not filled from a bank.
  if (const SoundBank* bank = engine.Sys<eng::Resources>().Load<SoundBank>(kSoundsResource)) {
    audio->sounds = bank->sounds;
  } else {
    // The resource system has logged why; the game runs silent rather than not at all.
    eng::Log::Error(SceneLog::NoSoundSet, std::string("SCENE: no sound set \"") + kSoundsResource +
                                              "\"; the game plays no sounds");
  }
}

}  // namespace

void RegisterGameScene(eng::Engine& engine) {
  RegisterCastleReaders();
  // The lambda passes no options, so a scene built by name has both services and overlay; leaving
  // either out takes a direct BuildGameScene call.
  engine.Sys<eng::SceneManager>().RegisterBuilder(kGameSceneName,
                                                  [](eng::Engine& e) { BuildGameScene(e); });
}

GameScene BuildGameScene(eng::Engine& engine, const GameSceneOptions& options) {
  engine.BeginBatch();
  // Level scenes name the "Building" layer, so the layers come before anything is loaded.
  const GameLayers layers = DefineGameLayers();

  engine.CreateObject("EventManager")->AddComponent<EventManager>();

  // The controller first, so that it is the one Instance before any other component wakes.
  GameScene scene;
  eng::GameObject* controllerObject = engine.CreateObject("GameController");
  scene.controller = controllerObject->AddComponent<GameController>();
  scene.rockets = controllerObject->AddComponent<RocketManager>();
  scene.boosters = controllerObject->AddComponent<BoosterManager>();
  scene.castles = controllerObject->AddComponent<CastleManager>();
  // The same flag also guards the AdManager below.
  if (options.services) {
    controllerObject->AddComponent<InAppManager>()->inAppsData = LoadInAppsData(engine);
    engine.CreateObject("Analytics")->AddComponent<AnalyticsImplementation>();
  }
  scene.boosters->m_boostersIcon.assign(icons::kBoosters.begin(), icons::kBoosters.end());

  BuildAudioManager(engine);
  if (options.services) engine.CreateObject("AdManager")->AddComponent<AdManager>();

  // The controller and the castle manager take their references from this result, so it must be
  // built before the next three assignments.
  scene.field = BuildBattlefield(engine, layers);
  scene.controller->cells = scene.field.cells;
  scene.controller->launchers = scene.field.launchers;
  scene.castles->enviro = scene.field.enviro;
  BuildRocketModels(engine, *scene.rockets);
  scene.controller->laserStrike = BuildLaserStrike(engine, layers);

  if (options.ui) scene.uiRoot = BuildUiRoot(engine);
  // Any new reference a component needs on waking must be set above this line. An early return
  // before it would leave the batch open.
  engine.EndBatch();
  return scene;
}

}  // namespace game::scene
