// CastleManager with the shipped level scenes: loading the saved castle, the change-over to the
// next castle (events, timing, the turn, the monument, unloading), and saved values it corrects.
#include "game/battlefield/castle_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

#include "castle_test_support.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scenes.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/castle_data.h"

namespace game {
namespace castle_manager_test {

using test::Battlefield;
using test::LogWatch;
using Lines = std::vector<std::string>;

class CastleManagerTest : public Battlefield {
 protected:
  // Starts the manager from a saved castle and lets the scene load.
  Castle* Start(int level, int phase = 0, float hp = 0.0f) {
    gc->loadedData.castleLevel = level;
    gc->loadedData.castlePhase = phase;
    gc->loadedData.castleHP = hp;
    castleManager->Init();
    Step();
    return castleManager->GetCastle();
  }
  // Ends the current castle and closes the level-complete screen, as the player would.
  void FinishCastle() {
    Castle* castle = castleManager->GetCastle();
    castle->Hit(castle->GetHP());
    castleManager->NextCastle();
  }
  eng::SceneManager& scenes() { return engine.Sys<eng::SceneManager>(); }
  int LoadedLevelScenes() {
    int n = 0;
    for (int i = 0; i < kLevelSceneCount; ++i) n += scenes().IsLoaded(LevelSceneName(i));
    return n;
  }
  // The level scenes' bases the drum carries (beside its own scenery).
  std::vector<eng::Transform*> CastleBases() {
    std::vector<eng::Transform*> out;
    for (eng::Transform* child : enviro->children())
      if (child->gameObject()->name == "CylinderBase") out.push_back(child);
    return out;
  }
};

TEST_F(CastleManagerTest, EveryLevelSceneBringsAFullyBuiltCastle) {
  for (int level = 0; level < kLevelSceneCount; ++level) {
    SCOPED_TRACE(LevelSceneName(level));
    LogWatch log;
    journal->Take();
    Castle* castle = Start(level);
    ASSERT_NE(castle, nullptr);
    EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
    EXPECT_EQ(journal->Take(), Lines{"CASTLE_MANAGER_INIT"});
    EXPECT_EQ(castleManager->BuildingIndex(), level);

    // Three to five phases, each harder than the one before, the first one shown and full.
    ASSERT_GE(castle->phases.size(), 3u);
    ASSERT_LE(castle->phases.size(), 5u);
    for (std::size_t i = 1; i < castle->phases.size(); ++i)
      EXPECT_GT(castle->phases[i]->maxHP, castle->phases[i - 1]->maxHP);
    EXPECT_EQ(castle->currentPhase, 0);
    EXPECT_FLOAT_EQ(castle->Phase()->HP, castle->phases[0]->maxHP);
    EXPECT_FLOAT_EQ(castle->GetHP(), castle->GetMaxHP());
    for (CastlePhase* phase : castle->phases) {
      EXPECT_EQ(phase->gameObject()->activeSelf(), phase == castle->Phase());
      ASSERT_NE(phase->model, nullptr);
      EXPECT_FALSE(phase->model->GetComponentsInChildren<eng::MeshRenderer>(true).empty());
    }

    // What the camera, the platform and the change-over read from the castle.
    ASSERT_NE(castle->cameraTarget, nullptr);
    EXPECT_EQ(castle->cameraTarget->gameObject()->name, kCameraTargetName);
    ASSERT_NE(castle->PSExplode, nullptr);
    EXPECT_FALSE(castle->PSExplode->isPlaying());
    ASSERT_NE(castle->monument, nullptr);
    EXPECT_FALSE(castle->monument->activeSelf());
    EXPECT_NE(castle->color1, castle->color2);

    // The base hangs under the environment, the castle ground at world height 45, and a
    // rocket's way down onto the castle meets the "Building" layer.
    eng::Transform* base = castle->transform()->parent();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->parent(), enviro);
    EXPECT_NEAR(castle->transform()->position().y, CastleManager::kMonumentHeight, 1e-3f);
    eng::RaycastHit hit;
    const eng::Ray down{castle->transform()->position() + glm::vec3(0, 200, 0), {0, -1, 0}};
    ASSERT_TRUE(engine.Sys<eng::Physics>().Raycast(down, 1000.0f,
                                                   eng::LayerMask::GetMask({"Building"}), hit));
    EXPECT_TRUE(hit.gameObject->transform().IsChildOf(base));

    engine.Destroy(base->gameObject());
    scenes().UnloadScene(LevelSceneName(level));
    Step();
  }
}

TEST_F(CastleManagerTest, TheSavedPhaseAndHitPointsAreRestoredAndAFreshGameStartsFull) {
  Castle* fresh = Start(2, 0, 0.0f);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->currentPhase, 0);
  EXPECT_FLOAT_EQ(fresh->Phase()->HP, fresh->phases[0]->maxHP);
  engine.Destroy(fresh->transform()->parent()->gameObject());
  scenes().UnloadScene(LevelSceneName(2));
  Step();

