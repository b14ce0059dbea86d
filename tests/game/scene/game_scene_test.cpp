// The game scene built in code, run headless through GameApp on a fresh data directory: every
// named object and reference is in place, the board and pads are laid out so that a finger and
// a rocket reach what they should, and a first launch starts cleanly with its first castle.
#include "game/scene/game_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scenes.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/langolier.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/platform_position_corrector.h"
#include "game/battlefield/rocket.h"
#include "game/battlefield/rocket_manager.h"
#include "game/battlefield/rocket_pool.h"
#include "game/core/constants.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/scene/battlefield_builder.h"
#include "game/services/ad_manager.h"
#include "game/services/audio_manager.h"
#include "game/ui/buy_button.h"
#include "game/ui/new_rocket_unlocked_window.h"
#include "game/ui/offline_earnings_window.h"
#include "game/ui/shop_button.h"
#include "game/ui/shop_window.h"
#include "game/ui/ui_controller.h"
#include "game/ui/upgrade_rocket_window.h"

namespace game::scene {
namespace game_scene_test {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the deliveries of the bus events a test cares about.
class EventCounter : public eng::Component {
 public:
  int castleInit = 0;
  int placedToLauncher = 0;
  int merges = 0;
  void OnCastleInit() { ++castleInit; }
  void OnPlacedToLauncher() { ++placedToLauncher; }
  void OnMerge() { ++merges; }
  void Listen() {
    EventManager::StartListening(GameEvent::CASTLE_MANAGER_INIT,
                                 Listener(this, &EventCounter::OnCastleInit));
    EventManager::StartListening(GameEvent::ROCKET_PLACED_TO_LAUNCHER,
                                 Listener(this, &EventCounter::OnPlacedToLauncher));
    EventManager::StartListening(GameEvent::ROCKET_MERGE, Listener(this, &EventCounter::OnMerge));
  }
};

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("tb_game_scene_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    since_ = eng::Log::NextSeq();
    app::AppOptions options;
    options.headless = true;
    options.dataDir = dir_.string();
    options.now = "2024-05-01T09:00:00Z";
    options.seed = 7;
    app_ = std::make_unique<app::GameApp>(options);
    ASSERT_TRUE(app_->Start());
    // Frame 1 builds the scene and runs every Start (the controller asks for the first castle).
    Step(1);
    ASSERT_NE(GameController::Instance(), nullptr);
    counter_ = engine().CreateObject("TestEvents")->AddComponent<EventCounter>();
    counter_->Listen();
  }

