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
#include "game/scene/laser_builder.h"
#include "game/scene/ui_builder.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_implementation.h"
#include "game/services/in_app_manager.h"
#include "game/services/audio_manager.h"

namespace game::scene {

namespace {

// Name of the sound set resource (data/sounds.json).
constexpr const char* kSoundsResource = "sounds";

void BuildAudioManager(eng::Engine& engine) {
  auto* audio = engine.CreateObject("AudioManager")->AddComponent<AudioManager>();
  if (const SoundBank* bank = engine.Sys<eng::Resources>().Load<SoundBank>(kSoundsResource)) {
    audio->sounds = bank->sounds;
  } else {
    // The resource system has logged why; the game runs silent rather than not at all.
    eng::Log::Error(std::string("SCENE: no sound set \"") + kSoundsResource +
                    "\"; the game plays no sounds");
  }
}

}  // namespace

void RegisterGameScene(eng::Engine& engine) {
  RegisterCastleReaders();
  engine.Sys<eng::SceneManager>().RegisterBuilder(kGameSceneName, BuildGameScene);
}

void BuildGameScene(eng::Engine& engine) {
  engine.BeginBatch();
  // Level scenes name the "Building" layer, so the layers come before anything is loaded.
  const GameLayers layers = DefineGameLayers();

  engine.CreateObject("EventManager")->AddComponent<EventManager>();

  // The controller first, so that it is the one Instance before any other component wakes.
  eng::GameObject* controllerObject = engine.CreateObject("GameController");
  auto* controller = controllerObject->AddComponent<GameController>();
  auto* rockets = controllerObject->AddComponent<RocketManager>();
  auto* boosters = controllerObject->AddComponent<BoosterManager>();
  auto* castles = controllerObject->AddComponent<CastleManager>();
  controllerObject->AddComponent<InAppManager>()->inAppsData = LoadInAppsData(engine);
  engine.CreateObject("Analytics")->AddComponent<AnalyticsImplementation>();
  // Icons by BoostersType value: Laser, Rocket, Earning.
  boosters->m_boostersIcon = {"star", "plus", "coin"};

  BuildAudioManager(engine);
  engine.CreateObject("AdManager")->AddComponent<AdManager>();

  Battlefield field = BuildBattlefield(engine, layers);
  controller->cells = field.cells;
  controller->launchers = field.launchers;
  castles->enviro = field.enviro;
  BuildRocketModels(engine, *rockets);
  controller->laserStrike = BuildLaserStrike(engine, layers);

  BuildUiRoot(engine);
  engine.EndBatch();
}

}  // namespace game::scene
