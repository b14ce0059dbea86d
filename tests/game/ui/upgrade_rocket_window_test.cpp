/*
 * Checks the window that offers a better rocket when a cheap one is bought in the shop. Each Offer
 * builds a whole game world, taps Buy on a shop row and stops once the offer state has been
 * entered; a test then presses a button or calls a handler on the window. State changes are merely
 * requested by these actions, so a test reads Pending() first and lets Settle() carry the change
 * out. Adverts are scripted: the tests raise the SDK callbacks themselves, in the order they want
 * to examine.
 */
#include "game/ui/upgrade_rocket_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flow/game_states.h"
#include "game/ui/rocket_preview.h"
#include "game/ui/shop_item.h"
#include "game/ui/shop_window.h"
#include "window_fixture.h"

namespace game {
namespace upgrade_rocket_window_test {

using test::WindowWorld;

// A player at level 9 with plenty of coins taps Buy on rocket 2 in the shop: the offer is
// rocket 2 against rocket 5 (= 9 - 4).
struct Offer {
  // The balances are set after the level is reached, so the offer opens with exactly these amounts
  // whatever reaching a level does to them. The advert, when wanted, is loaded before the shop
  // opens, so the window finds it ready.
  explicit Offer(int crystals, bool advert) {
    w.ReachLevel(9);
    w.gc->SetCoins(1e6f);
    w.gc->SetCrystals(crystals);
    if (advert) w.RewardReady();
    w.gc->GoToShop();
    w.Settle();
    // The mark is taken just before the tap, so a line logged while levelling up or opening the
    // shop cannot satisfy a later Logged() check.
    since = eng::Log::NextSeq();
    ShopItem& row = *w.Window<ShopWindow>()->ItemList().at(2);
    row.btnBuy->onClick.Invoke();
    w.Settle();
    window = w.Window<UpgradeRocketWindow>();
  }
  // Board contents after the offer, as rocket levels.
  int Placed(int level) const { return w.RocketsOnBoard(level); }