  void TearDown() override {
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) app_->Step(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

  eng::Engine& engine() { return app_->engine(); }
  GameController& gc() { return *GameController::Instance(); }
  eng::Camera& camera() { return *eng::Camera::main(engine()); }

  // Warnings and errors logged since the test began, but for the advert manager's own report
  // of a banner asked for before the simulated network has filled it (and of its arrival): at
  // start-up the play screen asks at once, the SDK answers a moment later; and of the banner
  // hidden by every tutorial step it enters (a first launch starts the tutorial).
  std::vector<std::string> Problems() const {
    const char* expected[] = {"ADS MANAGER: Banner isn't loaded!", "ADS Manager: Banner is loaded!",
                              "ADS Manager: Banner load is hided!"};
    std::vector<std::string> out;
    for (const eng::LogEntry& e : eng::Log::Since(since_)) {
      if (e.level == eng::LogLevel::Info) continue;
      bool known = false;
      for (const char* line : expected) known = known || e.text == line;
      if (!known) out.push_back(e.text);
    }
    return out;
  }

  glm::vec2 ScreenOf(const glm::vec3& world) {
    const glm::vec3 s = camera().WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A finger press, a slide over `frames` frames and a release, between two world points.
  void Drag(const glm::vec3& from, const glm::vec3& to, int frames = 12) {
    eng::Input& input = engine().Sys<eng::Input>();
    const glm::vec2 a = ScreenOf(from);
    const glm::vec2 b = ScreenOf(to);
    input.PushPointerDown(0, a);
    Step(1);
    for (int i = 1; i <= frames; ++i) {
      input.PushPointerMove(0, a + (b - a) * (static_cast<float>(i) / frames));
      Step(1);
    }
    input.PushPointerUp(0, b);
    Step(1);
  }
  void Tap(const glm::vec3& at) {
    eng::Input& input = engine().Sys<eng::Input>();
    input.PushPointerDown(0, ScreenOf(at));
    Step(1);
    input.PushPointerUp(0, ScreenOf(at));
    Step(1);
  }
  // The middle of a cell's rocket, where a finger would touch it.
  // Just under the top of what the cell's press box covers: its rocket, or a flat empty slot.
  glm::vec3 CellGrip(int holder) {
    eng::GameObject* cell = gc().cells[holder]->cell->gameObject();
    const auto* box = cell->GetComponent<eng::BoxCollider>();
    const float top = box ? box->center.y + 0.5f * box->size.y : 1.2f;
    return cell->transform().position() + glm::vec3(0, top - 0.05f, 0);
  }
  glm::vec3 PadTop(int pad) {
    return gc().launchers[pad]->gameObject()->transform().position() + glm::vec3(0, 0.6f, 0);
  }

  std::filesystem::path dir_;
  std::uint64_t since_ = 0;
  std::unique_ptr<app::GameApp> app_;
  EventCounter* counter_ = nullptr;
};

TEST_F(GameSceneTest, EveryNamedObjectOfTheSceneExists) {
  const char* names[] = {"EventManager", "GameController", "AudioManager",      "AdManager",
                         "Enviro",       "DragPlane",      "Langolier",         "BuyButton",
                         "ShopButton",   "Main Camera",    "Directional Light", "UI",
                         "InGameUI",     "RocketModels"};
  for (const char* name : names) EXPECT_NE(engine().FindAnyByName(name), nullptr) << name;

  eng::GameObject* root = engine().FindAnyByName("GameController");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<GameController>(), &gc());
  EXPECT_NE(root->GetComponent<RocketManager>(), nullptr);
  EXPECT_NE(root->GetComponent<BoosterManager>(), nullptr);
  EXPECT_NE(root->GetComponent<CastleManager>(), nullptr);
  EXPECT_EQ(gc().GetRocketManager(), root->GetComponent<RocketManager>());
  EXPECT_EQ(gc().GetCastleManager()->enviro, &engine().FindAnyByName("Enviro")->transform());

  EXPECT_NE(AudioManager::Instance(), nullptr);
  EXPECT_NE(AdManager::Instance(), nullptr);
  EXPECT_NE(UIController::Instance(), nullptr);
  EXPECT_NE(engine().FindAnyByName("BuyButton")->GetComponent<BuyButton>(), nullptr);
  EXPECT_NE(engine().FindAnyByName("ShopButton")->GetComponent<ShopButton>(), nullptr);
  EXPECT_EQ(eng::Camera::main(engine())->gameObject()->name, "Main Camera");
  EXPECT_EQ(engine().FindObjectsOfType<GameController>(true).size(), 1u);

  // The window manager collected every window of the UI root at creation.
  UIController* ui = UIController::Instance();
  EXPECT_NE(ui->GameUI(), nullptr);
  EXPECT_NE(ui->GetWindow<ShopWindow>(), nullptr);
  EXPECT_NE(ui->GetWindow<UpgradeRocketWindow>(), nullptr);
  EXPECT_NE(ui->GetWindow<NewRocketUnlockedWindow>(), nullptr);
  EXPECT_NE(ui->GetWindow<OfflineEarningsWindow>(), nullptr);
}

TEST_F(GameSceneTest, BoardHoldsFifteenCellsAndTenPadsInOrderOnTheirLayers) {
  const int cellsLayer = eng::Layers::NameToLayer(kLayerCells);
  const int padsLayer = eng::Layers::NameToLayer(kLayerLaunchers);
  const int planeLayer = eng::Layers::NameToLayer(kLayerDragPlane);
  ASSERT_GE(cellsLayer, 8);
  ASSERT_GE(padsLayer, 8);
  ASSERT_GE(planeLayer, 8);
  ASSERT_GE(eng::Layers::NameToLayer(kLayerBuilding), 8);
  ASSERT_GE(eng::Layers::NameToLayer(kLayerKillZone), 8);

  ASSERT_EQ(gc().cells.size(), 15u);
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE("holder " + std::to_string(i));
    CellPlace* holder = gc().cells[i];
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject()->name, "CellPlace" + std::to_string(i));
    Cell* cell = holder->cell;
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->transform()->parent(), holder->transform());
    EXPECT_EQ(cell->gameObject()->layer, cellsLayer);
    auto* collider = cell->GetComponent<eng::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger);
    EXPECT_NE(cell->transform()->Find("Rocket"), nullptr);
    ASSERT_NE(cell->capsule, nullptr);
    EXPECT_FALSE(cell->capsule->activeSelf());
    EXPECT_NE(cell->PSMerge, nullptr);
    EXPECT_NE(cell->PSEmpty, nullptr);
    EXPECT_EQ(cell->planeLayer, eng::LayerMask::Bit(planeLayer));
  }

  ASSERT_EQ(gc().launchers.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("pad " + std::to_string(i));
    Launcher* pad = gc().launchers[i];
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->gameObject()->name, "Launcher" + std::to_string(i));
    ASSERT_NE(pad->transform()->parent(), nullptr);
    EXPECT_EQ(pad->transform()->parent()->gameObject()->name, "LaunchPad" + std::to_string(i));
    EXPECT_EQ(pad->gameObject()->layer, padsLayer);
    EXPECT_NE(pad->GetComponent<eng::BoxCollider>(), nullptr);
    ASSERT_NE(pad->pool, nullptr);
    EXPECT_EQ(pad->pool->transform()->parent(), pad->transform());
    EXPECT_NE(pad->PSIdle, nullptr);
    EXPECT_NE(pad->platform, nullptr);
    ASSERT_NE(pad->plate, nullptr);
    EXPECT_EQ(pad->plate->localPosition(), glm::vec3(0.0f));  // the recoil returns it there
  }

  eng::GameObject* plane = engine().FindAnyByName("DragPlane");
  EXPECT_EQ(plane->layer, planeLayer);
  ASSERT_NE(plane->GetComponent<eng::BoxCollider>(), nullptr);
  // A trigger: it stands above the rockets' feet, and presses must pass it to them.
  EXPECT_TRUE(plane->GetComponent<eng::BoxCollider>()->isTrigger);

  eng::GameObject* zone = engine().FindAnyByName("Langolier");
  EXPECT_EQ(zone->layer, eng::Layers::NameToLayer(kLayerKillZone));
  EXPECT_NE(zone->GetComponent<Langolier>(), nullptr);
  ASSERT_NE(zone->GetComponent<eng::BoxCollider>(), nullptr);
  EXPECT_TRUE(zone->GetComponent<eng::BoxCollider>()->isTrigger);
}

