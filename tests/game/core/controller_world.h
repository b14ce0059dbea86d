// A small game world for the controller, save and screen-state tests: the game scene as the game
// builds it (game/scene/), without its vendor services and, unless asked for, without its 2D
// overlay; level scenes built in code, a recording haptics device and a bus journal. The
// controller runs its own start-up: the first frame registers the states, loads the record the
// test put under "MySettings" (or makes a first-launch one) and requests the first state; the
// second frame brings the castle in.
//
// The catalog has `rockets` levels: level i costs 100 × 2^i coins and deals 16 × 2^i damage (so a
// level-0 rocket on a pad is 8 damage per second). Boosters: the rocket booster is worth
// `rocketBooster` percent at level 1, the earnings booster `earningBooster` percent; both are 0
// at level 0 (the laser too).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scenes.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/castle_phase.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/rocket_manager.h"
#include "game/battlefield/rocket_pool.h"
#include "game/battlefield/rocket_template.h"
#include "game/core/date_time.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/core/save_game.h"
#include "game/fixture_resources.h"
#include "game/flow/tutorial_skip.h"
#include "game/scene/game_scene.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_port.h"
#include "platform/headless/headless_audio.h"

namespace game::test {

// Every bus event, in delivery order, as "NAME" or "NAME[a,b]".
class BusJournal : public eng::Component {
 public:
  std::vector<std::string> lines;

  void Awake() override { ListenAll(std::make_integer_sequence<int, kGameEventCount>{}); }
  int Count(GameEvent e) const {
    const std::string name = GameEventName(e);
    int n = 0;
    for (const std::string& l : lines) n += l == name || l.rfind(name + "[", 0) == 0;
    return n;
  }
  // The lines of these events only, in order.
  std::vector<std::string> Only(std::initializer_list<GameEvent> events) const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      for (GameEvent e : events) {
        const std::string name = GameEventName(e);
        if (l == name || l.rfind(name + "[", 0) == 0) out.push_back(l);
      }
    return out;
  }
  void Clear() { lines.clear(); }

 private:
  template <int E>
  void On(const EventArgs* args) {
    std::string line = GameEventName(static_cast<GameEvent>(E));
    if (args) {
      line += "[";
      for (std::size_t i = 0; i < args->size(); ++i) line += (i ? "," : "") + (*args)[i];
      line += "]";
    }
    lines.push_back(line);
  }
  template <int... Es>
  void ListenAll(std::integer_sequence<int, Es...>) {
    (EventManager::StartListening(static_cast<GameEvent>(Es), Listener(this, &BusJournal::On<Es>)),
     ...);
  }
};

class RecordingHaptics final : public HapticsPort {
 public:
  using HapticsPort::HapticsPort;
  std::vector<Impact> played;
  void Play(Impact impact) override { played.push_back(impact); }
};

struct WorldOptions {
  int rockets = 12;
  float rocketBooster = 10.0f;
  float earningBooster = 10.0f;
  // Text put under "MySettings" before the first frame; empty = a first launch.
  std::string savedRecord;
  // Run the two start-up frames in the constructor.
  bool start = true;
  // Stay in the tutorial a first launch opens (see StartUp).
  bool keepTutorial = false;
  // The scene's 2D overlay (heads-up display, windows) on a 1080 × 1920 screen.
  bool ui = false;
};

class ControllerWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kStep = 0.02f;  // the engine's fixed step: one fixed step per frame

  explicit ControllerWorld(WorldOptions options = {}) : opt(std::move(options)) {
    eng::Log::SetStderr(false);
    char pattern[] = "/tmp/tb-ctl-XXXXXX";
    dir = mkdtemp(pattern);
    fixture_resources::CopyGameData(dir);
    WriteResources();
    engine.app.resourceDir = dir;
    engine.app.dataDir = dir + "/data";
    if (opt.ui) engine.screen.SetSize(1080, 1920);
    audio = &platform::UseHeadlessAudio(engine);
    haptics = &engine.InstallSys<HapticsPort>(std::make_unique<RecordingHaptics>(engine));
    for (int level = 0; level < 8; ++level) RegisterCastleScene(level);
    if (!opt.savedRecord.empty()) {
      prefs().SetString("MySettings", opt.savedRecord);
      prefs().Save();
      prefs().Reload();
    }
    Build();
    if (opt.start) StartUp();
  }
  ~ControllerWorld() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  ControllerWorld(const ControllerWorld&) = delete;
  ControllerWorld& operator=(const ControllerWorld&) = delete;

  // The start-up frame (no time passes, so restored timers read as the load left them), then
  // the frame in which the castle arrives.
  // A first launch opens the tutorial; unless `keepTutorial`, the world then leaves it for play
  // with the tutorial counted as finished, as a returning player's game (the tutorial's own tests
  // play it).
  void StartUp() {
    engine.Frame(0.0f);
    Step();
    if (gc->TutorialIsActive() && !opt.keepTutorial) {
      gc->GoToGame();
      Step();
      FinishSkippedTutorial(*gc);
    }
  }
  void Step(int frames = 1, float dt = kStep) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  // A back-key press and release; the release is seen by the fixed step of the next frame.
  void PressBack() {
    engine.Sys<eng::Input>().PushBackKeyDown();
    Step();
    engine.Sys<eng::Input>().PushBackKeyUp();
    Step();
  }
  // Wall-clock time passing while no frame runs (the game in the background).
  void Away(double seconds) { engine.manualClock()->AdvanceBoth(seconds); }

  eng::PrefStore& prefs() { return engine.Sys<eng::PlayerPrefs>(); }
  // The record under "MySettings" as JSON (discarded when there is none).
  nlohmann::json SavedJson() {
    return nlohmann::json::parse(prefs().GetString("MySettings", ""), nullptr, false);
  }
  std::string State() const { return gc->GetCurrentStateName(); }
  std::string Pending() const {
    const eng::State* p = gc->GetPendingState();
    return p ? p->Name() : "";
  }
  int LevelIn(int holder) const {
    const RocketUserData* d = holders[holder]->cell->rocketData();
    return d ? d->ID : -1;
  }
  int ActiveHolders() const {
    int n = 0;
    for (CellPlace* h : holders) n += h->gameObject()->activeSelf();
    return n;
  }
  int ActivePads() const {
    int n = 0;
    for (Launcher* p : pads) n += p->transform()->parent()->gameObject()->activeSelf();
    return n;
  }
  // Puts a rocket of `level` in holder `holder` and on pad `pad`, as a drop does.
  void PutOnPad(int holder, int pad, int level) {
    holders[holder]->cell->PlaceRocket(level);
    holders[holder]->cell->SetLinkedLauncher(pads[pad]);
  }
  // The packed date `seconds` before the manual clock's start (where every world begins).
  static std::int64_t PackedBeforeStart(double seconds) {
    return DateTimeBinary::FromUtc(
        eng::ManualClock::DefaultStart() -
        std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9)));
  }

  WorldOptions opt;
  std::string dir;
  eng::Engine engine;
  HapticsPort* haptics = nullptr;
  platform::HeadlessAudio* audio = nullptr;
  GameController* gc = nullptr;
  RocketManager* rm = nullptr;
  CastleManager* cm = nullptr;
  BoosterManager* bm = nullptr;
  BusJournal* bus = nullptr;
  std::vector<CellPlace*> holders;
  std::vector<Launcher*> pads;
  eng::GameObject* uiRoot = nullptr;  // with `ui`

  std::vector<HapticsPort::Impact> Vibrations() const {
    return static_cast<RecordingHaptics*>(haptics)->played;
  }

 private:
  void WriteResources() {
    std::ofstream(dir + "/gamesettings.json") << "{}";
    std::ofstream(dir + "/version.txt") << "42\n";
    std::string rockets = R"({"RocketList": [)";
    for (int i = 0; i < opt.rockets; ++i) {
      rockets += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(i) +
                 R"(, "name": "R)" + std::to_string(i) + R"(", "startPrice": )" +
                 std::to_string(100 << i) + R"(, "damage": )" + std::to_string(16 << i) +
                 R"(, "priceLevel": )" + std::to_string(i % 3) + R"(, "CrystalPrice": 5})";
    }
    std::ofstream(dir + "/RocketGameData.json") << rockets << "]}";
    auto rows = [](float level1) {
      return R"([{"m_level": 0, "m_multiplier": 0, "m_price": 0}, {"m_level": 1, "m_multiplier": )" +
             std::to_string(level1) + R"(, "m_price": 10}])";
    };
    std::ofstream(dir + "/BoosterGameData.json")
        << R"({"BoosterList": [{"m_type": "Laser", "m_levelData": )" << rows(2.0f)
        << R"(}, {"m_type": "Rocket", "m_levelData": )" << rows(opt.rocketBooster)
        << R"(}, {"m_type": "Earning", "m_levelData": )" << rows(opt.earningBooster) << "}]}";
  }

  void RegisterCastleScene(int level) {
    engine.Sys<eng::SceneManager>().RegisterBuilder(
        "Level" + std::to_string(level), [](eng::Engine& e) {
          eng::GameObject* base = e.CreateObject("CylinderBase");
          eng::GameObject* building = e.CreateObject("Building", &base->transform());
          auto* castle = building->AddComponent<Castle>();
          for (float hp : {1000.0f, 2000.0f}) {
            eng::GameObject* ph = e.CreateObject("Phase", &building->transform());
            auto* phase = ph->AddComponent<CastlePhase>();
            phase->maxHP = hp;
            castle->phases.push_back(phase);
          }
        });
  }

  void Build() {
    engine.BeginBatch();
    const scene::GameScene built =
        scene::BuildGameScene(engine, {.services = false, .ui = opt.ui});
    bus = engine.CreateObject("BusJournal")->AddComponent<BusJournal>();
    engine.EndBatch();
    gc = built.controller;
    rm = built.rockets;
    cm = built.castles;
    bm = built.boosters;
    holders = built.field.cells;
    pads = built.field.launchers;
    uiRoot = built.uiRoot;
  }
};

// A record to put under "MySettings": the defaults of a new record with the given changes.
inline std::string Record(const std::function<void(SaveGame&)>& change) {
  SaveGame s;
  change(s);
  return ToJson(s);
}

}  // namespace game::test
