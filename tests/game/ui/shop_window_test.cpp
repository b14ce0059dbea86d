/*
 * Drives the real shop window through a whole game world and checks what a player would see and
 * pay. The fixture holds one world per test; a test first sets level, crystals, coins or advert
 * readiness on it, then opens the shop and reads the rows through Offer and Picture, which turn
 * the visible parts of a row into one word. Purchases are made by invoking a row's button or
 * handler and are checked on the board, the wallet, the event recorder and the log. The later
 * tests step frames and compare each row's scaling values with the geometry of the scroll view.
 * The two tests outside the fixture build a fresh world for each case.
 */
#include "game/ui/shop_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/layers.h"
#include "engine/render.h"
#include "game/core/double_extension.h"
#include "game/flow/game_states.h"
#include "game/ui/rocket_preview.h"
#include "game/ui/shop_item.h"
#include "game/ui/ui_bar.h"
#include "window_fixture.h"

namespace game {
namespace shop_window_test {

using test::kCatalogSize;
using test::WindowWorld;

// A missing reference counts as not shown. Only the object's own active flag is read, so a button
// under an inactive parent still counts as shown here.
bool Shown(const eng::Ref<eng::Button>& b) {
  return b && b->gameObject()->activeSelf();
}
bool Shown(const eng::Ref<eng::GameObject>& o) {
  return o && o->activeSelf();
}

// The one way a row offers its rocket, as a player sees it.
std::string Offer(const ShopItem& row) {
  // Every visible offer is collected instead of stopping at the first, so two at once give a
  // joined word such as "coins+ad". That equals none of the expected words, which is how an
  // overlap between offers fails a test.
  std::vector<std::string> shown;
  if (Shown(row.btnBuy)) shown.push_back("coins");
  if (Shown(row.btnRocketForAd)) shown.push_back("ad");
  if (Shown(row.btnRocketForCrystal)) shown.push_back("crystals");
  if (Shown(row.btnRocketForCrystalDis)) shown.push_back("crystalsDisabled");
  if (Shown(row.lockedMessage)) shown.push_back("locked");
  if (Shown(row.panelNoMoreSlots)) shown.push_back("noSlots");
  std::string out;
  for (const std::string& s : shown) out += (out.empty() ? "" : "+") + s;
  return out.empty() ? "nothing" : out;
}

// How the row pictures its rocket: the model, or the locked picture instead.
std::string Picture(const ShopItem& row) {
  // The model and the locked picture must exclude each other. Both on, or both off, gives a third
  // text that no expected table contains.
  const bool model = Shown(row.modelContainer);
  const bool image = row.lockedRocketImage && row.lockedRocketImage->enabled();
  return model && !image ? "model" : image && !model ? "image" : "both or neither";
}

class ShopTest : public ::testing::Test {
 protected:
  ShopWindow* shop() const { return w.Window<ShopWindow>(); }
  // The bounds-checked at() makes a missing row throw instead of reading past the list.
  ShopItem& Row(int i) const { return *shop()->ItemList().at(i); }
  // Player state that should already hold when the shop appears is set before this call. The state
  // name is compared only after Settle, once the change of state has had time to finish. A failed
  // ASSERT here leaves this helper, not the test that called it.
  void Open() {
    w.gc->GoToShop();
    w.Settle();
    ASSERT_EQ(w.State(), "ShopState");
  }
  std::vector<std::string> Offers() const {
    std::vector<std::string> out;
    for (int i = 0; i < kCatalogSize; ++i) out.push_back(Offer(Row(i)));
    return out;
  }
  std::vector<std::string> Pictures() const {
    std::vector<std::string> out;
    for (int i = 0; i < kCatalogSize; ++i) out.push_back(Picture(Row(i)));
    return out;
  }