TEST_F(GameSceneTest, RocketModelsFollowTheCatalog) {
  RocketManager* rm = gc().GetRocketManager();
  const std::size_t levels = rm->GetRocketGameData().size();
  ASSERT_EQ(levels, 30u);
  ASSERT_EQ(rm->models.size(), levels);
  EXPECT_EQ(rm->gameMats.size(), levels);
  EXPECT_EQ(rm->shopMats.size(), levels);
  for (std::size_t i = 0; i < levels; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    ASSERT_NE(rm->models[i], nullptr);
    EXPECT_FALSE(rm->models[i]->activeInHierarchy());  // only copies ever fly
    EXPECT_NE(rm->GetModelBody(static_cast<int>(i)), nullptr);
  }
}

TEST_F(GameSceneTest, SoundsComeFromTheSoundSet) {
  AudioManager* am = AudioManager::Instance();
  ASSERT_NE(am, nullptr);
  const char* names[] = {
      Constants::SOUND_CLICK, Constants::SOUND_MERGE,         Constants::SOUND_ZAP,
      Constants::SOUND_HIT,   Constants::SOUND_BIG_EXPLOSION, Constants::SOUND_RELEASE,
      Constants::SOUND_10,    Constants::SOUND_LAUNCH};
  for (const char* name : names) {
    bool found = false;
    for (const Sound& s : am->sounds) found = found || s.name == name;
    EXPECT_TRUE(found) << name;
  }
}

