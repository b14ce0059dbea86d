/*
 * Maps the screen named in the game's state to one action of the player. Answer deals with adverts
 * first, then waits out unsettled moments, and only then picks by screen name: fixed clicks for
 * plain windows, the policy where a choice is needed, Tutorial for guided steps. Purchases and
 * laser shots in the tutorial go through the shared purchase functions, so that the ledger books
 * them.
 */
#include "app/sim/screens.h"

#include <string>

#include "app/sim/ledger.h"
#include "app/sim/player.h"
#include "app/sim/policy.h"
#include "app/sim/purchases.h"

namespace sim {

using nlohmann::json;

namespace {

constexpr double kThink = 0.5;   // a player looks again this long after finding nothing to do
constexpr double kGlance = 0.1;  // waiting for a window to settle

}  // namespace

void Screens::Close(const std::string& window) {
  // A click that fails must still let time pass, or the caller would see the same screen again at
  // the same moment.
  if (!player_.Click(window + "/btnClose")) player_.Wait(kGlance);
}

void Screens::Answer(const json& s) {
  // An advert the player did not ask for (an interstitial) plays out by itself.
  if (s["advertShowing"].get<bool>()) {
    // The flag makes one advert count once however many looks it lasts: one that takes 30 seconds
    // is seen about 30 times here, at a second each.
    if (!advertSeen_) player_.ledger().InterstitialSeen();
    advertSeen_ = true;
    player_.Wait(1.0);
    return;
  }
  advertSeen_ = false;
  const std::string state = s["state"].is_string() ? s["state"].get<std::string>() : "";
  // A null or non-string state counts as empty. Nothing is pressed until there is a named screen,
  // nothing pending and a castle.
  if (state.empty() || !s["pending"].is_null() || !s["castle"].is_object()) {
    player_.Wait(kGlance);
    return;
  }
  if (state == "GamePlayState") {
    // A positive answer is how long to stay away, and leaving comes before playing on this look.
    if (const double away = policy_.LeaveNow(player_); away > 0) {
      player_.LeaveFor(away);
    } else if (!policy_.Play(player_, s)) {
      player_.Wait(kThink);
    }
  } else if (state == "ShowNewRocketState") {
    if (!player_.Click("NewRocketUnlockedWindow/btnOk")) player_.Wait(kGlance);
  } else if (state == "LevelCompleteState") {
    // The reward is tested first, so the window is not closed before its reward is in the state.
    if (!s["reward"].is_object() || !player_.Click("LevelCompleteWindow/btnClose"))
      player_.Wait(kGlance);
  } else if (state == "ShopState") {
    policy_.InShop(player_, s);
  } else if (state == "BoostersShopState") {
    policy_.InBoostersShop(player_, s);
  } else if (state == "ShowOfflineEarningsState") {
    if (s["offline"].is_object())
      policy_.CollectOffline(player_, s);
    else
      player_.Wait(kGlance);
  } else if (state == "UpgradeRocketState") {
    policy_.AnswerUpgradeOffer(player_, s);
  } else if (state.rfind("Tutorial", 0) == 0) {
    Tutorial(s);
  } else if (state == "CrystalsShopState") {
    Close("CrystalsShopWindow");
  } else if (state == "InAppPurchaseResultState") {
    Close("InAppPurchaseResultWindow");
  } else if (state == "RateMeState") {
    Close("RateMeDlg");
  } else if (state == "SettingsState") {
    Close("SettingsWindow");
  } else {
    // A screen with no case here is waited on, so the run goes on.
    player_.Wait(kGlance);
  }
}

int Screens::castlesBeaten() const { return player_.castlesBeaten(); }

// Does what the tutorial's finger shows.
void Screens::Tutorial(const json& s) {
  const json& finger = s["tutorial"]["finger"];
  const json& target = finger["target"];
  if (!target.is_string()) {
    player_.Wait(kGlance);
    return;
  }
  const std::string to = target.get<std::string>();
  const std::string mode = finger["mode"].is_string() ? finger["mode"].get<std::string>() : "";
  bool done = false;
  if (mode == "drag" && finger["from"].is_string()) {
    player_.DragFinger(finger["from"].get<std::string>(), to);
    done = true;
  } else if (mode == "push" && to == "castle") {
    FireLaser(player_, s);
    done = true;
  } else if (mode == "push" && to == "btnBuyRocket") {
    done = TakeRocketWith(player_, s, to, Way::BuyButton);
  } else if (mode == "push" && to.rfind("BoostersShopWindow/row:", 0) == 0) {
    done = BuyBooster(player_, s, "Laser");
  } else if (mode == "push") {
    done = player_.Click(to);
  }
  // A step that could not be done, such as a rocket not yet affordable, is tried again after the
  // longer pause.
  player_.Wait(done ? kGlance : kThink);
}

}  // namespace sim