  // Built anew for each test, so coins, levels and filled cells do not carry over from one test to
  // the next.
  WindowWorld w;
};

// Open is not called: the rows must exist as soon as the data is loaded, before the shop is shown
// for the first time.
TEST_F(ShopTest, RowsAreBuiltOncePerRocketFromTheTemplateOnDataLoad) {
  ASSERT_EQ(shop()->ItemList().size(), static_cast<std::size_t>(kCatalogSize));
  eng::GameObject* content = shop()->content.get();
  int rows = 0;
  // Only direct children are counted, and by exact name, so the template, which is named
  // "itemTemplate", does not add to the count.
  for (eng::Transform* child : content->transform().children())
    rows += child->gameObject()->name == "row";
  EXPECT_EQ(rows, kCatalogSize) << "the driver reaches rows as the N-th child named \"row\"";
  EXPECT_FALSE(shop()->itemTemplate->activeSelf());

  const int uiLayer = eng::Layers::NameToLayer("UI");
  for (int i = 0; i < kCatalogSize; ++i) {
    SCOPED_TRACE(i);
    const ShopItem& row = Row(i);
    EXPECT_EQ(row.index, i);
    EXPECT_EQ(row.rocketName->text, "R" + std::to_string(i));
    EXPECT_EQ(row.desc->text, "rocket " + std::to_string(i));
    // Damage doubles from row to row: 10 for row 0, 80 for row 3, 20480 for row 11. The expected
    // text goes through the same shortening function as the row.
    EXPECT_EQ(row.txtDamage->text, DoubleExtension::ToShortenedString(float(10 << i)));
    EXPECT_EQ(row.priceText->text, DoubleExtension::ToShortenedString(w.rm->GetRocketPrice(i)));
    // The number follows the row by three and stops at the catalogue size: row 0 gives 3, row 8
    // gives 11, and rows 9 to 11 all give 12.
    EXPECT_EQ(row.lockedItemText->value, float(std::min(i + 3, kCatalogSize)));
    // The model: the rocket's meshes only, all on the UI layer, with the preview material.
    eng::GameObject* model = row.RocketModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().parent(), &row.modelContainer->transform());
    const auto meshes = model->GetComponentsInChildren<eng::MeshRenderer>(true);
    // Without this check a model with no meshes would pass, because the loop below would have
    // nothing to look at.
    ASSERT_FALSE(meshes.empty());
    for (const eng::MeshRenderer* mesh : meshes) {
      EXPECT_EQ(mesh->gameObject()->layer, uiLayer);
      EXPECT_EQ(mesh->material, *w.rm->ShopMat(i));
    }
  }
}

TEST_F(ShopTest, RowPartsCarryTheNamesOfTheirFields) {
  // One row from the middle stands for the rest, since the rows are built from one template.
  const ShopItem& row = Row(4);
  eng::GameObject* root = row.gameObject();
  struct Part {
    const char* name;
    const eng::GameObject* object;
  };
  const Part parts[] = {
      {"modelContainer", row.modelContainer.get()},
      {"rocketName", row.rocketName->gameObject()},
      {"priceText", row.priceText->gameObject()},
      {"txtDamage", row.txtDamage->gameObject()},
      {"desc", row.desc->gameObject()},
      {"btnBuy", row.btnBuy->gameObject()},
      {"btnRocketForAd", row.btnRocketForAd->gameObject()},
      {"btnRocketForCrystal", row.btnRocketForCrystal->gameObject()},
      {"btnRocketForCrystalDis", row.btnRocketForCrystalDis->gameObject()},
      {"crystalPriceText", row.crystalPriceText->gameObject()},
      {"crystalPriceTextDis", row.crystalPriceTextDis->gameObject()},
      {"buyButtonIcon", row.buyButtonIcon->gameObject()},
      {"lockedMessage", row.lockedMessage.get()},
      {"lockedItemText", row.lockedItemText->gameObject()},
      {"lockedRocketImage", row.lockedRocketImage->gameObject()},
      {"panelNoMoreSlots", row.panelNoMoreSlots.get()},
      {"topScaler", row.topScaler.get()},
  };
  // Object identity is compared, not just the name. The same names occur in each row, so a field
  // wired to a neighbouring row's part would still have the right name but would fail here.
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(WindowWorld::Descendant(root, p.name), p.object) << "inside its own row";
  }
  EXPECT_EQ(shop()->gameObject()->name, "ShopWindow");
  EXPECT_EQ(WindowWorld::Descendant(shop()->gameObject(), "btnClose"),
            shop()->btnClose->gameObject());
  EXPECT_EQ(WindowWorld::Descendant(shop()->gameObject(), "container"), shop()->container.get());
  EXPECT_EQ(shop()->itemTemplate->name, "itemTemplate");
  EXPECT_EQ(shop()->content->name, "content");
}