// The layout works for a finger: every open cell and pad is on screen, in front of the camera,
// clear of the heads-up display's footer, and the first collider a press ray meets over what is
// seen of it is its own; the drag ray over a cell meets the drag plane.
TEST_F(GameSceneTest, FingerRaysReachEveryCellPadAndButton) {
  auto& physics = engine().Sys<eng::Physics>();
  const int planeMask = eng::LayerMask::Bit(eng::Layers::NameToLayer(kLayerDragPlane));
  struct Target {
    std::string what;
    glm::vec3 at;
    eng::GameObject* object;
  };
  std::vector<Target> targets;
  // The locked ones too: the layout holds them. Shown, they fit their press boxes on their
  // first frame.
  for (int i = 0; i < 15; ++i) gc().cells[i]->gameObject()->SetActive(true);
  Step(1);
  for (int i = 0; i < 15; ++i) {
    targets.push_back(
        {"cell " + std::to_string(i), CellGrip(i), gc().cells[i]->cell->gameObject()});
  }
  // A rocket in the row in front may hide the middle of a pad's plate: a finger takes the part
  // of the plate it sees, so a pad counts when one point across its plate reaches it.
  for (int i = 0; i < 10; ++i) {
    gc().launchers[i]->transform()->parent()->gameObject()->SetActive(true);
  }
  for (int i = 0; i < 10; ++i) {
    eng::GameObject* pad = gc().launchers[i]->gameObject();
    glm::vec3 seen = PadTop(i);
    for (const glm::vec3 across : {glm::vec3(0.0f), glm::vec3(-0.7f, 0.0f, 0.0f),
                                   glm::vec3(0.7f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -0.6f)}) {
      const glm::vec3 s = camera().WorldToScreenPoint(PadTop(i) + across);
      eng::RaycastHit hit;
      if (physics.Raycast(camera().ScreenPointToRay({s.x, s.y}), camera().farClip,
                          eng::LayerMask::kDefaultRaycastLayers, hit, /*hitTriggers=*/false) &&
          hit.gameObject == pad) {
        seen = PadTop(i) + across;
        break;
      }
    }
    targets.push_back({"pad " + std::to_string(i), seen, pad});
  }
  for (const char* name : {"BuyButton", "ShopButton"}) {
    eng::GameObject* b = engine().FindAnyByName(name);
    targets.push_back({name, b->transform().position() + glm::vec3(0, 0.6f, 0), b});
  }
  const float footerTop = 430.0f;  // the heads-up display's footer, bottom strip of the screen
  for (const Target& t : targets) {
    SCOPED_TRACE(t.what);
    const glm::vec3 s = camera().WorldToScreenPoint(t.at);
    EXPECT_GT(s.z, 0.0f);
    EXPECT_GT(s.x, 0.0f);
    EXPECT_LT(s.x, static_cast<float>(engine().screen.width));
    EXPECT_GT(s.y, footerTop);
    EXPECT_LT(s.y, static_cast<float>(engine().screen.height) / 2.0f);
    const eng::Ray ray = camera().ScreenPointToRay({s.x, s.y});
    eng::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(ray, camera().farClip, eng::LayerMask::kDefaultRaycastLayers, hit,
                                /*hitTriggers=*/false));
    EXPECT_EQ(hit.gameObject->Path(), t.object->Path());
    if (t.what.rfind("cell", 0) == 0) {
      EXPECT_TRUE(physics.Raycast(ray, 100.0f, planeMask, hit)) << "no drag plane under it";
    }
  }
}

// Rockets fly to pool-local (x, −35, 125): from every pad that must be the castle's foot.
TEST_F(GameSceneTest, EveryPadAimsAtTheCastleGround) {
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("pad " + std::to_string(i));
    const glm::vec3 landing =
        gc().launchers[i]->pool->transform()->TransformPoint(glm::vec3(0.0f, -35.0f, 125.0f));
    EXPECT_NEAR(landing.x, 0.0f, 0.5f);
    EXPECT_NEAR(landing.y, layout::kCastleGround, 0.5f);
    EXPECT_NEAR(landing.z, layout::kEnviroPivot.z, 1.0f);
  }
}

TEST_F(GameSceneTest, FirstLaunchRunsCleanlyAndLoadsTheFirstCastle) {
  Step(5);
  EXPECT_EQ(counter_->castleInit, 1);
  CastleManager* castles = gc().GetCastleManager();
  Castle* castle = castles->GetCastle();
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castles->BuildingIndex(), 0);
  EXPECT_FALSE(castle->destroyed);
  // The level scene's base now turns with the drum, and its castle stands on the drum's top.
  eng::Transform* base = castle->transform()->parent();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->gameObject()->name, "CylinderBase");
  EXPECT_EQ(base->parent(), castles->enviro);
  EXPECT_NEAR(castle->transform()->position().y, layout::kCastleGround, 1e-3f);

  // A first launch: one level-0 rocket in holder 0, ten cells and six pads open.
  ASSERT_NE(gc().cells[0]->cell->rocketData(), nullptr);
  EXPECT_EQ(gc().cells[0]->cell->rocketData()->ID, 0);
  for (int i = 1; i < 15; ++i) EXPECT_TRUE(gc().cells[i]->cell->Empty()) << i;
  EXPECT_EQ(gc().cellsUnlocked, 10);
  EXPECT_EQ(gc().launchersUnlocked, 6);
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(gc().cells[i]->gameObject()->activeSelf(), i < 10) << "holder " << i;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(gc().launchers[i]->transform()->parent()->gameObject()->activeSelf(), i < 6)
        << "pad " << i;

  StepSeconds(3.0f);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The whole road through the built scene, by finger: buy with the 3D button, merge by dragging,
