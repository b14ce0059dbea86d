// The battlefield for the board, pad and rocket tests: the game scene as the game builds it
// (game/scene/), without its vendor services and its 2D overlay, on a 540 × 960 screen, with its
// first `holders` cells and `pads` pads open, and castle scenes of known hit points registered
// in code where the level scenes put theirs. The controller's own start-up is switched off (its
// component is disabled): the fixture sets what it would (unlocks, rocket list, play state,
// input flags) and the tests drive everything else through frames and the pointer, as a finger
// would: a press where a rocket is seen, a drag let go where the carried rocket is drawn over
// its target.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/scenes.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/castle_phase.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/langolier.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/rocket.h"
#include "game/battlefield/rocket_manager.h"
#include "game/battlefield/rocket_pool.h"
#include "game/battlefield/rocket_template.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/fixture_resources.h"
#include "game/scene/game_scene.h"
#include "game/services/audio_manager.h"
#include "platform/headless/headless_audio.h"

namespace game::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// Records the bus events the board produces, in order, with their parameters.
class EventRecorder : public eng::Component {
 public:
  struct Entry {
    GameEvent event;
    EventArgs args;
  };
  std::vector<Entry> entries;

  void Awake() override {
    Listen<GameEvent::NO_MORE_SLOTS, GameEvent::NOT_ENOUGH_MONEY, GameEvent::BUY_ROCKET,
           GameEvent::BUY_ROCKET_FOR_CRYSTALS, GameEvent::COINS_CHANGED,
           GameEvent::CRYSTALS_CHANGED, GameEvent::NEW_ROCKET_PLACED, GameEvent::ROCKET_MERGE,
           GameEvent::NEW_ROCKET_LEVEL, GameEvent::ROCKET_PLACED_TO_LAUNCHER,
           GameEvent::ROCKET_RETURNED_FROM_LAUNCHER, GameEvent::ROCKET_IMPACT>();
  }
  int Count(GameEvent e) const {
    int n = 0;
    for (const Entry& entry : entries) n += entry.event == e;
    return n;
  }
  std::vector<GameEvent> Events() const {
    std::vector<GameEvent> out;
    for (const Entry& entry : entries) out.push_back(entry.event);
    return out;
  }
  void Reset() { entries.clear(); }

 private:
  template <GameEvent E>
  void On(const EventArgs* args) {
    entries.push_back({E, args ? *args : EventArgs{}});
  }
  template <GameEvent... Es>
  void Listen() {
    (EventManager::StartListening(Es, Listener(this, &EventRecorder::On<Es>)), ...);
  }
};

struct BoardOptions {
  int holders = 6;
  int pads = 2;
  int castleLevel = 0;               // which level scene the castle manager loads
  bool castleCollider = true;        // false: rockets meet nothing and explode on their timer
  bool killZone = false;             // a kill zone across the flight path, before the castle
  float rocketBoosterValue = 15.0f;  // the rocket booster's value at level 1
};

class Board {
 public:
  explicit Board(BoardOptions options = {}) : opt(options) {
    eng::Log::SetStderr(false);
    char pattern[] = "/tmp/tb-board-XXXXXX";
    dir = mkdtemp(pattern);
    fixture_resources::CopyGameData(dir);
    WriteResources();
    engine.app.resourceDir = dir;
    engine.app.dataDir = dir + "/data";
    engine.screen.SetSize(540, 960);
    audio = &platform::UseHeadlessAudio(engine);
    RegisterCastleScene(0);
    RegisterCastleScene(1);
    Build();
    cm->Init();
    Step();  // the level scene loads
    EXPECT_NE(cm->GetCastle(), nullptr) << "the test castle did not load";
  }
  ~Board() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // ---- time ----
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  void Advance(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
  double Now() const { return engine.time().time; }
  // Moves the real-time clock on without running frames (a pause between two actions).
  void Wait(double seconds) { engine.manualClock()->AdvanceBoth(seconds); }

  // ---- the board ----
  Cell* CellAt(int i) const { return holders[i]->cell; }
  Castle* castle() const { return cm->GetCastle(); }
  void Put(int holder, int level) { CellAt(holder)->PlaceRocket(level); }
  int LevelIn(int holder) const {
    const RocketUserData* d = CellAt(holder)->rocketData();
    return d ? d->ID : -1;
  }
  void Fill(int level) {
    for (int i = 0; i < static_cast<int>(holders.size()); ++i) Put(i, level);
  }

  // ---- the pointer ----
  glm::vec2 ScreenOf(const glm::vec3& world) const {
    return glm::vec2(cam->WorldToScreenPoint(world));
  }
  glm::vec2 ScreenOf(const eng::Transform* t) const { return ScreenOf(t->position()); }
  // Where a finger presses it: a cell where its rocket is seen, anything else with a collider
  // at the collider's middle.
  glm::vec2 ScreenOf(const Cell* cell) const { return ScreenOf(cell->SeenPoint()); }
  glm::vec2 ScreenOf(const eng::Component* c) const {
    if (const auto* col = c->gameObject()->GetComponent<eng::Collider>())
      return ScreenOf(col->bounds().center());
    return ScreenOf(c->transform());
  }
  void Press(glm::vec2 at) {
    engine.Sys<eng::Input>().PushPointerDown(0, at);
    Step();
  }
  void MoveTo(glm::vec2 at) {
    engine.Sys<eng::Input>().PushPointerMove(0, at);
    Step();
  }
  void Lift(glm::vec2 at) {
    engine.Sys<eng::Input>().PushPointerUp(0, at);
    Step();
  }
  void Tap(glm::vec2 at) {
    Press(at);
    Lift(at);
  }
  // Press at `from`, move in `steps` equal steps to `to`, release there.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 6) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Lift(to);
  }
  // Takes `carried`'s rocket and lets go where it is drawn over `onto` (a cell's slot or a pad),
  // as the player aims; where the carried rocket cannot be drawn there (no drag runs), at the
  // target itself.
  void Drag(Cell* carried, const Cell* onto, int steps = 6) {
    const auto* holder = onto->transform()->parent()->gameObject()->GetComponent<CellPlace>();
    DragAiming(carried, [&] { return carried->SeenPointOver(holder); }, ScreenOf(onto), steps);
  }
  void Drag(Cell* carried, const Launcher* onto, int steps = 6) {
    DragAiming(carried, [&] { return carried->SeenPointOver(onto); }, ScreenOf(onto), steps);
  }

