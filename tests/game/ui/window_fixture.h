// The game for the window tests: the game scene as the game builds it (game/scene/), its ad
// manager over a scripted SDK, its first `cells` cells open.
//
// The controller's own start-up is switched off (its component is disabled), so the fixture does
// what it would: opens the cells, hands over the player's lists, initialises the state machine,
// triggers DATA_LOADED. State changes are carried out by Settle(), which runs the machine's update as the
// controller's frame would. Catalog: 12 rockets "R0".."R11", start price 100 × 2^i, damage
// 10 × 2^i, crystal price 10 + i; CRYSTALS_PRICE 5.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/rocket_manager.h"
#include "game/battlefield/rocket_template.h"
#include "game/core/date_time.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/fixture_resources.h"
#include "game/flow/game_states.h"
#include "game/scene/game_scene.h"
#include "game/services/ad_manager.h"
#include "game/services/ads_test_support.h"
#include "game/ui/ui_controller.h"
#include "platform/headless/headless_audio.h"

namespace game::test {

inline constexpr int kCatalogSize = 12;
inline constexpr int kCrystalsPrice = 5;

struct WindowWorldOptions {
  int cells = 6;  // open at the start
  float earningBoost = 50.0f;  // the Earning booster's value at level 1
};

class WindowWorld {
 public:
  explicit WindowWorld(WindowWorldOptions options = {}) : opt(options) {
    eng::Log::SetStderr(false);
    char pattern[] = "/tmp/tb-windows-XXXXXX";
    dir = mkdtemp(pattern);
    fixture_resources::CopyGameData(dir);
    WriteResources();
    engine = std::make_unique<eng::Engine>();
    engine->app.resourceDir = dir;
    engine->app.dataDir = dir + "/data";
    platform::UseHeadlessAudio(*engine);
    sdk = &static_cast<FakeAdsPort&>(
        engine->InstallSys<AdsPort>(std::make_unique<FakeAdsPort>(*engine)));
    Build();
    EventManager::TriggerEvent(GameEvent::DATA_LOADED);
    Step();
    Settle();
  }
  ~WindowWorld() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  WindowWorld(const WindowWorld&) = delete;
  WindowWorld& operator=(const WindowWorld&) = delete;

  // ---- time and the state machine ----
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
  }
  // Carries out a requested state change (exit, enter) as the controller's frame would.
  void Settle() {
    for (int i = 0; i < 3 && gc->GetPendingState(); ++i) gc->Update();
  }
  std::string State() const { return gc->GetCurrentStateName(); }
  std::string Pending() const { return gc->GetPendingState() ? gc->GetPendingState()->Name() : ""; }
  // Reaches level `level` the way a merge does, then returns to play.
  void ReachLevel(int level) {
    gc->SetLevel(level);
    Settle();
    gc->GoToGame();
    Settle();
  }

  // ---- adverts ----
  // The SDK initialised and a rewarded advert loaded.
  void RewardReady() {
    if (!sdkStarted) {
      sdk->FinishInit();
      sdkStarted = true;
    }
    sdk->RewardedLoaded();
  }

  // ---- the board ----
  // The holders the controller shows (its unlocked-cell count rises with the level).
  std::vector<CellPlace*> OpenHolders() const {
    const auto open = std::min<std::size_t>(gc->cells.size(), std::max(gc->cellsUnlocked, 0));
    return {gc->cells.begin(), gc->cells.begin() + static_cast<std::ptrdiff_t>(open)};
  }
  void FillBoard(int level = 0) {
    for (CellPlace* h : OpenHolders()) h->cell->PlaceRocket(level);
  }
  std::vector<int> Board() const {
    std::vector<int> out;
    for (CellPlace* h : OpenHolders())
      out.push_back(h->cell->Empty() ? -1 : h->cell->rocketData()->ID);
    return out;
  }
  int RocketsOnBoard(int level) const {
    int n = 0;
    for (int id : Board()) n += id == level;
    return n;
  }