// put the rocket on a pad, and watch it hit the castle.
TEST_F(GameSceneTest, AFingerCanBuyMergeAndLaunchOnTheBuiltBoard) {
  Step(5);
  Castle* castle = gc().GetCastleManager()->GetCastle();
  ASSERT_NE(castle, nullptr);
  const float hp = castle->GetHP();

  Tap(engine().FindAnyByName("BuyButton")->transform().position() + glm::vec3(0, 0.6f, 0));
  Step(2);
  ASSERT_FALSE(gc().cells[1]->cell->Empty()) << "the 3D buy button bought nothing";
  EXPECT_EQ(gc().cells[1]->cell->rocketData()->ID, 0);

  Drag(CellGrip(1), CellGrip(0));
  StepSeconds(0.5f);
  EXPECT_EQ(counter_->merges, 1);
  ASSERT_FALSE(gc().cells[0]->cell->Empty());
  EXPECT_EQ(gc().cells[0]->cell->rocketData()->ID, 1);
  EXPECT_TRUE(gc().cells[1]->cell->Empty());

  // Level 1 brings the new-rocket screen; a tap anywhere would not be a drag, so close it the
  // way the game does and return to play before the next drag.
  gc().GoToGame();
  Step(3);

  Drag(CellGrip(0), PadTop(0));
  EXPECT_EQ(counter_->placedToLauncher, 1);
  EXPECT_EQ(gc().cells[0]->cell->LinkedLauncher(), gc().launchers[0]);
  StepSeconds(7.0f);
  EXPECT_LT(castle->GetHP(), hp) << "no rocket reached the castle";
}

// The drum turns about the axis the level scenes are built for: the next castle comes up on the
// drum's top exactly where the first stood, and nothing of either meets the kill zone meanwhile.
TEST_F(GameSceneTest, TheNextCastleArrivesWhereTheFirstStood) {
  Step(5);
  CastleManager* castles = gc().GetCastleManager();
  ASSERT_NE(castles->GetCastle(), nullptr);
  const glm::vec3 first = castles->GetCastle()->transform()->position();
  castles->NextCastle();
  StepSeconds(CastleManager::kTurnDelay + CastleManager::kTurnDuration + 1.0f);
  EXPECT_FALSE(castles->IsChanging());
  EXPECT_EQ(castles->BuildingIndex(), 1);
  Castle* next = castles->GetCastle();
  ASSERT_NE(next, nullptr);
  const glm::vec3 at = next->transform()->position();
  EXPECT_NEAR(at.x, first.x, 1e-2f);
  EXPECT_NEAR(at.y, first.y, 1e-2f);
  EXPECT_NEAR(at.z, first.z, 1e-2f);
  EXPECT_EQ(engine().FindObjectsOfType<Castle>().size(), 1u);
}

