// The battlefield for the castle and booster tests: the game scene as the game builds it
// (game/scene/), without its vendor services and its 2D overlay, with the controller only awake
// (none of its start-up runs), and a journal of bus events that listens before the scene does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/scene/game_scene.h"

namespace game::test {

// Writes every event it listens to as "NAME" or "NAME[a,b]", in delivery order.
class EventJournal : public eng::Component {
 public:
  std::vector<std::string> lines;

  template <GameEvent E>
  void On(const EventArgs* args) {
    std::string line = GameEventName(E);
    if (args) {
      line += "[";
      for (std::size_t i = 0; i < args->size(); ++i) line += (i ? "," : "") + (*args)[i];
      line += "]";
    }
    lines.push_back(line);
  }
  template <GameEvent E>
  void Listen() {
    EventManager::StartListening(E, Listener(this, &EventJournal::On<E>));
  }
  void ListenToCastleEvents() {
    Listen<GameEvent::COINS_CHANGED>();
    Listen<GameEvent::CASTLE_NEW_PHASE>();
    Listen<GameEvent::ROCKET_IMPACT>();
    Listen<GameEvent::CASTLE_IMPACT>();
    Listen<GameEvent::CASTLE_MANAGER_INIT>();
    Listen<GameEvent::CASTLE_DESTROYED>();
    Listen<GameEvent::NEW_CASTLE>();
    Listen<GameEvent::BOOST_INCREASE>();
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

// Log lines of one level written since construction, and the warnings and errors among them.
class LogWatch {
 public:
  LogWatch() : since_(eng::Log::NextSeq()) {}
  int Count(const std::string& needle, eng::LogLevel level) const {
    int n = 0;
    for (const eng::LogEntry& e : eng::Log::Since(since_))
      if (e.level == level && e.text.find(needle) != std::string::npos) ++n;
    return n;
  }
  // Lines of one case, by its id.
  template <eng::LogIdEnum E>
  int Count(E id) const {
    int n = 0;
    for (const eng::LogEntry& e : eng::Log::Since(since_)) n += e.id == ToLogId(id);
    return n;
  }
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const eng::LogEntry& e : eng::Log::Since(since_))
      if (e.level != eng::LogLevel::Info) out.push_back(e.text);
    return out;
  }

 private:
  std::uint64_t since_;
};

// The "Building" layer, named at the first free index when the process has not named it yet.
inline int BuildingLayer() {
  int layer = eng::Layers::NameToLayer("Building");
  for (int i = 8; layer < 0 && i < eng::Layers::kCount; ++i)
    if (eng::Layers::LayerToName(i).empty() && eng::Layers::Define(i, "Building")) layer = i;
  return layer;
}

class Battlefield : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    eng::Log::SetStderr(false);
    BuildingLayer();
    engine.BeginBatch();
    const scene::GameScene built =
        scene::BuildGameScene(engine, {.services = false, .ui = false});
    journal = engine.CreateObject("Journal")->AddComponent<EventJournal>();
    journal->ListenToCastleEvents();
    gc = built.controller;
    castleManager = built.castles;
    boosterManager = built.boosters;
    enviro = built.field.enviro;
    // Awake only: the controller is the one Instance, but its start-up (save, states) stays out.
    gc->SetEnabled(false);
    engine.EndBatch();
    ASSERT_EQ(GameController::Instance(), gc);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // A castle made in code with phases of these hit points, initialised fresh.
  Castle* MakeCastle(const std::vector<float>& maxHPs) {
    eng::GameObject* base = engine.CreateObject("CylinderBase");
    eng::GameObject* building = engine.CreateObject("Building", &base->transform());
    building->layer = BuildingLayer();
    auto* castle = building->AddComponent<Castle>();
    for (std::size_t i = 0; i < maxHPs.size(); ++i) {
      eng::GameObject* go =
          engine.CreateObject("Phase" + std::to_string(i), &building->transform());
      auto* phase = go->AddComponent<CastlePhase>();
      phase->maxHP = maxHPs[i];
      phase->HP = maxHPs[i];
      castle->phases.push_back(phase);
    }
    castle->Init(0, maxHPs.empty() ? 0.0f : maxHPs[0]);
    return castle;
  }

  eng::Engine engine;
  EventJournal* journal = nullptr;
  eng::Transform* enviro = nullptr;
  GameController* gc = nullptr;
  CastleManager* castleManager = nullptr;
  BoosterManager* boosterManager = nullptr;
};

}  // namespace game::test