  // Away for `seconds` with one pad firing rocket `level`, then back: the offline-earnings state
  // opens its window (reward = seconds × the pad's damage per second × 0.125).
  void ComeBackAfter(double seconds, int level = 0) {
    eng::GameObject* p = engine->CreateObject("Pad");
    auto* pad = p->AddComponent<Launcher>();
    pad->SetEnabled(false);  // it only has to count for the damage per second
    pad->PlaceRocket(rm->Record(level));
    gc->launchers = {pad};
    gc->LastTimeSaved = DateTimeBinary::FromUtc(
        engine->clock().UtcNow() - std::chrono::duration_cast<eng::WallClock::duration>(
                                       std::chrono::duration<double>(seconds)));
    gc->ChangeState<ShowOfflineEarningsState>();
    Settle();
  }

  template <class T>
  T* Window() const {
    return ui->GetWindow<T>();
  }
  // The first descendant of `root` (depth first, inactive ones too) with this name, or null.
  static eng::GameObject* Descendant(eng::GameObject* root, const std::string& name) {
    for (eng::Transform* child : root->transform().children()) {
      if (child->gameObject()->name == name) return child->gameObject();
      if (eng::GameObject* found = Descendant(child->gameObject(), name)) return found;
    }
    return nullptr;
  }
  static bool Logged(const std::string& text, std::uint64_t since) {
    for (const eng::LogEntry& e : eng::Log::Since(since))
      if (e.text == text) return true;
    return false;
  }

  WindowWorldOptions opt;
  std::string dir;
  std::unique_ptr<eng::Engine> engine;
  FakeAdsPort* sdk = nullptr;
  bool sdkStarted = false;
  GameController* gc = nullptr;
  RocketManager* rm = nullptr;
  BoosterManager* bm = nullptr;
  AdManager* ads = nullptr;
  UIController* ui = nullptr;
  BusRecorder* bus = nullptr;
  std::vector<CellPlace*> holders;  // every holder of the board, in board order

 private:
  void WriteResources() {
    std::ofstream(dir + "/gamesettings.json") << R"({
      "ADS_SDK_KEY": "KEY", "ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID": "INT",
      "ADS_ANDROID_REWARD_AD_UNIT_ID": "RWD", "ADS_ANDROID_BANNER_AD_UNIT_ID": "BNR",
      "CRYSTALS_PRICE": 5, "rocketForAdCooldownTime": 300})";
    std::ostringstream rockets;
    rockets << R"({"RocketList": [)";
    for (int i = 0; i < kCatalogSize; ++i) {
      rockets << (i ? "," : "") << R"({"id": )" << i << R"(, "name": "R)" << i
              << R"(", "desc": "rocket )" << i << R"(", "startPrice": )" << (100 << i)
              << R"(, "damage": )" << (10 << i) << R"(, "CrystalPrice": )" << (10 + i) << "}";
    }
    rockets << "]}";
    std::ofstream(dir + "/RocketGameData.json") << rockets.str();
    std::ofstream(dir + "/BoosterGameData.json") << R"({"BoosterList": [
      {"m_type": "Laser", "m_levelData": [{"m_level": 1, "m_multiplier": 2, "m_price": 10}]},
      {"m_type": "Rocket", "m_levelData": [{"m_level": 1, "m_multiplier": 10, "m_price": 10}]},
      {"m_type": "Earning", "m_levelData": [{"m_level": 1, "m_multiplier": )"
                                                 << opt.earningBoost << R"(, "m_price": 10}]}]})";
  }

  void Build() {
    eng::Engine& e = *engine;
    e.BeginBatch();
    const scene::GameScene built = scene::BuildGameScene(e);
    gc = built.controller;
    rm = built.rockets;
    bm = built.boosters;
    bus = gc->gameObject()->AddComponent<BusRecorder>();
    gc->SetEnabled(false);  // no start-up of its own: the fixture stands in for it
    e.EndBatch();
    ads = AdManager::Instance();
    ui = UIController::Instance();

    holders = built.field.cells;
    gc->cellsUnlocked = opt.cells;
    gc->UpdateUnlocks();
    gc->InitStateMachine();
    Settle();
    auto list = std::make_shared<RocketUserList>();
    for (const RocketData& entry : rm->GetRocketGameData())
      list->push_back({entry.id, entry.priceLevel});
    rm->SetRocketList(list);
    bm->SetBoostersData(std::make_shared<BoosterUserList>(BoosterUserList{
        {BoostersType::Laser, 0}, {BoostersType::Rocket, 0}, {BoostersType::Earning, 0}}));
  }
};

}  // namespace game::test