// A restart quits as the game does (it saves) and builds a new engine and scene on the same data
// directory: what the player had comes back on the rebuilt board.
TEST_F(GameSceneTest, RestartRebuildsTheSceneWithTheSavedGame) {
  Step(5);
  gc().GetRocketManager()->NewDefaultRocket();
  Step(2);
  ASSERT_FALSE(gc().cells[1]->cell->Empty());
  const float coins = gc().Coins();
  ASSERT_TRUE(app_->Restart());
  Step(6);
  ASSERT_NE(GameController::Instance(), nullptr);
  EXPECT_EQ(gc().Coins(), coins);
  ASSERT_FALSE(gc().cells[1]->cell->Empty());
  EXPECT_EQ(gc().cells[1]->cell->rocketData()->ID, 0);
  EXPECT_EQ(gc().cells.size(), 15u);
  EXPECT_EQ(gc().launchers.size(), 10u);
  EXPECT_NE(gc().GetCastleManager()->GetCastle(), nullptr);
  EXPECT_EQ(engine().FindObjectsOfType<GameController>(true).size(), 1u);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The game's reset reloads the active scene: the builder must run again on the same engine,
// after the old objects are gone, and give one fresh controller with a whole board.
TEST_F(GameSceneTest, TheGamesResetRebuildsTheSceneInTheSameEngine) {
  Step(5);
  eng::Ref<GameController> old(&gc());
  gc().SetCoins(123.0f);
  gc().Reset();
  Step(6);
  GameController* fresh = GameController::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(old) << "the old controller is still alive";
  EXPECT_EQ(engine().FindObjectsOfType<GameController>(true).size(), 1u);
  EXPECT_EQ(engine().FindObjectsOfType<CellPlace>(true).size(), 15u);
  EXPECT_EQ(engine().FindObjectsOfType<Launcher>(true).size(), 10u);
  EXPECT_EQ(fresh->cells.size(), 15u);
  EXPECT_NE(fresh->GetCastleManager()->GetCastle(), nullptr);
  EXPECT_NE(fresh->Coins(), 123.0f);  // a first launch again
  ASSERT_NE(fresh->cells[0]->cell->rocketData(), nullptr);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Volumes that only catch rays, take drags, kill strays or mark a border are invisible: nothing
// of theirs may draw over the board or the castle.
TEST_F(GameSceneTest, VolumesThatOnlyCatchRaysOrMarkABorderDrawNothing) {
  for (const char* name : {"DragPlane", "Langolier", "CameraDragArea", "PropHorizon"}) {
    eng::GameObject* go = engine().FindAnyByName(name);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_TRUE(go->GetComponentsInChildren<eng::MeshRenderer>(true).empty()) << name;
  }
}

// The glass cap that a cell puts over its rocket while the rocket is on a pad holds every rocket
// the board can show, as drawn: none pokes through its top or sides.
TEST_F(GameSceneTest, TheCapHoldsEveryRocketAsTheBoardDrawsIt) {
  Cell* cell = gc().cells[0]->cell;
  ASSERT_NE(cell->capsule, nullptr);
  eng::Transform* glass = cell->capsule->transform().Find("Glass");
  ASSERT_NE(glass, nullptr);
  const glm::vec3 foot = cell->transform()->position();
  // The capsule shape is 1 tall and 0.5 wide in its own units.
  const float capTop = glass->TransformPoint({0.0f, 0.5f, 0.0f}).y - foot.y;
  const float capRadius = 0.25f * glass->lossyScale().x;
  const float rocketFoot = cell->transform()->Find("Rocket")->position().y - foot.y;

  RocketManager* rm = gc().GetRocketManager();
  for (int level = 0; level < static_cast<int>(rm->models.size()); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const eng::GameObject* body = rm->GetModelBody(level);
    ASSERT_NE(body, nullptr);
    const glm::vec3 base = body->transform().position();
    float top = 0.0f, reach = 0.0f;
    for (const eng::MeshRenderer* r : body->GetComponentsInChildren<eng::MeshRenderer>(true)) {
      // Box corners, or for the round shapes eight points round their rim, top and bottom.
      std::vector<glm::vec3> points;
      for (int k = 0; k < 8; ++k) {
        const float a = 0.7853982f * static_cast<float>(k);
        const glm::vec2 rim = r->shape == eng::MeshShape::Box
                                  ? glm::vec2(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f)
                                  : 0.5f * glm::vec2(std::cos(a), std::sin(a));
        for (float y : {-0.5f, 0.5f}) points.push_back({rim.x, y, rim.y});
      }
      for (const glm::vec3& local : points) {
        const glm::vec3 p = r->transform()->TransformPoint(local) - base;
        top = std::max(top, p.y);
        reach = std::max(reach, std::sqrt(p.x * p.x + p.z * p.z));
      }
    }
    EXPECT_LT(rocketFoot + top, capTop - 0.2f);
    EXPECT_LT(reach, capRadius);
  }
}

// The drum's trees and rocks turn with it; one standing on its side towards the camera or hanging
// under the drum would show below the board, so each shows only while it stands up, at rest and
// part way through a turn.
TEST_F(GameSceneTest, DrumPropsShowOnlyWhileTheyStandUp) {
  eng::Transform* enviro = gc().GetCastleManager()->enviro;
  ASSERT_NE(enviro, nullptr);
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    int shown = 0, hidden = 0;
    for (eng::Transform* prop : enviro->children()) {
      const std::string& name = prop->gameObject()->name;
      if (name.rfind("Tree", 0) != 0 && name.rfind("Rock", 0) != 0) continue;
      eng::Transform* model = prop->Find("Model");
      ASSERT_NE(model, nullptr) << name;
      const float upright = (prop->rotation() * glm::vec3(0.0f, 1.0f, 0.0f)).y;
      if (model->gameObject()->activeSelf()) {
        ++shown;
        EXPECT_GT(upright, 0.25f) << name << " shows lying or hanging";
      } else {
        ++hidden;
        EXPECT_LT(upright, 0.35f) << name << " is hidden while it stands up";
      }
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
  };
  Step(1);
  check("at rest");
  for (float degrees : {-30.0f, -40.0f}) {
    enviro->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)) *
                             enviro->localRotation());
    Step(1);
    check("during a turn");
  }
}