  Castle* saved = Start(3, 1, 123.0f);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->currentPhase, 1);
  EXPECT_FLOAT_EQ(saved->Phase()->HP, 123.0f);
  EXPECT_FLOAT_EQ(saved->phases[0]->HP, 0.0f);
  EXPECT_FLOAT_EQ(saved->phases[2]->HP, saved->phases[2]->maxHP);
}

TEST_F(CastleManagerTest, SavedValuesTheCastleCannotHoldAreCorrectedWithAWarning) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    int level, phase;
    float hp;
    int wantLevel, wantPhase;  // wantPhase < 0: the last phase
    float wantHP;              // < 0: the phase's maximum; 0: the first phase's maximum
    CastleLog warning;
  } const cases[] = {
      {"castle beyond the eight scenes", 12, 0, 0, 0, 0, 0, CastleLog::SavedCastleOutOfRange},
      {"negative castle", -1, 0, 0, 0, 0, 0, CastleLog::SavedCastleOutOfRange},
      {"phase the castle lacks", 1, 40, 10, 1, -1, 10, CastleLog::SavedPhaseOutOfRange},
      {"negative phase", 1, -3, 10, 1, 0, 10, CastleLog::SavedPhaseOutOfRange},
      {"hit points not a number", 1, 1, kNaN, 1, 1, 0, CastleLog::SavedHitPointsNotPositive},
      {"negative hit points", 1, 1, -20, 1, 1, 0, CastleLog::SavedHitPointsNotPositive},
      {"more than the phase has", 1, 1, 1e9f, 1, 1, -1, CastleLog::SavedHitPointsTooHigh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogWatch log;
    Castle* castle = Start(c.level, c.phase, c.hp);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(log.Count("CASTLE MANAGER: ", eng::LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(c.warning), 1);
    EXPECT_EQ(castleManager->BuildingIndex(), c.wantLevel);
    const int last = static_cast<int>(castle->phases.size()) - 1;
    EXPECT_EQ(castle->currentPhase, c.wantPhase < 0 ? last : c.wantPhase);
    const float want = c.wantHP > 0   ? c.wantHP
                       : c.wantHP < 0 ? castle->Phase()->maxHP
                                      : castle->phases[0]->maxHP;
    EXPECT_FLOAT_EQ(castle->Phase()->HP, want);
    engine.Destroy(castle->transform()->parent()->gameObject());
    scenes().UnloadScene(LevelSceneName(castleManager->BuildingIndex()));
    Step();
  }
}

TEST_F(CastleManagerTest, TheChangeOverRunsItsEventsInOrderAndKeepsIsChangingForSixSeconds) {
  Castle* first = Start(4);
  ASSERT_NE(first, nullptr);
  first->Hit(first->GetHP());
  ASSERT_TRUE(first->destroyed);
  journal->Take();
  LogWatch log;

  castleManager->NextCastle();
  EXPECT_EQ(castleManager->BuildingIndex(), 5);
  EXPECT_TRUE(castleManager->IsLoading());
  EXPECT_EQ(castleManager->GetCastle(), first) << "the old castle stands until the scene loads";
  EXPECT_TRUE(journal->Take().empty());

  Step();  // the scene arrives, the change-over begins
  Castle* next = castleManager->GetCastle();
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next, first);
  EXPECT_EQ(castleManager->prevCastle.get(), first);
  EXPECT_EQ(castleManager->prevBuildingIndex, 4);
  EXPECT_EQ(journal->Take(), (Lines{"CASTLE_IMPACT", "CASTLE_DESTROYED"}));
  EXPECT_TRUE(castleManager->IsChanging());
  EXPECT_EQ(LoadedLevelScenes(), 2);
  EXPECT_FALSE(next->destroyed);
  EXPECT_FLOAT_EQ(next->GetHP(), next->GetMaxHP());
  EXPECT_EQ(log.Count("CASTLE MANAGER: Next Castle!", eng::LogLevel::Info), 1);
  EXPECT_EQ(log.Count("CASTLE MANAGER: Next Level Loaded 5", eng::LogLevel::Info), 1);
  EXPECT_EQ(log.Count("TRANSITION STARTED", eng::LogLevel::Info), 1);
  // The new castle waits a quarter turn away: its up points away from the pads.
  EXPECT_NEAR(glm::dot(next->transform()->up(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);

  StepSeconds(CastleManager::kTurnDelay + CastleManager::kTurnDuration - 2 * kFrame);
  EXPECT_TRUE(castleManager->IsChanging());
  EXPECT_TRUE(journal->Take().empty());
  Step(2);
  EXPECT_FALSE(castleManager->IsChanging());
  EXPECT_EQ(journal->Take(), Lines{"NEW_CASTLE"});
  Step();  // the old base goes at the end of the frame
  EXPECT_EQ(LoadedLevelScenes(), 1);
  EXPECT_TRUE(scenes().IsLoaded(LevelSceneName(5)));
  ASSERT_EQ(CastleBases().size(), 1u);
  EXPECT_EQ(CastleBases()[0], next->transform()->parent());
  EXPECT_EQ(castleManager->prevCastle.get(), nullptr) << "the old castle is gone";

  // Upright where the old one stood, the environment turned by exactly a quarter.
  EXPECT_NEAR(glm::dot(next->transform()->up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
  EXPECT_NEAR(next->transform()->position().y, CastleManager::kMonumentHeight, 1e-3f);
  const glm::quat quarter = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  EXPECT_NEAR(std::abs(glm::dot(enviro->localRotation(), quarter)), 1.0f, 1e-5f);
}

TEST_F(CastleManagerTest, TheOldCastlesMonumentPopsUpToTheCastleGround) {
  Castle* first = Start(0);
  ASSERT_NE(first, nullptr);
  eng::GameObject* monument = first->monument;
  FinishCastle();
  Step();
  EXPECT_TRUE(monument->activeSelf());
  EXPECT_LT(monument->transform().position().y, CastleManager::kMonumentHeight);
  StepSeconds(0.9f);  // rise 0.5 s, the widest scale ends 0.8 s in; the turn has not begun
  EXPECT_NEAR(monument->transform().position().y, CastleManager::kMonumentHeight, 1e-3f);
  EXPECT_EQ(monument->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(CastleManagerTest, AfterSceneSevenComesSceneZeroAndEachSceneComesBack) {
  Start(7);
  FinishCastle();
  EXPECT_EQ(castleManager->BuildingIndex(), 0);
  Step();
  StepSeconds(6.1f);
  EXPECT_TRUE(scenes().IsLoaded(LevelSceneName(0)));
  EXPECT_FALSE(scenes().IsLoaded(LevelSceneName(7)));

  // Round again to 7 and 0: a scene brings its castle back, fresh.
  for (int expected = 1; expected <= 8; ++expected) {
    FinishCastle();
    Step();
    StepSeconds(6.1f);
    EXPECT_EQ(castleManager->BuildingIndex(), expected % kLevelSceneCount);
    EXPECT_EQ(LoadedLevelScenes(), 1);
    ASSERT_NE(castleManager->GetCastle(), nullptr);
    EXPECT_FLOAT_EQ(castleManager->GetCastle()->GetHP(), castleManager->GetCastle()->GetMaxHP());
  }
}

TEST_F(CastleManagerTest, ASecondNextCastleDuringAChangeOverIsRefused) {
  Start(1);
  FinishCastle();
  LogWatch log;
  castleManager->NextCastle();  // while the scene is still loading
  Step();
  castleManager->NextCastle();  // while the environment turns
  EXPECT_EQ(log.Count(CastleLog::NextCastleRefused), 2);
  EXPECT_EQ(castleManager->BuildingIndex(), 2);
  StepSeconds(6.1f);
  EXPECT_EQ(LoadedLevelScenes(), 1);
  EXPECT_TRUE(scenes().IsLoaded(LevelSceneName(2)));
  EXPECT_EQ(CastleBases().size(), 1u);
}

TEST_F(CastleManagerTest, ALevelSceneWithoutItsCastleIsAContentErrorAndLeavesNoCastle) {
  // A scene that builds, but without the objects the manager looks for.
  scenes().RegisterBuilder(LevelSceneName(6), [](eng::Engine& e) { e.CreateObject("Rubble"); });
  LogWatch log;
  EXPECT_EQ(Start(6), nullptr);
  EXPECT_EQ(log.Count(CastleLog::SceneHasNoBase), 1);
  EXPECT_TRUE(journal->Take().empty());
}

}  // namespace
}  // namespace game
