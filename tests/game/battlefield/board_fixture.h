// A small battlefield for the board, pad and rocket tests: the controller's object with its
// managers, a row of cell holders and launch pads in front of a camera, the drag plane, and a
// castle scene registered in code. The controller's own start-up is switched off (its component
// is disabled): the fixture sets what it would (rocket list, play state, input flags) and the
// tests drive everything else through frames and the pointer, as a finger would.
//
// Layout, seen from the camera at (0, -2, -20) looking along +Z: holders in rows of five at
// y = 2 and 0.5, pads at y = -6, the drag plane at z = 0, the castle 100 units ahead.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
#include "game/services/audio_manager.h"
#include "platform/headless/headless_audio.h"

namespace game::test {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kBuildingLayer = 8;
inline constexpr int kPlaneLayer = 9;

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
    WriteResources();
    engine.app.resourceDir = dir;
    engine.app.dataDir = dir + "/data";
    audio = &platform::UseHeadlessAudio(engine);
    eng::Layers::Define(kBuildingLayer, "Building");
    eng::Layers::Define(kPlaneLayer, "DragPlane");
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
  glm::vec2 ScreenOf(const eng::Transform* t) const {
    return glm::vec2(cam->WorldToScreenPoint(t->position()));
  }
  glm::vec2 ScreenOf(const eng::Component* c) const { return ScreenOf(c->transform()); }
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
          eng::GameObject* base = e.CreateObject("CylinderBase");
          eng::GameObject* building = e.CreateObject("Building", &base->transform());
          building->layer = kBuildingLayer;
          building->transform().localPosition = {0.0f, -20.0f, 100.0f};
          if (collider) building->AddComponent<eng::BoxCollider>()->size = {120.0f, 90.0f, 4.0f};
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
    eng::GameObject* camObject = engine.CreateObject("Main Camera");
    camObject->transform().localPosition = {0.0f, -2.0f, -20.0f};
    cam = camObject->AddComponent<eng::Camera>();

    eng::GameObject* sound = engine.CreateObject("Audio");
    auto* am = sound->AddComponent<AudioManager>();
    for (const char* name : {"Click", "Merge", "Release", "Launch", "Hit", "BigExplosion", "10"}) {
      Sound s;
      s.name = s.clip = name;
      s.pitch = 1.0f;
      s.pitchVariance = 0.0f;
      am->sounds.push_back(s);
    }

    eng::GameObject* root = engine.CreateObject("GameController");
    root->AddComponent<EventManager>();
    gc = root->AddComponent<GameController>();
    gc->SetEnabled(false);  // no start-up of its own: the fixture stands in for it
    rm = root->AddComponent<RocketManager>();
    cm = root->AddComponent<CastleManager>();
    bm = root->AddComponent<BoosterManager>();
    events = root->AddComponent<EventRecorder>();
    cm->enviro = &engine.CreateObject("Enviro")->transform();

    plane = engine.CreateObject("DragPlane");
    plane->layer = kPlaneLayer;
    auto* planeBox = plane->AddComponent<eng::BoxCollider>();
    planeBox->size = {200.0f, 200.0f, 0.01f};
    planeBox->isTrigger = true;  // presses go through it to the cells

    for (int i = 0; i < opt.holders; ++i) {
      eng::GameObject* h = engine.CreateObject("Holder" + std::to_string(i));
      h->transform().localPosition = {-3.0f + 1.5f * (i % 5), 2.0f - 1.5f * (i / 5), 0.0f};
      auto* holder = h->AddComponent<CellPlace>();
      eng::GameObject* c = engine.CreateObject("Cell" + std::to_string(i), &h->transform());
      auto* cell = c->AddComponent<Cell>();
      c->AddComponent<eng::BoxCollider>();
      engine.CreateObject("Rocket", &c->transform());
      cell->capsule = engine.CreateObject("Capsule", &c->transform());
      cell->capsule->SetActive(false);
      cell->PSEmpty = Effect(h, "PSEmpty");  // the slot's effect: it stays with the holder
      cell->PSMerge = Effect(c, "PSMerge");
      cell->planeLayer = eng::LayerMask::Bit(kPlaneLayer);
      holder->cell = cell;
      holders.push_back(holder);
    }
    for (int i = 0; i < opt.pads; ++i) pads.push_back(MakePad({-3.0f + 1.5f * i, -6.0f, 0.0f}, i));

    if (opt.killZone) {
      killZone = engine.CreateObject("KillZone");
      killZone->transform().localPosition = {0.0f, 0.0f, 50.0f};
      auto* box = killZone->AddComponent<eng::BoxCollider>();
      box->size = {300.0f, 300.0f, 2.0f};
      box->isTrigger = true;
      killZone->AddComponent<Langolier>();
    }
    engine.EndBatch();

    gc->cells = holders;
    gc->launchers = pads;
    gc->cellsUnlocked = static_cast<int>(holders.size());
    gc->launchersUnlocked = static_cast<int>(pads.size());
    gc->loadedData.castleLevel = opt.castleLevel;
    gc->InitStateMachine();  // GamePlayState is current from here on
    gc->allowRocketDrag = gc->allowMove = gc->allowLaunch = true;

    const std::vector<RocketData>& catalog = rm->GetRocketGameData();
    auto list = std::make_shared<RocketUserList>();
    for (const RocketData& entry : catalog) {
      list->push_back({entry.id, entry.priceLevel});
      rm->models.push_back(BuildRocketTemplate(engine, entry, entry.id));
      rm->gameMats.push_back(RocketGameMaterial(entry.look));
      rm->shopMats.push_back(RocketShopMaterial(entry.look));
    }
    rm->SetRocketList(list);
    bm->SetBoostersData(std::make_shared<BoosterUserList>(BoosterUserList{
        {BoostersType::Laser, 0}, {BoostersType::Rocket, 0}, {BoostersType::Earning, 0}}));
  }

 public:
  // A pad (its parent object, the Launcher with its collider, pool, plate and idle effect).
  Launcher* MakePad(glm::vec3 at, int index) {
    eng::GameObject* parent = engine.CreateObject("Pad" + std::to_string(index));
    parent->transform().localPosition = at;
    eng::GameObject* p = engine.CreateObject("Launcher", &parent->transform());
    auto* pad = p->AddComponent<Launcher>();
    p->AddComponent<eng::BoxCollider>()->size = {1.2f, 0.4f, 1.2f};
    pad->pool = engine.CreateObject("Pool", &p->transform())->AddComponent<RocketPool>();
    pad->plate = &engine.CreateObject("Plate", &p->transform())->transform();
    pad->PSIdle = Effect(p, "PSIdle");
    return pad;
  }

  // Links cell `holder` to pad `pad` the way a drop does, and lets the first launch happen.
  void Assign(int holder, int pad) { CellAt(holder)->SetLinkedLauncher(pads[pad]); }
};

}  // namespace game::test
