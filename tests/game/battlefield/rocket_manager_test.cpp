/*
 * Checks how rockets are bought, given away and shown: prices, refusals, sounds, saves, the cell a
 * new rocket lands in, and the models built from the catalog's look. Purchase tests set the
 * player's coins or crystals on a fresh Board, call the manager, then read back the cells, the
 * price levels and the balance. Where order matters they clear the recorded events first and
 * compare the whole list afterwards. Log lines and sounds are counted from a mark taken just
 * before the action. The last tests build rocket templates in a bare engine and measure their
 * parts.
 */
#include "game/battlefield/rocket_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "board_fixture.h"
#include "engine/prefs.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/rocket_template.h"
#include "game/flow/game_states.h"

namespace game::test {
namespace rocket_manager_test {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// Each save writes one such log line, so the count of lines after the mark is the number of saves.
// Take the mark right before the action, or earlier saves are counted too.
int SavesSince(std::uint64_t since) {
  return Board::LogCount("save coins: ", since);
}

TEST(RocketManagerTest, PricesGrowBySevenPercentForTheFirstLevelAndBy17Point5ForOthers) {
  struct Case {
    int level;
    float startPrice;
    int priceLevel;
    float price;
  };
  const Case cases[] = {
      {0, 100.0f, 0, 100.0f}, {0, 100.0f, 1, 107.0f}, {0, 100.0f, 2, 114.49f},
      {3, 200.0f, 0, 200.0f}, {3, 200.0f, 1, 235.0f}, {3, 200.0f, 2, 276.125f},
  };
  // The tolerance scales with the price, one part in ten thousand, so that large and small prices
  // are held to the same precision.
  for (const Case& c : cases)
    EXPECT_NEAR(RocketManager::CalculatePrice(c.level, c.startPrice, c.priceLevel), c.price,
                c.price * 1e-4f)
        << "level " << c.level << " price level " << c.priceLevel;
}

TEST(RocketManagerTest, EveryPurchaseRaisesTheNextPriceOfThatLevelOnly) {
  Board b;
  b.gc->SetCoins(1e6f);
  b.rm->NewRocket(0);
  b.rm->NewRocket(0);
  b.rm->NewRocket(1);
  // Two purchases at level 0 cost 100 and 107 and leave the price at 114.49. Level 2 was not
  // bought and stays at 400.
  EXPECT_NEAR(b.rm->GetRocketPrice(0), 114.49f, 1e-3f);
  EXPECT_NEAR(b.rm->GetRocketPrice(1), 235.0f, 1e-3f);
  EXPECT_FLOAT_EQ(b.rm->GetRocketPrice(2), 400.0f);
  // Near a million, floats are 0.0625 apart, so the balance after three subtractions cannot be
  // checked more finely than about 0.1.
  EXPECT_NEAR(b.gc->Coins(), 1e6f - 100.0f - 107.0f - 200.0f, 0.1f);
  EXPECT_EQ(b.LevelIn(0), 0);
  EXPECT_EQ(b.LevelIn(1), 0);
  EXPECT_EQ(b.LevelIn(2), 1);
}

TEST(RocketManagerTest, BuyingWithExactlyThePriceSucceedsAndLeavesNoCoins) {
  Board b;
  b.gc->SetCoins(100.0f);
  // Setting the coins may itself raise events, so the record is cleared after it.
  b.events->Reset();
  const std::uint64_t since = eng::Log::NextSeq();
  b.rm->NewRocket(0);
  EXPECT_EQ(b.gc->Coins(), 0.0f);
  EXPECT_EQ(b.LevelIn(0), 0);
  // The order is part of the check: the rocket is placed before the coins are taken, and the
  // purchase is announced last.
  EXPECT_THAT(b.events->Events(), ElementsAre(GameEvent::NEW_ROCKET_PLACED,
                                              GameEvent::COINS_CHANGED, GameEvent::BUY_ROCKET));
  // DPS is 0 because no pad has a rocket assigned yet.
  EXPECT_EQ(Board::LogCount("new rocket: 0, DPS: 0", since), 1);
  EXPECT_EQ(SavesSince(since), 1);
}

// With a full board, the coins are looked at first: NO_MORE_SLOTS only when they suffice.
TEST(RocketManagerTest, RefusalsComeInOrderMoneyFirstThenSlots) {
  struct Case {
    float coins;
    GameEvent refusal;
  };
  for (const Case c :
       {Case{99.0f, GameEvent::NOT_ENOUGH_MONEY}, Case{100.0f, GameEvent::NO_MORE_SLOTS}}) {
    Board b;
    // The board is full in both cases, so the coins alone decide which refusal comes: 99 is one
    // short of the price of 100, and 100 is just enough.
    b.Fill(1);
    b.gc->SetCoins(c.coins);
    b.events->Reset();
    const std::uint64_t sounds = b.audio->PlayCount();
    const std::uint64_t since = eng::Log::NextSeq();
    b.rm->NewRocket(0);
    EXPECT_THAT(b.events->Events(), ElementsAre(c.refusal)) << "coins " << c.coins;
    EXPECT_THAT(b.PitchesOf("Click", sounds), ElementsAre(2.0f));
    EXPECT_EQ(b.gc->Coins(), c.coins);
    // A refusal must leave the price level alone, or the next attempt would cost more.
    EXPECT_EQ((*b.rm->RocketList())[0].PriceLevel, 0);
    EXPECT_EQ(SavesSince(since), 1) << "a refused purchase still saves";
  }
}

TEST(RocketManagerTest, QuickPurchasesClimbInPitchAndAPauseResetsIt) {
  Board b;
  b.gc->SetCoins(1e6f);
  b.Wait(3.0);  // well past the start, so the first purchase begins a run
  const std::uint64_t sounds = b.audio->PlayCount();
  b.rm->NewRocket(0);
  // Purchases less than 2.5 s apart form a run. The 1 s pauses keep it going, each step adding 0.1
  // to the pitch, and the 3 s pause ends it, so the pitch returns to 1.0.
  b.Wait(1.0);
  b.rm->NewRocket(0);
  b.Wait(1.0);
  b.rm->NewRocket(0);
  b.Wait(3.0);
  b.rm->NewRocket(0);
  EXPECT_THAT(b.PitchesOf("Merge", sounds),
              ElementsAre(FloatNear(1.0f, 1e-6f), FloatNear(1.1f, 1e-6f), FloatNear(1.2f, 1e-6f),
                          FloatNear(1.0f, 1e-6f)));
}

TEST(RocketManagerTest, TheFirstPurchaseSoonAfterStartAlreadyCountsAsAStreak) {
  Board b;
  b.gc->SetCoins(1e6f);
  const std::uint64_t sounds = b.audio->PlayCount();
  b.rm->NewRocket(0);  // lastMergeTime starts at 0, and we are within 2.5 s of it
  EXPECT_THAT(b.PitchesOf("Merge", sounds), ElementsAre(FloatNear(1.1f, 1e-6f)));
}

TEST(RocketManagerTest, TheDefaultRocketIsEightLevelsBelowThePlayersLevel) {
  struct Case {
    int level;
    int rocket;
  };
  // The player's level minus 8, but not below 0. Level 11 gives rocket 3, the last one in this
  // board's catalog.
  for (const Case c : {Case{0, 0}, Case{5, 0}, Case{8, 0}, Case{10, 2}, Case{11, 3}}) {
    Board b;
    b.gc->SetCoins(1e6f);
    b.gc->SetLevel(c.level);
    EXPECT_EQ(b.gc->GetDefaultRocketIndex(), c.rocket) << "level " << c.level;
    b.rm->NewDefaultRocket();
    EXPECT_EQ(b.LevelIn(0), c.rocket) << "level " << c.level;
    // The default rocket is bought like any other, so its price level goes up by one.
    EXPECT_EQ((*b.rm->RocketList())[c.rocket].PriceLevel, 1);
  }
}

TEST(RocketManagerTest, AnAdvertRocketKeepsThePriceAndAFreeRocketRaisesIt) {
  Board b;
  // The second argument decides whether the price level rises; false leaves the price at 200.
  EXPECT_TRUE(b.rm->PlaceNewRocket(1, false));
  EXPECT_FLOAT_EQ(b.rm->GetRocketPrice(1), 200.0f);
  b.events->Reset();
  // A free rocket counts as a purchase: it raises the price to 235 and sends BUY_ROCKET, but no
  // coins move.
  b.rm->NewRocketFree(1);
  EXPECT_FLOAT_EQ(b.rm->GetRocketPrice(1), 235.0f);
  EXPECT_EQ(b.events->Count(GameEvent::BUY_ROCKET), 1);
  EXPECT_EQ(b.events->Count(GameEvent::COINS_CHANGED), 0);
  EXPECT_EQ(b.LevelIn(0), 1);
  EXPECT_EQ(b.LevelIn(1), 1);
}

// At the last price level with a finite price, free rockets and purchases no longer raise it:
// the price never turns into infinity.
TEST(RocketManagerTest, ThePriceStopsGrowingBeforeItWouldBeInfinite) {
  Board b;
  // The highest price level whose price still fits in a float. The two checks below confirm that
  // it is the exact edge: finite here, infinite one level higher.
  const int top = MaxPriceLevel(1, 200.0f);
  ASSERT_TRUE(std::isfinite(RocketManager::CalculatePrice(1, 200.0f, top)));
  ASSERT_FALSE(std::isfinite(RocketManager::CalculatePrice(1, 200.0f, top + 1)));
  (*b.rm->RocketList())[1].PriceLevel = top - 1;
  // Starting one below the top, the first free rocket reaches it and the second must leave the
  // level where it is.
  b.rm->NewRocketFree(1);
  EXPECT_EQ((*b.rm->RocketList())[1].PriceLevel, top);
  b.rm->NewRocketFree(1);
  EXPECT_EQ((*b.rm->RocketList())[1].PriceLevel, top);
  EXPECT_EQ(b.LevelIn(1), 1) << "the rocket is still given";
  EXPECT_TRUE(std::isfinite(b.rm->GetRocketPrice(1)));
}

TEST(RocketManagerTest, CrystalPurchasesPayCrystalsOrOpenTheCrystalShop) {
  {
    Board b;
    b.gc->SetCrystals(12);
    b.events->Reset();
    // 12 crystals minus the price of 10 leaves 2. The price level rises as it does for a coin
    // purchase, so buying with crystals makes the rocket dearer in coins as well.
    b.rm->NewRocketForCrystal(1);  // costs 10
    EXPECT_EQ(b.gc->Crystals(), 2);
    EXPECT_EQ(b.LevelIn(0), 1);
    EXPECT_EQ((*b.rm->RocketList())[1].PriceLevel, 1);
    EXPECT_THAT(b.events->Events(),
                ElementsAre(GameEvent::NEW_ROCKET_PLACED, GameEvent::CRYSTALS_CHANGED,
                            GameEvent::BUY_ROCKET, GameEvent::BUY_ROCKET_FOR_CRYSTALS));
  }
  {
    Board b;
    b.gc->SetCrystals(9);
    const std::uint64_t since = eng::Log::NextSeq();
    b.rm->NewRocketForCrystal(1);
    EXPECT_EQ(b.gc->Crystals(), 9);
    EXPECT_TRUE(b.CellAt(0)->Empty());
    // One crystal short, the purchase asks for the crystal shop instead. The state is still
    // pending here because the state machine has not been updated since the request.
    EXPECT_TRUE(b.gc->IsPending<CrystalsShopState>());
    EXPECT_EQ(SavesSince(since), 1);
  }
}

TEST(RocketManagerTest, CrystalPriceOfAMissingLevelIsZero) {
  Board b;
  EXPECT_EQ(b.rm->GetRocketPriceInCrystals(2), 20);
  // This board's catalog ends at index 3, so 4 is the first index past it.
  EXPECT_EQ(b.rm->GetRocketPriceInCrystals(4), 0);
  EXPECT_EQ(b.rm->GetRocketPriceInCrystals(-1), 0);
}

TEST(RocketManagerTest, AnIndexOutsideTheCatalogIsRefusedWithAnError) {
  Board b;
  b.gc->SetCoins(1e6f);
  for (int bad : {-1, 4, 1000}) {
    b.events->Reset();
    const std::uint64_t mark = eng::Log::NextSeq();
    b.rm->NewRocket(bad);
    b.rm->NewRocketFree(bad);
    EXPECT_FALSE(b.rm->PlaceNewRocket(bad, true));
    EXPECT_TRUE(b.events->entries.empty()) << bad;
    // Three calls, three errors: each way of getting a rocket checks the index for itself. Nothing
    // else may happen, so there are no events and the coins stay as they were.
    EXPECT_EQ(eng::Log::CountSince(mark, RocketsLog::NoSuchLevel), 3) << bad;
  }
  EXPECT_EQ(b.gc->Coins(), 1e6f);
  EXPECT_TRUE(b.CellAt(0)->Empty());
}

TEST(RocketManagerTest, ANewRocketDropsIntoTheFirstFreeCellShownOrNot) {
  Board b;
  b.Put(0, 0);
  b.holders[1]->gameObject()->SetActive(false);  // a locked holder still fills first
  // Read before the rocket is placed, because placing it lifts the cell to start the drop.
  const glm::vec3 home = b.CellAt(1)->transform()->position();
  ASSERT_TRUE(b.rm->PlaceNewRocket(2, false));
  EXPECT_EQ(b.LevelIn(1), 2);
  // The drop starts 0.75 above the cell's resting place and is over within half a second.
  EXPECT_NEAR(b.CellAt(1)->transform()->position().y, home.y + 0.75f, 1e-5f);
  b.Advance(0.5f);
  EXPECT_NEAR(b.CellAt(1)->transform()->position().y, home.y, 1e-5f);
}

TEST(RocketManagerTest, ModelsAndMaterialsComeFromTheTemplates) {
  Board b;
  eng::GameObject* model = b.rm->GetModel(2);
  ASSERT_NE(model, nullptr);
  // Templates stay inactive so that they are not seen on the board themselves.
  EXPECT_FALSE(model->activeSelf());
  ASSERT_NE(b.rm->GetModelBody(2), nullptr);
  EXPECT_EQ(b.rm->GetModelBody(2)->name, "body");
  EXPECT_EQ(b.rm->GetModel(9), nullptr);
  EXPECT_EQ(b.rm->GetModelBody(-1), nullptr);

  // A model without a Rocket has no body.
  eng::GameObject* bare = b.engine.CreateObject("Bare");
  // The board comes with four models, so this one gets index 4.
  b.rm->models.push_back(bare);
  EXPECT_EQ(b.rm->GetModelBody(4), nullptr);

  // SetMaterial reaches every renderer below, inactive ones included.
  const eng::Material mat(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  RocketManager::SetMaterial(model, mat);
  const auto renderers = model->GetComponentsInChildren<eng::MeshRenderer>(true);
  ASSERT_FALSE(renderers.empty());
  for (const eng::MeshRenderer* r : renderers) EXPECT_EQ(r->material, mat);
  RocketManager::SetMaterial(nullptr, mat);  // harmless
}

TEST(RocketManagerTest, ACellShowsTheBodyWithTheBoardMaterial) {
  Board b;
  b.Put(0, 1);
  eng::GameObject* shown = b.CellAt(0)->model();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->activeInHierarchy());
  // The copy hangs under an object named Rocket, and its renderers carry the board material of its
  // own level.
  EXPECT_EQ(shown->transform().parent()->gameObject()->name, "Rocket");
  for (const eng::MeshRenderer* r : shown->GetComponentsInChildren<eng::MeshRenderer>(true))
    EXPECT_EQ(r->material, b.rm->gameMats[1]);
}

TEST(RocketTemplateTest, TheTemplateFollowsTheLook) {
  eng::Engine engine;
  RocketData data;
  data.look.finCount = 4;
  data.look.stripeCount = 2;
  data.look.boosterCount = 2;
  data.look.noseShape = eng::MeshShape::Sphere;
  // The last argument only names the object here, giving Rocket7; the shape comes from the look.
  eng::GameObject* root = BuildRocketTemplate(engine, data, 7);
  EXPECT_EQ(root->name, "Rocket7");
  EXPECT_FALSE(root->activeSelf());
  auto* rocket = root->GetComponent<Rocket>();
  ASSERT_NE(rocket, nullptr);
  ASSERT_NE(rocket->body, nullptr);
  auto* col = root->GetComponent<eng::BoxCollider>();
  ASSERT_NE(col, nullptr);
  EXPECT_TRUE(col->isTrigger);
  // The collider starts switched off; a rocket has it on in flight.
  EXPECT_FALSE(col->enabled());
  int fins = 0, stripes = 0, boosters = 0, noses = 0;
  for (eng::Transform* part : rocket->body->transform().children()) {
    const std::string& n = part->gameObject()->name;
    // Each comparison adds 1 or 0, so one pass over the body's direct children counts all the
    // kinds of part.
    fins += n == "Fin";
    stripes += n == "Stripe";
    boosters += n == "Booster";
    if (n == "Nose") {
      ++noses;
      EXPECT_EQ(part->gameObject()->GetComponent<eng::MeshRenderer>()->shape,
                eng::MeshShape::Sphere);
    }
  }
  EXPECT_EQ(fins, 4);
  EXPECT_EQ(stripes, 2);
  EXPECT_EQ(boosters, 2);
  EXPECT_EQ(noses, 1);
  // The explosion must outlive the hidden body.
  ASSERT_NE(rocket->PSExplode, nullptr);
  EXPECT_FALSE(rocket->PSExplode->transform()->IsChildOf(&rocket->body->transform()));

  const eng::Material shop = RocketShopMaterial(data.look);
  EXPECT_EQ(shop.emission(), data.look.emissionColor);
  EXPECT_EQ(RocketGameMaterial(data.look).color1(), data.look.noseColor);
}

// Rockets read on the board: the body is drawn larger than the catalog sizes it, the large ones no
// wider than their slot and pad allow, while the rocket's collider keeps the catalog size (hits
// happen where they always did) and the board shows the body at the drawn size.
TEST(RocketTemplateTest, TheBodyIsDrawnLargerThanTheCatalogWithinItsSlot) {
  // Half the width of the body across its fins: the farthest corner of any part from the axis.
  auto halfWidth = [](const eng::GameObject* body) {
    float out = 0.0f;
    for (const eng::MeshRenderer* r : body->GetComponentsInChildren<eng::MeshRenderer>(true)) {
      if (r->gameObject()->name != "Fin") continue;
      for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number pick the sign on each axis, which visits all eight corners
        // of a unit cube. Corner 5, binary 101, is (+0.5, -0.5, +0.5).
        const glm::vec3 c(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                          corner & 4 ? 0.5f : -0.5f);
        const glm::vec3 p = r->transform()->TransformPoint(c) - body->transform().position();
        // The body's axis runs along y, so the distance from it uses x and z alone.
        out = std::max(out, std::sqrt(p.x * p.x + p.z * p.z));
      }
    }
    return out;
  };
  struct LookCase {
    const char* name;
    float radius, fin, length, nose;
  };
  for (const LookCase& c :
       {LookCase{"small", 0.22f, 0.3f, 1.0f, 0.35f}, LookCase{"large", 0.45f, 0.6f, 2.2f, 0.7f}}) {
    SCOPED_TRACE(c.name);
    eng::Engine engine;
    RocketData data;
    data.look.bodyRadius = c.radius;
    data.look.finSize = c.fin;
    data.look.bodyLength = c.length;
    data.look.noseLength = c.nose;
    data.look.finCount = 4;
    eng::GameObject* root = BuildRocketTemplate(engine, data, 0);
    auto* rocket = root->GetComponent<Rocket>();
    ASSERT_NE(rocket, nullptr);
    // Body radius plus fin on both sides: 2 * (0.22 + 0.3) = 1.04 for the small look and 2 * (0.45
    // + 0.6) = 2.1 for the large one.
    const float catalogWidth = 2.0f * (c.radius + c.fin);
    const float drawn = rocket->body->transform().localScale().x;
    EXPECT_GT(drawn, 1.0f);
    EXPECT_LE(drawn, kRocketBodyScale + 1e-5f);
    // The extra 0.1 allows for the thickness of the fins, whose corners lie a little farther out
    // than their middle line.
    EXPECT_LT(2.0f * halfWidth(rocket->body), kRocketMaxBodyWidth + 0.1f);  // fins are thin boxes
    EXPECT_GT(2.0f * halfWidth(rocket->body), catalogWidth * drawn * 0.95f);

    auto* col = root->GetComponent<eng::BoxCollider>();
    ASSERT_NE(col, nullptr);
    EXPECT_NEAR(col->size.x, catalogWidth, 1e-5f);
    // The height covers body and nose, 1.0 + 0.35 = 1.35 for the small look and 2.2 + 0.7 = 2.9
    // for the large one.
    EXPECT_NEAR(col->size.y, c.length + c.nose, 1e-5f);
    // The enlargement sits on the body alone. Scaling the root would enlarge the collider with it
    // and change when rockets hit.
    EXPECT_EQ(root->transform().localScale(), glm::vec3(1.0f));
  }

  // The cell's copy keeps the drawn size.
  Board b;
  b.Put(0, 1);
  ASSERT_NE(b.CellAt(0)->model(), nullptr);
  EXPECT_EQ(b.CellAt(0)->model()->transform().localScale(),
            b.rm->GetModelBody(1)->transform().localScale());
  EXPECT_GT(b.CellAt(0)->model()->transform().lossyScale().x, 1.0f);
}

}  // namespace
}  // namespace game::test