  WindowWorld w;
  // Belongs to the world in w and must not be used after this Offer is gone.
  UpgradeRocketWindow* window = nullptr;
  std::uint64_t since = 0;
};

TEST(UpgradeRocketWindowTest, BuyingACheapRocketOpensTheOfferInsteadOfBuying) {
  Offer o(5, false);
  EXPECT_EQ(o.w.State(), "UpgradeRocketState");
  ASSERT_TRUE(o.window->IsShown());
  EXPECT_EQ(o.w.gc->RocketToUpgradeLevel, 2);
  EXPECT_FALSE(ShopWindow::ShowAdsOnExit()) << "leaving the shop for the offer shows no advert";
  EXPECT_EQ(o.w.sdk->Count("show-interstitial:INT"), 0);
  // Board() gives -1 for an empty cell, so six of them mean six open cells and no rocket.
  EXPECT_EQ(o.w.Board(), std::vector<int>(6, -1)) << "nothing is bought yet";

  EXPECT_EQ(o.window->txtCurrentRocket->text, "R2");
  EXPECT_EQ(o.window->txtUpgradeRocket->text, "R5");
  EXPECT_TRUE(WindowWorld::Logged("upgrade level: 5", o.since));
  // The price is the fixture's CRYSTALS_PRICE of 5, not the catalog's crystal price for rocket 5,
  // which would be 10 + 5 = 15.
  EXPECT_EQ(o.window->priceInCrystals->text, "X5");
  for (eng::GameObject* container :
       {o.window->modelContainerCurrentRocket.get(), o.window->modelUpgradeCurrentRocket.get()}) {
    // Exactly one child: the model just shown, with nothing left beside it.
    ASSERT_EQ(container->transform().childCount(), 1);
    const eng::Transform* model = container->transform().GetChild(0);
    EXPECT_EQ(model->gameObject()->layer, eng::Layers::NameToLayer("UI"));
    // Angle and axis together pin the pose: a tilt by the preview angle about the x axis, with no
    // other turn mixed in.
    EXPECT_NEAR(glm::angle(model->rotation()), kPreviewTiltRadians, 1e-5f);
    EXPECT_NEAR(glm::axis(model->rotation()).x, 1.0f, 1e-5f);
  }
}

TEST(UpgradeRocketWindowTest, PartsCarryTheNamesOfTheirFields) {
  WindowWorld w;
  auto* window = w.Window<UpgradeRocketWindow>();
  eng::GameObject* root = window->gameObject();
  EXPECT_EQ(root->name, "UpgradeRocketWindow");
  const std::pair<const char*, const eng::GameObject*> parts[] = {
      {"container", window->container.get()},
      {"btnClose", window->btnClose->gameObject()},
      {"txtCurrentRocket", window->txtCurrentRocket->gameObject()},
      {"modelContainerCurrentRocket", window->modelContainerCurrentRocket.get()},
      {"txtUpgradeRocket", window->txtUpgradeRocket->gameObject()},
      {"modelUpgradeCurrentRocket", window->modelUpgradeCurrentRocket.get()},
      {"btnAd", window->btnAd->gameObject()},
      {"btnCrystals", window->btnCrystals->gameObject()},
      {"priceInCrystals", window->priceInCrystals->gameObject()},
  };
  // Descendant() returns the first match depth first, so a second object with the same name placed
  // earlier in the tree would fail here too.
  for (const auto& [name, object] : parts) EXPECT_EQ(WindowWorld::Descendant(root, name), object);
  EXPECT_EQ(window->canvasBtnAd.get(), window->btnAd->GetComponent<eng::CanvasGroup>());
  EXPECT_EQ(window->canvasBtnCrystals.get(), window->btnCrystals->GetComponent<eng::CanvasGroup>());
}

TEST(UpgradeRocketWindowTest, EveryOutcomePlacesTheRightRocketWithoutChargingCoins) {
  struct Case {
    const char* name;
    int crystals;
    bool advert;
    void (*act)(Offer&);
    int placed;  // the rocket level placed, or -1 for none
    int crystalsAfter;
    const char* next;  // the state asked for
  };
  // The lambdas capture nothing, so they convert to the plain function pointer in Case; all they
  // need comes in through the Offer.
  const Case cases[] = {
      {"decline", 5, false, [](Offer& o) { o.window->btnClose->onClick.Invoke(); }, 2, 5,
       "GamePlayState"},
      {"crystals", 5, false, [](Offer& o) { o.window->btnCrystals->onClick.Invoke(); }, 5, 0,
       "GamePlayState"},
      {"advert watched to the end", 0, true,
       [](Offer& o) {
         o.window->btnAd->onClick.Invoke();
         // The reward arrives before the advert is hidden. The next case leaves this call out, and
         // then no rocket is placed although play still resumes.
         o.w.sdk->rewarded.onRewardReceived("RWD");
         o.w.sdk->rewarded.onHidden("RWD");
       },
       5, 0, "GamePlayState"},
      {"advert closed early", 0, true,
       [](Offer& o) {
         o.window->btnAd->onClick.Invoke();
         o.w.sdk->rewarded.onHidden("RWD");
       },
       -1, 0, "GamePlayState"},
      {"too few crystals", 4, true, [](Offer& o) { o.window->UpgradeForCrystals(); }, -1, 4,
       "CrystalsShopState"},
  };
  // A fresh Offer per case keeps one outcome's rockets and raised prices out of the next. The last
  // case calls the handler directly because 4 crystals against a price of 5 leave the button
  // unusable; it must send the player to the crystal shop with the 4 untouched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Offer o(c.crystals, c.advert);
    ASSERT_EQ(o.w.State(), "UpgradeRocketState");
    const float coins = o.w.gc->Coins();
    const int priceLevel2 = o.w.rm->Record(2)->PriceLevel;
    const int priceLevel5 = o.w.rm->Record(5)->PriceLevel;
    c.act(o);
    // Read before Settle(), while the change is still a request; afterwards nothing would be
    // pending.
    EXPECT_EQ(o.w.Pending(), c.next);
    EXPECT_EQ(o.Placed(2), c.placed == 2 ? 1 : 0);
    EXPECT_EQ(o.Placed(5), c.placed == 5 ? 1 : 0);
    EXPECT_EQ(o.w.gc->Coins(), coins);
    EXPECT_EQ(o.w.gc->Crystals(), c.crystalsAfter);
    // Whichever rocket is placed has its price raised, as a purchase would.
    EXPECT_EQ(o.w.rm->Record(2)->PriceLevel, priceLevel2 + (c.placed == 2));
    EXPECT_EQ(o.w.rm->Record(5)->PriceLevel, priceLevel5 + (c.placed == 5));
    o.w.Settle();
    EXPECT_FALSE(o.window->IsShown());
  }
}

TEST(UpgradeRocketWindowTest, ButtonsAreUsableOnlyWhenTheirWayToPayIsThere) {
  struct Case {
    int crystals;
    bool advert;
    bool crystalsUsable;
    bool advertUsable;
  };
  // 5 crystals sit exactly on the price and must be enough, 4 are one short, and 9 with an advert
  // make both ways usable at once.
  for (const Case& c :
       {Case{5, false, true, false}, Case{4, true, false, true}, Case{9, true, true, true}}) {
    SCOPED_TRACE(std::to_string(c.crystals) + (c.advert ? " with advert" : ""));
    Offer o(c.crystals, c.advert);
    ASSERT_TRUE(o.window->IsShown());
    EXPECT_EQ(o.window->btnCrystals->IsInteractable(), c.crystalsUsable);
    EXPECT_EQ(o.window->canvasBtnCrystals->alpha, c.crystalsUsable ? 1.0f : 0.5f);
    EXPECT_EQ(o.window->btnAd->IsInteractable(), c.advertUsable);
    EXPECT_EQ(o.window->canvasBtnAd->alpha, c.advertUsable ? 1.0f : 0.5f);
  }
}

TEST(UpgradeRocketWindowTest, AnAdvertThatLoadsWhileTheOfferIsOpenIsUsableAtOnce) {
  Offer o(5, false);
  ASSERT_FALSE(o.window->btnAd->IsInteractable());
  // No frame is run before the checks, so the window has to react to the load itself.
  o.w.RewardReady();
  EXPECT_TRUE(o.window->btnAd->IsInteractable());
  EXPECT_EQ(o.window->canvasBtnAd->alpha, 1.0f);

  // Once closed, the window stops following advert loads.
  o.window->btnClose->onClick.Invoke();
  o.w.Settle();
  // Switched off by hand so that a window still listening would give itself away by turning the
  // button on again.
  o.window->btnAd->interactable = false;
  o.w.sdk->RewardedLoaded();
  EXPECT_FALSE(o.window->btnAd->interactable);
}

TEST(UpgradeRocketWindowTest, AClickOnTheDimAdvertButtonDoesNothing) {
  Offer o(5, false);
  // Calls the handler directly, so the refusal is tested in the handler and not just in the
  // button's state.
  o.window->UpgradeForAd();
  EXPECT_EQ(o.w.sdk->Count("show-rewarded:RWD"), 0);
  EXPECT_EQ(o.w.Pending(), "");
  EXPECT_EQ(o.w.State(), "UpgradeRocketState");
}

TEST(UpgradeRocketWindowTest, AFullBoardPlacesNothingAndStillReturnsToPlay) {
  Offer o(5, false);
  o.w.FillBoard(0);
  const std::vector<int> board = o.w.Board();
  // Cleared so that the count below covers this click alone.
  o.w.bus->Clear();
  o.window->btnCrystals->onClick.Invoke();
  EXPECT_EQ(o.w.bus->Count(GameEvent::NO_MORE_SLOTS), 1);
  EXPECT_EQ(o.w.Board(), board);
  EXPECT_EQ(o.w.Pending(), "GamePlayState");
}

// Settle() updates the controller without running an engine frame, so the old models must be gone
// at once; any still attached would make the child count 2.
TEST(UpgradeRocketWindowTest, ANewShowingReplacesThePreviousModels) {
  Offer o(10, false);
  o.window->btnClose->onClick.Invoke();
  o.w.Settle();
  o.w.gc->GoToShop();
  o.w.Settle();
  o.w.Window<ShopWindow>()->ItemList().at(3)->btnBuy->onClick.Invoke();
  o.w.Settle();
  ASSERT_TRUE(o.window->IsShown());
  EXPECT_EQ(o.window->txtCurrentRocket->text, "R3");
  EXPECT_EQ(o.window->modelContainerCurrentRocket->transform().childCount(), 1);
  EXPECT_EQ(o.window->modelUpgradeCurrentRocket->transform().childCount(), 1);
}

}  // namespace
}  // namespace game