// The preview is framed whole: it fills the height between the two scalers, or the area's width
// when the rocket is wider than the area's shape (a row refilled with a rocket of huge fins).
TEST_F(ShopTest, FittedModelFillsItsAreasHeightOrWidthAndStaysInside) {
  // A copy, so the fin size changes only for this refill and the loaded rocket data keeps its
  // value.
  RocketData wide = w.rm->GetRocketGameData().at(3);
  wide.look.finSize = 3.0f;
  // The stored model is replaced before SetData, so the refilled row takes the wide rocket and not
  // the earlier one.
  w.rm->models.at(3) = BuildRocketTemplate(*w.engine, wide, 3);
  Row(3).SetData(3, wide);
  struct Case {
    int row;
    bool byWidth;
  };
  for (const Case c : {Case{0, false}, Case{5, false}, Case{11, false}, Case{3, true}}) {
    SCOPED_TRACE(c.row);
    // The span is measured from the top scaler to the parent of the model container, which is the
    // lower of the two scalers. The absolute value makes the result independent of which way the
    // vertical axis points.
    const ShopItem& row = Row(c.row);
    const float span = std::fabs(UiModelY(row.topScaler.get()) -
                                 UiModelY(row.modelContainer->transform().parent()->gameObject()));
    const std::array<glm::vec3, 4> area = UiModelCorners(row.topScaler.get());
    // Corners 1 and 2 are the two ends of the top edge, so their horizontal distance is the width
    // of the area.
    const float width = std::fabs(area[2].x - area[1].x);
    ASSERT_GT(span, 0.0f);
    const float height = 2.0f * ModelHalfHeight(row.RocketModel());
    const float across = 2.0f * ModelHalfWidth(row.RocketModel());
    // Both sizes must fit, but only one has to touch its limit. Rows 0, 5 and 11 reach the full
    // height and may be narrower than the area; row 3 reaches the full width and may be lower.
    EXPECT_LE(height, span + 1e-3f);
    EXPECT_LE(across, width + 1e-3f);
    EXPECT_NEAR(c.byWidth ? across : height, c.byWidth ? width : span, 1e-3f);
  }
}

