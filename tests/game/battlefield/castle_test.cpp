// Castle: hits, carry-over between phases, payment, the end of the castle, and bad input.
#include "game/battlefield/castle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "castle_test_support.h"
#include "game/battlefield/battlefield_log_ids.h"

namespace game {
namespace castle_test {

using test::Battlefield;
using test::LogWatch;
using Lines = std::vector<std::string>;

class CastleTest : public Battlefield {};

struct HitCase {
  const char* name;
  std::vector<float> phases;
  int startPhase;
  float startHP;
  float damage;
  float paid;
  int phase;
  float phaseHP;
  Lines events;  // the whole hit, in order
  bool destroyed;
};

TEST_F(CastleTest, AHitPaysItsDamageCappedByWhatIsLeftAndCarriesOverIntoLaterPhases) {
  // clang-format off
  const HitCase cases[] = {
      // name, phases, start phase, start HP, damage → paid, phase, its HP, events, destroyed
      {"falls into the second phase", {100, 200}, 0, 100, 150, 150, 1, 150,
       {"COINS_CHANGED", "CASTLE_NEW_PHASE[0,1]", "ROCKET_IMPACT", "CASTLE_IMPACT"}, false},
      {"exactly the phase's hit points", {100, 200}, 0, 100, 100, 100, 1, 200,
       {"COINS_CHANGED", "CASTLE_NEW_PHASE[0,1]", "ROCKET_IMPACT", "CASTLE_IMPACT"}, false},
      {"through two phases", {10, 20, 30}, 0, 10, 35, 35, 2, 25,
       {"COINS_CHANGED", "CASTLE_NEW_PHASE[0,1]", "CASTLE_NEW_PHASE[0,2]", "ROCKET_IMPACT",
        "CASTLE_IMPACT"}, false},
      {"more than the castle has left", {50, 100}, 1, 80, 1000, 80, 1, 0,
       {"COINS_CHANGED", "ROCKET_IMPACT", "CASTLE_IMPACT"}, true},
      {"a scratch", {100, 200}, 0, 100, 0.5f, 0.5f, 0, 99.5f,
       {"COINS_CHANGED", "ROCKET_IMPACT", "CASTLE_IMPACT"}, false},
      {"no damage", {100, 200}, 0, 100, 0, 0, 0, 100, {"ROCKET_IMPACT", "CASTLE_IMPACT"}, false},
  };
  // clang-format on
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Castle* castle = MakeCastle(c.phases);
    castle->Init(c.startPhase, c.startHP);
    gc->SetCoins(1000.0f);
    journal->Take();

    castle->Hit(c.damage);

    EXPECT_FLOAT_EQ(gc->Coins(), 1000.0f + c.paid);
    EXPECT_EQ(castle->currentPhase, c.phase);
    ASSERT_EQ(castle->Phase(), castle->phases[c.phase]);
    EXPECT_FLOAT_EQ(castle->Phase()->HP, c.phaseHP);
    EXPECT_EQ(journal->Take(), c.events);
    EXPECT_EQ(castle->destroyed, c.destroyed);
    // Only the phase being fought is shown, at the castle's origin.
    for (std::size_t i = 0; i < castle->phases.size(); ++i)
      EXPECT_EQ(castle->phases[i]->gameObject()->activeSelf(), static_cast<int>(i) == c.phase);
    engine.Destroy(castle->transform()->parent()->gameObject());
    Step();
  }
}

TEST_F(CastleTest, CastleNewPhaseCarriesTheCastleManagersSceneNumber) {
  // The manager's scene number is only set by loading; scene 5 of a saved game shows it.
  gc->loadedData.castleLevel = 5;
  castleManager->Init();
  Step();
  Castle* castle = castleManager->GetCastle();
  ASSERT_NE(castle, nullptr);
  journal->Take();
  castle->Hit(castle->phases[0]->HP);
  const Lines events = journal->Take();
  EXPECT_NE(std::find(events.begin(), events.end(), "CASTLE_NEW_PHASE[5,1]"), events.end());
}

TEST_F(CastleTest, TheLastPhaseEndsTheLevelOnceAndLaterHitsPayNothing) {
  Castle* castle = MakeCastle({30, 40});
  LogWatch log;
  castle->Hit(100);
  EXPECT_TRUE(castle->destroyed);
  EXPECT_EQ(log.Count("showWinDialog", eng::LogLevel::Info), 1);
  const float coins = gc->Coins();
  journal->Take();
  castle->PSExplode = engine.CreateObject("PSExplode")->AddComponent<eng::ParticleSystem>();
  castle->PSExplode->playOnAwake = false;
  castle->PSExplode->loop = false;

  castle->Hit(25);  // a rocket still in the air lands on the ruins
  castle->Hit(25);

  EXPECT_EQ(log.Count("showWinDialog", eng::LogLevel::Info), 1);
  EXPECT_FLOAT_EQ(gc->Coins(), coins);
  EXPECT_FLOAT_EQ(castle->GetHP(), 0.0f);
  EXPECT_EQ(journal->Take(),
            (Lines{"ROCKET_IMPACT", "CASTLE_IMPACT", "ROCKET_IMPACT", "CASTLE_IMPACT"}));
  EXPECT_TRUE(castle->PSExplode->isPlaying()) << "the explosion feedback repeats";
}

TEST_F(CastleTest, InitPutsTheCastleIntoTheSavedPhaseAndTotalsCountEveryPhase) {
  Castle* castle = MakeCastle({100, 100, 300});
  castle->Init(1, 40);
  EXPECT_EQ(castle->currentPhase, 1);
  EXPECT_FLOAT_EQ(castle->phases[0]->HP, 0.0f);
  EXPECT_FLOAT_EQ(castle->phases[1]->HP, 40.0f);
  EXPECT_FLOAT_EQ(castle->phases[2]->HP, 300.0f);
  EXPECT_FLOAT_EQ(castle->GetHP(), 340.0f);
  EXPECT_FLOAT_EQ(castle->GetMaxHP(), 500.0f);
  EXPECT_FALSE(castle->phases[0]->gameObject()->activeSelf());
  EXPECT_TRUE(castle->phases[1]->gameObject()->activeSelf());
  EXPECT_FALSE(castle->phases[2]->gameObject()->activeSelf());

  // SetPhase shows the phase fresh at the castle's origin, whatever moved it.
  castle->phases[2]->transform()->SetLocalPosition({3, 4, 5});
  castle->SetPhase(2);
  EXPECT_EQ(castle->phases[2]->transform()->localPosition(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(castle->Phase()->HP, 300.0f);
  EXPECT_FALSE(castle->phases[1]->gameObject()->activeSelf());
}

TEST_F(CastleTest, BadHitsAndPhaseNumbersAreLoggedAndChangeNothing) {
  Castle* castle = MakeCastle({100, 200});
  const float coins = gc->Coins();
  journal->Take();
  for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN()}) {
    LogWatch log;
    castle->Hit(bad);
    EXPECT_EQ(log.Problems().size(), 1u) << bad;
    EXPECT_EQ(log.Count(CastleLog::DamageNotPositive), 1) << bad;
  }
  EXPECT_FLOAT_EQ(gc->Coins(), coins);
  EXPECT_FLOAT_EQ(castle->GetHP(), 300.0f);
  EXPECT_TRUE(journal->Take().empty());

  LogWatch log;
  castle->Init(7, 50);  // a phase the castle does not have: the last one
  EXPECT_EQ(castle->currentPhase, 1);
  EXPECT_FLOAT_EQ(castle->Phase()->HP, 50.0f);
  castle->SetPhase(-1);
  EXPECT_EQ(castle->currentPhase, 1);
  EXPECT_EQ(log.Problems().size(), 2u);
  EXPECT_EQ(log.Count(CastleLog::PhaseOutOfRange), 1);
  EXPECT_EQ(log.Count(CastleLog::NoSuchPhase), 1);

  // A castle nobody initialised has no phase to take the hit.
  eng::GameObject* bare = engine.CreateObject("Bare");
  Castle* empty = bare->AddComponent<Castle>();
  LogWatch bareLog;
  empty->Hit(10);
  empty->Init(0, 10);
  EXPECT_EQ(bareLog.Problems().size(), 2u);
  EXPECT_EQ(bareLog.Count(CastleLog::HitBeforeInit), 1);
  EXPECT_EQ(bareLog.Count(CastleLog::NoPhases), 1);
  EXPECT_FLOAT_EQ(gc->Coins(), coins);
}

TEST_F(CastleTest, PhasesFallingInQuickSuccessionLeaveTheCastleWhereItStood) {
  Castle* castle = MakeCastle({10, 10, 10, 10});
  castle->transform()->SetLocalPosition({0, 60, 0});
  castle->Hit(10);
  StepSeconds(0.5f);
  EXPECT_NE(castle->transform()->localPosition(), glm::vec3(0, 60, 0)) << "it shakes";
  castle->Hit(10);  // the next phase falls while the first shake still has the castle aside
  StepSeconds(0.7f);
  castle->Hit(20);  // two phases in one hit
  StepSeconds(2.2f);
  const glm::vec3 p = castle->transform()->localPosition();
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, 60.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game