  // ---- what was heard and logged ----
  std::vector<float> PitchesOf(const std::string& sound, std::uint64_t since = 0) const {
    std::vector<float> out;
    for (const platform::HeadlessPlay& p : audio->PlaysSince(since))
      if (p.clip == sound) out.push_back(p.pitch);
    return out;
  }
  static int LogCount(const std::string& needle, std::uint64_t since) {
    int n = 0;
    for (const eng::LogEntry& e : eng::Log::Since(since))
      n += e.text.find(needle) != std::string::npos;
    return n;
  }

  // ---- scene ----
  BoardOptions opt;
  std::string dir;
  eng::Engine engine;
  platform::HeadlessAudio* audio = nullptr;
  eng::Camera* cam = nullptr;
  GameController* gc = nullptr;
  RocketManager* rm = nullptr;
  CastleManager* cm = nullptr;
  BoosterManager* bm = nullptr;
  EventRecorder* events = nullptr;
  std::vector<CellPlace*> holders;
  std::vector<Launcher*> pads;
  eng::GameObject* plane = nullptr;
  eng::GameObject* killZone = nullptr;

 private:
  void WriteResources() {
    std::ofstream(dir + "/gamesettings.json") << "{}";
    // Every sound at its own pitch, so the tests read the pitch the game asked for.
    std::string sounds = R"({"sounds": [)";
    for (const char* name : {"Click", "Merge", "Release", "Launch", "Hit", "BigExplosion", "10"})
      sounds += std::string(sounds.back() == '[' ? "" : ",") + R"({"name": ")" + name +
                R"(", "clip": ")" + name + R"(", "pitch": 1, "pitchVariance": 0})";
    std::ofstream(dir + "/sounds.json") << sounds << "]}";
    // Four levels: prices 100 / 200 / 400 / 800, damage 10 / 20 / 40 / 80; level 3 is the top.
    std::ofstream(dir + "/RocketGameData.json") << R"({"RocketList": [
      {"id": 0, "name": "Spark", "startPrice": 100, "damage": 10, "CrystalPrice": 5},
      {"id": 1, "name": "Comet", "startPrice": 200, "damage": 20, "CrystalPrice": 10},
      {"id": 2, "name": "Nova", "startPrice": 400, "damage": 40, "CrystalPrice": 20},
      {"id": 3, "name": "Pulsar", "startPrice": 800, "damage": 80, "CrystalPrice": 40}]})";
    std::ofstream(dir + "/BoosterGameData.json") << R"({"BoosterList": [
      {"m_type": "Laser", "m_levelData": [{"m_level": 1, "m_multiplier": 2, "m_price": 10}]},
      {"m_type": "Rocket", "m_levelData": [{"m_level": 1, "m_multiplier": )"
                                                 << opt.rocketBoosterValue << R"(, "m_price": 10}]},
      {"m_type": "Earning", "m_levelData": [{"m_level": 1, "m_multiplier": 5, "m_price": 10}]}]})";
  }

  void RegisterCastleScene(int level) {
    const bool collider = opt.castleCollider;
    engine.Sys<eng::SceneManager>().RegisterBuilder(
        "Level" + std::to_string(level), [collider](eng::Engine& e) {
          // Where the level scenes stand theirs: on the drum's axis, the castle 60 up from it.
          eng::GameObject* base = e.CreateObject("CylinderBase");
          base->transform().SetLocalPosition(scene::layout::kEnviroPivot);
          eng::GameObject* building = e.CreateObject("Building", &base->transform());
          building->layer = eng::Layers::NameToLayer(scene::kLayerBuilding);
          building->transform().SetLocalPosition({0.0f, 60.0f, 0.0f});
          e.CreateObject("CameraTarget", &building->transform())->transform().SetLocalPosition({
              0.0f, 12.0f, 0.0f});
          if (collider) {
            auto* box = building->AddComponent<eng::BoxCollider>();
            box->center = {0.0f, 17.4f, 0.0f};
            box->size = {13.0f, 34.8f, 13.0f};
          }
          auto* castle = building->AddComponent<Castle>();
          for (float hp : {1000.0f, 2000.0f}) {
            eng::GameObject* ph = e.CreateObject("Phase", &building->transform());
            auto* phase = ph->AddComponent<CastlePhase>();
            phase->maxHP = hp;
            castle->phases.push_back(phase);
          }
        });
  }

  eng::ParticleSystem* Effect(eng::GameObject* parent, const char* name) {
    auto* ps = engine.CreateObject(name, &parent->transform())->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    return ps;
  }

  void Build() {
    engine.BeginBatch();
    const scene::GameScene built =
        scene::BuildGameScene(engine, {.services = false, .ui = false});
    gc = built.controller;
    rm = built.rockets;
    cm = built.castles;
    bm = built.boosters;
    events = gc->gameObject()->AddComponent<EventRecorder>();
    gc->SetEnabled(false);  // no start-up of its own: the fixture stands in for it
    cam = built.field.camera;
    plane = built.field.dragPlane;
    holders.assign(built.field.cells.begin(), built.field.cells.begin() + opt.holders);
    pads.assign(built.field.launchers.begin(), built.field.launchers.begin() + opt.pads);
    if (opt.killZone) {
      // Across the flight path, before the castle.
      killZone = engine.CreateObject("KillZone");
      killZone->transform().SetLocalPosition({0.0f, scene::layout::kFloorHeight, 60.0f});
      auto* box = killZone->AddComponent<eng::BoxCollider>();
      box->size = {300.0f, 300.0f, 2.0f};
      box->isTrigger = true;
      killZone->AddComponent<Langolier>();
    }
    engine.EndBatch();

    gc->cellsUnlocked = opt.holders;
    gc->launchersUnlocked = opt.pads;
    gc->UpdateUnlocks();
    gc->loadedData.castleLevel = opt.castleLevel;
    gc->InitStateMachine();  // GamePlayState is current from here on
    gc->allowRocketDrag = gc->allowMove = gc->allowLaunch = true;

    auto list = std::make_shared<RocketUserList>();
    for (const RocketData& entry : rm->GetRocketGameData())
      list->push_back({entry.id, entry.priceLevel});
    rm->SetRocketList(list);
    bm->SetBoostersData(std::make_shared<BoosterUserList>(BoosterUserList{
        {BoostersType::Laser, 0}, {BoostersType::Rocket, 0}, {BoostersType::Earning, 0}}));
  }

 public:
  // A pad (its parent object, the Launcher with its collider, pool, plate and idle effect).
  Launcher* MakePad(glm::vec3 at, int index) {
    eng::GameObject* parent = engine.CreateObject("Pad" + std::to_string(index));
    parent->transform().SetLocalPosition(at);
    eng::GameObject* p = engine.CreateObject("Launcher", &parent->transform());
    auto* pad = p->AddComponent<Launcher>();
    p->AddComponent<eng::BoxCollider>()->size = {1.2f, 0.4f, 1.2f};
    pad->pool = engine.CreateObject("Pool", &p->transform())->AddComponent<RocketPool>();
    pad->plate = &engine.CreateObject("Plate", &p->transform())->transform();
    pad->PSIdle = Effect(p, "PSIdle");
    return pad;
  }

  template <class SeenFn>
  void DragAiming(Cell* carried, SeenFn seen, glm::vec2 fallback, int steps) {
    const glm::vec2 from = ScreenOf(carried);
    Press(from);
    const std::optional<glm::vec2> aim = carried->PointerShowingAt(seen());
    const glm::vec2 to = aim ? *aim : fallback;
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Lift(to);
  }

  // Links cell `holder` to pad `pad` the way a drop does, and lets the first launch happen.
  void Assign(int holder, int pad) { CellAt(holder)->SetLinkedLauncher(pads[pad]); }
};

}  // namespace game::test