// Each case builds its own game, so these run without the fixture's (one game at a time).
TEST(ShopOfferTest, OfferTableFollowsThePlayersLevel) {
  struct Case {
    const char* name;
    int level;
    bool advert;    // a rewarded advert is ready
    bool cooldown;  // the free-rocket cooldown is running
    int crystals;
    std::vector<std::string> offers;    // rows 0..11
    std::vector<std::string> pictures;  // rows 0..11
  };
  const std::string C = "coins", A = "ad", X = "crystals", D = "crystalsDisabled", L = "locked";
  const std::string M = "model", I = "image";
  const Case cases[] = {
      {"level 0",
       0,
       true,
       false,
       100,
       {C, L, L, L, L, L, L, L, L, L, L, L},
       {M, I, I, I, I, I, I, I, I, I, I, I}},
      {"level 3",
       3,
       true,
       false,
       100,
       {C, X, L, L, L, L, L, L, L, L, L, L},
       {M, M, M, M, I, I, I, I, I, I, I, I}},
      {"level 6, advert ready, no cooldown",
       6,
       true,
       false,
       100,
       {C, A, C, X, X, L, L, L, L, L, L, L},
       {M, M, M, M, M, M, M, I, I, I, I, I}},
      {"level 6, no advert",
       6,
       false,
       false,
       100,
       {C, C, C, X, X, L, L, L, L, L, L, L},
       {M, M, M, M, M, M, M, I, I, I, I, I}},
      {"level 6, advert on cooldown",
       6,
       true,
       true,
       100,
       {C, C, C, X, X, L, L, L, L, L, L, L},
       {M, M, M, M, M, M, M, I, I, I, I, I}},
      // Crystal prices are 10 + i: 13 crystals pay for row 3 exactly, not for row 4.
      {"level 6, crystals equal to one price",
       6,
       false,
       false,
       13,
       {C, C, C, X, D, L, L, L, L, L, L, L},
       {M, M, M, M, M, M, M, I, I, I, I, I}},
      {"last rocket reached",
       kCatalogSize - 1,
       false,
       false,
       100,
       {C, C, C, C, C, C, C, C, X, X, C, C},
       {M, M, M, M, M, M, M, M, M, M, M, M}},
      {"last rocket reached, advert ready",
       kCatalogSize - 1,
       true,
       false,
       100,
       {C, C, C, C, C, C, A, C, X, X, C, C},
       {M, M, M, M, M, M, M, M, M, M, M, M}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world ends with the loop body, so the next case starts from a new game and two worlds
    // never exist together.
    WindowWorld world;
    if (c.level > 0) world.ReachLevel(c.level);
    if (c.advert) world.RewardReady();
    if (c.cooldown) world.gc->StartRocketForAdCooldown();
    // The state is complete before the shop opens, so this table checks what the rows show on
    // opening; other tests cover changes made while the shop is open.
    world.gc->SetCrystals(c.crystals);
    world.gc->GoToShop();
    world.Settle();
    ShopWindow* window = world.Window<ShopWindow>();
    std::vector<std::string> offers, pictures;
    for (const eng::Ref<ShopItem>& row : window->ItemList()) {
      offers.push_back(Offer(*row));
      pictures.push_back(Picture(*row));
    }
    EXPECT_EQ(offers, c.offers);
    EXPECT_EQ(pictures, c.pictures);
  }
}

// Having exactly the price is not enough for the normal colour: price and price - 1 give the alert
// colour, price + 1 gives the normal one. The button image, the price text and the icon must
// change together.
TEST_F(ShopTest, CoinPriceEqualToTheCoinsGetsTheAlertColour) {
  Open();
  const float price = w.rm->GetRocketPrice(0);
  struct Case {
    float coins;
    glm::vec4 colour;
  };
  for (const Case& c : {Case{price, w.ui->alertColor}, Case{price + 1.0f, w.ui->buyButtonColor},
                        Case{price - 1.0f, w.ui->alertColor}}) {
    SCOPED_TRACE(c.coins);
    w.gc->SetCoins(c.coins);
    // Refreshed by hand, so the check does not depend on the row hearing about the change of
    // coins.
    Row(0).UpdateState();
    EXPECT_EQ(Row(0).btnBuy->GetComponent<eng::Image>()->color, c.colour);
    EXPECT_EQ(Row(0).priceText->color, c.colour);
    EXPECT_EQ(Row(0).buyButtonIcon->color, c.colour);
  }
}

// A full board overrides every other offer. At level 6 rows 5 and up would be locked and rows 3
// and 4 would cost crystals, yet all twelve show the panel.
TEST_F(ShopTest, FullBoardShowsOnlyTheNoFreeCellPanelUntilACellFrees) {
  w.ReachLevel(6);
  w.gc->SetCrystals(100);
  w.FillBoard();
  Open();
  EXPECT_EQ(Offers(), std::vector<std::string>(kCatalogSize, "noSlots"));
  // A cell freed, then any refresh (a purchase elsewhere) brings the offers back.
  w.holders[0]->cell->Clear();
  w.holders[0]->cell->SetRocketData(nullptr);
  // No rocket is bought here; the event alone makes the rows look at the board again, after the
  // cell has been emptied.
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  EXPECT_EQ(Offer(Row(0)), "coins");
  EXPECT_EQ(Offer(Row(3)), "crystals");
}

// The rows are never refreshed by hand, so each change must reach them through events. Row 3 costs
// 13 crystals: 12 leaves its button disabled and 13 enables it.
TEST_F(ShopTest, OpenRowsFollowTheCrystalCountAndAdvertLoads) {
  w.ReachLevel(6);
  w.gc->SetCrystals(12);
  Open();
  EXPECT_EQ(Offer(Row(3)), "crystalsDisabled");
  w.gc->SetCrystals(13);  // CRYSTALS_CHANGED
  EXPECT_EQ(Offer(Row(3)), "crystals");
  EXPECT_EQ(Offer(Row(1)), "coins");
  w.RewardReady();  // REWARDED_VIDEO_LOADED
  EXPECT_EQ(Offer(Row(1)), "ad");
}

TEST_F(ShopTest, ShowingTheShopArmsTheInterstitialOnExit) {
  // The flag is static and outlives a single shop window, so it is cleared first; otherwise a
  // value left by an earlier test could make this one pass.
  ShopWindow::SetShowAdsOnExit(false);
  Open();
  EXPECT_TRUE(ShopWindow::ShowAdsOnExit());
  EXPECT_TRUE(shop()->IsShown());
}

TEST_F(ShopTest, BuyingForCoinsPlacesTheRocketAndCharges) {
  Open();
  w.gc->SetCoins(1000.0f);
  // Read before the click, because the purchase raises the price and the charge has to match the
  // old one.
  const float price = w.rm->GetRocketPrice(0);
  // Marks the place in the log, so only messages written after this point can satisfy the check
  // below.
  const std::uint64_t since = eng::Log::NextSeq();
  Row(0).btnBuy->onClick.Invoke();
  EXPECT_TRUE(WindowWorld::Logged("SHOP ITEM: On Click Buy! index :0", since));
  EXPECT_EQ(w.RocketsOnBoard(0), 1);
  EXPECT_FLOAT_EQ(w.gc->Coins(), 1000.0f - price);
  EXPECT_EQ(Row(0).priceText->text, DoubleExtension::ToShortenedString(w.rm->GetRocketPrice(0)))
      << "the row shows the raised price after the purchase";
}

TEST_F(ShopTest, BuyingForCrystalsPlacesTheRocketAndChargesItsCrystalPrice) {
  w.ReachLevel(3);
  // Exactly the price of row 1, 10 + 1. The purchase therefore leaves 0 crystals, and the row must
  // switch to its disabled button.
  w.gc->SetCrystals(11);
  Open();
  ASSERT_EQ(Offer(Row(1)), "crystals");
  EXPECT_EQ(Row(1).crystalPriceText->text, "11");
  EXPECT_EQ(Row(1).crystalPriceTextDis->text, "11");
  const std::uint64_t since = eng::Log::NextSeq();
  Row(1).btnRocketForCrystal->onClick.Invoke();
  EXPECT_TRUE(WindowWorld::Logged("SHOP ITEM: On Click Buy For Crystals! index :1", since));
  EXPECT_EQ(w.RocketsOnBoard(1), 1);
  EXPECT_EQ(w.gc->Crystals(), 0);
  EXPECT_EQ(w.bus->Count(GameEvent::BUY_ROCKET_FOR_CRYSTALS), 1);
  EXPECT_EQ(Offer(Row(1)), "crystalsDisabled") << "the row hears the crystals change";
}

TEST(ShopOfferTest, RocketForAnAdvertFollowsTheCallingProtocol) {
  struct Case {
    const char* name;
    bool watched;
  };
  for (const Case& c : {Case{"watched to the end", true}, Case{"closed early", false}}) {
    SCOPED_TRACE(c.name);
    WindowWorld world;
    world.ReachLevel(6);
    world.RewardReady();
    world.gc->GoToShop();
    world.Settle();
    ShopItem& row = *world.Window<ShopWindow>()->ItemList().at(1);
    ASSERT_EQ(Offer(row), "ad");
    // Kept for comparison after the advert, since a rocket bought for coins would have a higher
    // price afterwards.
    const int priceLevel = world.rm->Record(1)->PriceLevel;
    // Drops the events of opening the shop, so the sequence below holds only what the press
    // caused, in order and with its arguments.
    world.bus->Clear();
    const std::uint64_t since = eng::Log::NextSeq();
    row.btnRocketForAd->onClick.Invoke();
    EXPECT_TRUE(WindowWorld::Logged("SHOP ITEM: On Click Buy For Ad! index :1", since));
    EXPECT_EQ(world.sdk->Count("show-rewarded:RWD"), 1);
    EXPECT_EQ(world.bus->Of({GameEvent::ROCKET_FOR_AD_PRESSED, GameEvent::VIDEO_ADS_STARTED,
                             GameEvent::REWARD_VIDEO_ADS_STARTED}),
              (std::vector<test::BusRecorder::Entry>{
                  {GameEvent::ROCKET_FOR_AD_PRESSED, {}},
                  {GameEvent::VIDEO_ADS_STARTED, {"reward", "shop_item"}},
                  {GameEvent::REWARD_VIDEO_ADS_STARTED, {"shop_item"}}}));
    // The reward arrives before the advert is hidden, and hiding decides the outcome: with a
    // reward it ends in success, without one in failure. Failure leaves the free rocket available,
    // while success starts the cooldown.
    if (c.watched) world.sdk->rewarded.onRewardReceived("RWD");
    world.sdk->rewarded.onHidden("RWD");
    EXPECT_EQ(world.bus->Count(GameEvent::ROCKET_FOR_AD_SUCCESS), c.watched ? 1 : 0);
    EXPECT_EQ(world.bus->Count(GameEvent::ROCKET_FOR_AD_FAIL), c.watched ? 0 : 1);
    EXPECT_EQ(world.RocketsOnBoard(1), c.watched ? 1 : 0);
    EXPECT_EQ(world.rm->Record(1)->PriceLevel, priceLevel) << "a free rocket keeps its price";
    EXPECT_EQ(world.gc->CanGetRocketForAd(), !c.watched);
    if (c.watched) {
      world.RewardReady();  // the next advert loads while the cooldown runs
      EXPECT_EQ(Offer(row), "coins");
    }
  }
}

TEST_F(ShopTest, AdvertButtonWithoutAReadyAdvertDoesNothing) {
  w.ReachLevel(6);
  w.RewardReady();
  Open();
  // Only the flag changes and no event is sent, so the row is not told. The handler has to ask
  // again at the moment of the press, and must stop before it announces anything.
  w.sdk->rewardedReady = false;  // the advert expired meanwhile
  w.bus->Clear();
  Row(1).OnClickBuyForAd();
  EXPECT_EQ(w.sdk->Count("show-rewarded:RWD"), 0);
  EXPECT_TRUE(w.bus->entries.empty());
}

TEST_F(ShopTest, ModelsShrinkAsTheirRowsLeaveTheViewport) {
  Open();
  w.Step(2);  // rows start, the layout runs and the scaling follows the scroll position
  const ShopItem& first = Row(0);
  EXPECT_GT(first.topFactor, 0.95f);
  EXPECT_GT(first.bottomFactor, 0.95f);
  EXPECT_FLOAT_EQ(first.topScaler->transform().localScale().y, first.topFactor);
  const ShopItem& last = Row(kCatalogSize - 1);  // far below the viewport's bottom edge
  // The factor is compared with exact zero: a row far outside is flattened completely and never
  // gets a negative scale, which would mirror the model.
  EXPECT_EQ(last.bottomFactor, 0.0f);
  EXPECT_EQ(last.modelContainer->transform().parent()->localScale().y, 0.0f);
  // A row whose origin lies exactly on the top edge keeps tanh(0.4) of its model's top half.
  ShopItem& probe = Row(1);
  probe.corners = {};
  const float topEdge = UiModelCorners(probe.scrollViewRect->gameObject())[1].y;
  const float rowY = UiModelY(probe.gameObject());
  // The row's top value is offsetTop plus the distance from the row up to the edge. If that
  // distance is 300, the offset becomes -299.6 and the sum 0.4, so the factor is tanh(0.4), about
  // 0.38.
  probe.offsetTop = 0.4f - (topEdge - rowY);  // moves the edge onto the row's origin
  w.Step();
  EXPECT_NEAR(probe.topFactor, std::tanh(0.4f), 1e-3f);
}

// The rows share one reading of the list's place per frame; each row's scale must still be what
// its own rectangle gives, wherever the list has been scrolled to.
TEST_F(ShopTest, EveryRowScalesByItsOwnPlaceAsTheListScrolls) {
  Open();
  w.Step(2);
  eng::RectTransform* content = shop()->content->GetComponent<eng::RectTransform>();
  ASSERT_NE(content, nullptr);
  // Covers the unscrolled list, a fractional position and places far down, so a value kept from an
  // earlier position would differ from the fresh reading.
  for (const float scrolled : {0.0f, 350.0f, 1234.5f, 2800.0f}) {
    SCOPED_TRACE("scrolled by " + std::to_string(scrolled));
    content->anchoredPosition.y = scrolled;
    w.Step(2);  // the scroll view settles, then the rows read where they are
    for (int i = 0; i < kCatalogSize; ++i) {
      const ShopItem& row = Row(i);
      const std::array<glm::vec3, 4> edges = UiModelCorners(row.scrollViewRect->gameObject());
      const float rowY = UiModelY(row.gameObject());
      // These are exact float comparisons, so the sums keep their grouping; adding the same terms
      // in another order could change the last bit and fail the test.
      EXPECT_EQ(row.corners, edges) << "row " << i;
      EXPECT_EQ(row.top, row.offsetTop + (edges[1].y - rowY)) << "row " << i;
      EXPECT_EQ(row.bottom, (rowY - edges[0].y) + row.offsetBottom) << "row " << i;
    }
  }
}

}  // namespace
}  // namespace game