// The stage under the board sinks on narrow screens and bobs for ever, while the deck the board
// stands on stays put: on every phone screen down to 9:21, through a whole bob, the stage's top
// stays inside the deck, never showing through its top and never parting from it below.
TEST(GameSceneScreensTest, TheDeckHoldsTheStageOnEveryPhoneScreen) {
  eng::Log::SetStderr(false);
  struct ScreenCase {
    const char* name;
    int width, height;
  };
  // The wide screen first: the stage does not sink there, the others sink from its height.
  float unsunk = 0.0f;
  for (const ScreenCase& screen :
       {ScreenCase{"3:4", 1536, 2048}, ScreenCase{"9:16", 1080, 1920},
        ScreenCase{"9:19.5", 1080, 2340}, ScreenCase{"9:21", 1080, 2520}}) {
    SCOPED_TRACE(screen.name);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tb_game_scene_screen_" + std::to_string(::getpid()) + "_" +
                                       std::to_string(screen.height));
    std::filesystem::remove_all(dir);
    app::AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    options.now = "2024-05-01T09:00:00Z";
    options.seed = 7;
    {
      app::GameApp app(options);
      ASSERT_TRUE(app.Start());
      app.engine().screen.SetSize(screen.width, screen.height);
      app.Step(kFrame);
      eng::GameObject* deck = app.engine().FindAnyByName("Deck");
      eng::GameObject* stage = app.engine().FindAnyByName("Stage");
      ASSERT_NE(deck, nullptr);
      ASSERT_NE(stage, nullptr);
      eng::Transform* rock = stage->transform().Find("Rock");
      ASSERT_NE(rock, nullptr);
      const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
      if (unsunk == 0.0f) unsunk = stage->transform().position().y;
      EXPECT_NEAR(stage->transform().position().y - unsunk,
                  PlatformPositionCorrector::HeightOffset(aspect), 0.01f);

      float lowest = 1e9f, highest = -1e9f;
      for (int frame = 0; frame < 400; ++frame) {
        app.Step(kFrame);
        // The rim of the rock's wide top: the cone's base, tip down.
        for (const glm::vec3 rim : {glm::vec3(0.5f, -0.5f, 0.0f), glm::vec3(-0.5f, -0.5f, 0.0f),
                                    glm::vec3(0.0f, -0.5f, 0.5f), glm::vec3(0.0f, -0.5f, -0.5f)}) {
          const glm::vec3 world = rock->TransformPoint(rim);
          const glm::vec3 in = deck->transform().InverseTransformPoint(world);
          lowest = std::min(lowest, in.y);
          highest = std::max(highest, in.y);
          // The deck's sides slope in from its top to its bottom, kTaperedBoxBottom as wide.
          const float half =
              0.5f * (eng::kTaperedBoxBottom + (1.0f - eng::kTaperedBoxBottom) * (in.y + 0.5f));
          ASSERT_LT(std::abs(in.x), half) << "frame " << frame;
          ASSERT_LT(std::abs(in.z), half) << "frame " << frame;
        }
      }
      EXPECT_GT(lowest, -0.5f) << "the stage parts from the deck";
      EXPECT_LT(highest, 0.5f) << "the stage shows through the deck";
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
}

}  // namespace
}  // namespace game::scene
