// A small game for the window tests: the controller's object with its rocket and booster
// managers, a row of cells, the ad manager over a scripted SDK, and the 2D overlay with the
// window manager and the four windows as the game builds them.
//
// The controller's own start-up is switched off (its component is disabled), so the fixture does
// what it would: hands over the player's lists, initialises the state machine, triggers
// DATA_LOADED. State changes are carried out by Settle(), which runs the machine's update as the
// controller's frame would. Catalog: 12 rockets "R0".."R11", start price 100 × 2^i, damage
// 10 × 2^i, crystal price 10 + i; CRYSTALS_PRICE 5.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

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
#include "game/flow/game_states.h"
#include "game/scene/window_builders.h"
#include "game/services/ad_manager.h"
#include "game/services/ads_test_support.h"
#include "game/ui/ui_controller.h"
#include "platform/headless/headless_audio.h"

namespace game::test {

inline constexpr int kCatalogSize = 12;
inline constexpr int kCrystalsPrice = 5;

struct WindowWorldOptions {
  int cells = 6;
  float earningBoost = 50.0f;  // the Earning booster's value at level 1
};

class WindowWorld {
 public:
  explicit WindowWorld(WindowWorldOptions options = {}) : opt(options) {
    eng::Log::SetStderr(false);
    char pattern[] = "/tmp/tb-windows-XXXXXX";
    dir = mkdtemp(pattern);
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
  void FillBoard(int level = 0) {
    for (CellPlace* h : holders) h->cell->PlaceRocket(level);
  }
  std::vector<int> Board() const {
    std::vector<int> out;
    for (CellPlace* h : holders) out.push_back(h->cell->Empty() ? -1 : h->cell->rocketData()->ID);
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
  std::vector<CellPlace*> holders;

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
    eng::GameObject* root = e.CreateObject("GameController");
    root->AddComponent<EventManager>();
    bus = root->AddComponent<BusRecorder>();
    gc = root->AddComponent<GameController>();
    gc->SetEnabled(false);  // no start-up of its own: the fixture stands in for it
    rm = root->AddComponent<RocketManager>();
    bm = root->AddComponent<BoosterManager>();
    ads = e.CreateObject("AdManager")->AddComponent<AdManager>();

    for (int i = 0; i < opt.cells; ++i) {
      eng::GameObject* h = e.CreateObject("Holder" + std::to_string(i));
      h->transform().localPosition = {1.5f * i, 0.0f, 0.0f};
      auto* holder = h->AddComponent<CellPlace>();
      eng::GameObject* c = e.CreateObject("Cell" + std::to_string(i), &h->transform());
      auto* cell = c->AddComponent<Cell>();
      c->AddComponent<eng::BoxCollider>();
      e.CreateObject("Rocket", &c->transform());
      cell->capsule = e.CreateObject("Capsule", &c->transform());
      cell->capsule->SetActive(false);
      for (eng::ParticleSystem** ps : {&cell->PSEmpty, &cell->PSMerge}) {
        *ps = e.CreateObject("PS", &c->transform())->AddComponent<eng::ParticleSystem>();
        (*ps)->playOnAwake = false;
      }
      holder->cell = cell;
      holders.push_back(holder);
    }

    eng::GameObject* uiRoot = eng::CreateUiObject(e, "UI");
    uiRoot->AddComponent<eng::Canvas>();
    ui = uiRoot->AddComponent<UIController>();
    ui->alertColor = kAlert;
    ui->buyButtonColor = kBuy;
    scene::BuildShopWindow(e, &uiRoot->transform());
    scene::BuildUpgradeRocketWindow(e, &uiRoot->transform());
    scene::BuildNewRocketUnlockedWindow(e, &uiRoot->transform());
    scene::BuildOfflineEarningsWindow(e, &uiRoot->transform());
    e.EndBatch();

    gc->cells = holders;
    gc->cellsUnlocked = opt.cells;
    gc->InitStateMachine();
    Settle();
    const std::vector<RocketData>& catalog = rm->GetRocketGameData();
    auto list = std::make_shared<RocketUserList>();
    for (const RocketData& entry : catalog) {
      list->push_back({entry.id, entry.priceLevel});
      rm->models.push_back(BuildRocketTemplate(e, entry, entry.id));
      rm->gameMats.push_back(RocketGameMaterial(entry.look));
      rm->shopMats.push_back(RocketShopMaterial(entry.look));
    }
    rm->SetRocketList(list);
    bm->SetBoostersData(std::make_shared<BoosterUserList>(BoosterUserList{
        {BoostersType::Laser, 0}, {BoostersType::Rocket, 0}, {BoostersType::Earning, 0}}));
  }

 public:
  static constexpr glm::vec4 kAlert{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 kBuy{0.0f, 1.0f, 0.0f, 1.0f};
};

}  // namespace game::test
