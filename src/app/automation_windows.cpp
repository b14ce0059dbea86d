/*
 * Adds the UI's part of the snapshot: the shown windows' class names, the heads-up display texts,
 * shop rows, offers, advert boosts and the banner, then calls AddRewardState for the remaining
 * entries. AddWindowState fetches the controller singletons and passes them to one helper per
 * nested entry. The helpers take their texts from the widgets themselves, so these are what the UI
 * holds rather than a fresh calculation. A missing UI or window gives null, an empty array or an
 * empty string, with the top-level keys still present.
 */
#include "app/automation_windows.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/automation_reward_state.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/booster_data.h"
#include "game/core/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/booster_item.h"
#include "game/ui/boosters_shop_window.h"
#include "game/ui/damage_boost_for_ad.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/launch_time_boost_for_ad.h"
#include "game/ui/offline_earnings_window.h"
#include "game/ui/shop_item.h"
#include "game/ui/shop_window.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_bar_anim.h"
#include "game/ui/ui_base_window.h"
#include "game/ui/ui_controller.h"
#include "game/ui/upgrade_rocket_window.h"

namespace app {
namespace {

using nlohmann::json;

// The window's class name without its namespace ("ShopWindow").
std::string ClassName(const game::UIBaseWindow& window) {
  // __cxa_demangle returns a buffer from malloc, hence the std::free deleter. If demangling fails,
  // the raw type name is used instead.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : typeid(window).name();
  // "game::ShopWindow" has its last "::" at position 4, so the text from 6 on is kept:
  // "ShopWindow".
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string TextOf(const eng::Ref<eng::Text>& t) {
  return t ? t->text : std::string();
}
std::string BarText(const eng::Ref<game::UIBar>& bar) {
  return bar && bar->label ? bar->label->text : std::string();
}

// A part of a shop row is offered when it is switched on within its row: the window being closed
// does not change what a row offers (rows keep their offers current while it is closed).
template <class T>
bool Offered(const eng::Ref<T>& ref) {
  if (!ref) return false;
  // A GameObject carries the switch itself, while a component is asked through the object it sits
  // on, so the choice has to be made at compile time.
  if constexpr (std::is_same_v<T, eng::GameObject>)
    return ref->activeSelf();
  else
    return ref->gameObject()->activeSelf();
}

json ShopRows(game::UIController& ui) {
  json rows = json::array();
  auto* shop = ui.GetWindow<game::ShopWindow>();
  if (!shop) return rows;
  for (const auto& item : shop->ItemList()) {
    if (!item) continue;
    // A row works out its offer once it has been shown; until then it has none to report.
    if (!item->gameObject()->activeInHierarchy() && !item->hasStarted()) {
      rows.push_back(json{{"offer", nullptr}, {"price", nullptr}});
      continue;
    }
    // The first part found switched on decides, so the order is a priority: a row with both the
    // no-slots panel and the buy button on reports "noSlots". With nothing on it stays "locked".
    // The price is empty for locked, noSlots and ad.
    std::string offer = "locked", price;
    if (Offered(item->panelNoMoreSlots)) {
      offer = "noSlots";
    } else if (Offered(item->btnRocketForCrystal)) {
      offer = "crystals";
      price = TextOf(item->crystalPriceText);
    } else if (Offered(item->btnRocketForCrystalDis)) {
      offer = "crystalsDisabled";
      price = TextOf(item->crystalPriceTextDis);
    } else if (Offered(item->btnRocketForAd)) {
      offer = "ad";
    } else if (Offered(item->btnBuy)) {
      offer = "coins";
      price = TextOf(item->priceText);
    }
    rows.push_back(json{{"offer", offer}, {"price", price}});
  }
  return rows;
}

json Hud(game::UIController& ui) {
  game::InGameUI* hud = ui.GameUI();
  if (!hud) return nullptr;
  std::string crystals;
  if (auto* bar = hud->CrystalBar(); bar && bar->label) crystals = bar->label->text;
  return json{{"coins", BarText(hud->coinsBar)}, {"crystals", crystals},
              {"dps", BarText(hud->dpsBar)},     {"price", TextOf(hud->rocketPriceLabel)},
              {"level", TextOf(hud->levelBar)},  {"hp", BarText(hud->hpBar)}};
}

json UpgradeOffer(game::UIController& ui, game::GameController& gc) {
  auto* w = ui.GetWindow<game::UpgradeRocketWindow>();
  if (!w || !w->IsShown()) return nullptr;
  // The chosen level is the one the controller stores, while "offered" is worked out afresh from
  // the current level, so the two can differ.
  const int chosen = gc.RocketToUpgradeLevel;
  // A button is usable when it exists, is interactable and is not faded: a canvas group at alpha
  // 0.5 gives false, and without a group the alpha is not considered.
  return json{
      {"chosen", chosen},
      {"offered", gc.Level() - game::UpgradeRocketWindow::kUpgradeGap},
      {"adUsable", w->btnAd && w->btnAd->IsInteractable() &&
                       (!w->canvasBtnAd || w->canvasBtnAd->alpha >= 1.0f)},
      {"crystalsUsable", w->btnCrystals && w->btnCrystals->IsInteractable() &&
                             (!w->canvasBtnCrystals || w->canvasBtnCrystals->alpha >= 1.0f)}};
}

json Offline(game::UIController& ui) {
  auto* w = ui.GetWindow<game::OfflineEarningsWindow>();
  if (!w || !w->IsShown()) return nullptr;
  // A missing group counts as fully opaque.
  auto alpha = [](const eng::Ref<eng::CanvasGroup>& g) { return g ? g->alpha : 1.0f; };
  return json{{"headline", TextOf(w->coinsLabel)},
              {"x2", TextOf(w->adButtonText)},
              {"x3", TextOf(w->crystalButtonText)},
              {"x2Alpha", alpha(w->button2xCanvasGroup)},
              {"x3Alpha", alpha(w->button3xCanvasGroup)}};
}

// The boosters shop's rows while it is open (it has none while closed).
json BoostersShopRows(game::UIController& ui) {
  json rows = json::array();
  auto* shop = ui.GetWindow<game::BoostersShopWindow>();
  if (!shop) return rows;
  for (const auto& row : shop->tmpContainer) {
    // Entries without a BoosterItem are passed over, so positions may differ from the container's;
    // the type identifies a row.
    const game::BoosterItem* item = row ? row->GetComponent<game::BoosterItem>() : nullptr;
    if (!item) continue;
    // "alert" is true when the price text has exactly the UI's alert colour.
    rows.push_back(json{{"type", game::BoostersTypeName(item->BoosterType())},
                        {"level", TextOf(item->m_level)},
                        {"price", TextOf(item->m_price)},
                        {"current", TextOf(item->m_mulCurr)},
                        {"next", TextOf(item->m_mulNext)},
                        {"alert", item->m_price && item->m_price->color == ui.AlertColor()}});
  }
  return rows;
}

// One advert boost button: the time and dial are null while hidden (no boost running).
json AdBoost(const eng::Ref<eng::Text>& time, const eng::Ref<eng::Image>& dial,
             const eng::Ref<eng::CanvasGroup>& group, const eng::Ref<eng::Button>& button,
             bool out) {
  // Visibility is taken from the whole hierarchy here, so a switched-off parent also makes time
  // and fill null.
  const bool timeShown = time && time->gameObject()->activeInHierarchy();
  const bool dialShown = dial && dial->gameObject()->activeInHierarchy();
  return json{{"time", timeShown ? json(time->text) : json(nullptr)},
              {"fill", dialShown ? json(dial->fillAmount()) : json(nullptr)},
              {"alpha", group ? group->alpha : 1.0f},
              {"out", out},
              {"interactable", button && button->interactable}};
}

json AdBoosts(game::UIController& ui) {
  game::InGameUI* hud = ui.GameUI();
  // Both boosts are looked up below the right panel, so without it the entry is null as a whole.
  if (!hud || !hud->RightPanel) return nullptr;
  auto* damage = hud->RightPanel->GetComponentInChildren<game::DamageBoostForAd>(true);
  auto* launch = hud->RightPanel->GetComponentInChildren<game::LaunchTimeBoostForAd>(true);
  json out = json::object();
  // "out" is fixed at false for damage; for launchTime it follows that component's hidden field.
  out["damage"] = damage ? AdBoost(damage->timer, damage->BoostIndicator, damage->buttonCanvasGroup,
                                   damage->m_btnDamageBoost, false)
                         : json(nullptr);
  out["launchTime"] = launch ? AdBoost(launch->timerText, launch->BoostIndicator,
                                       launch->buttonCanvasGroup, launch->button, launch->hidden)
                             : json(nullptr);
  return out;
}

}  // namespace

void AddWindowState(GameApp&, json& s) {
  game::UIController* ui = game::UIController::Instance();
  game::GameController* gc = game::GameController::Instance();
  json windows = json::array();
  if (ui)
    for (const auto& w : ui->Windows())
      if (w && w->IsShown()) windows.push_back(ClassName(*w));
  s["windows"] = windows;
  s["hud"] = ui ? Hud(*ui) : json(nullptr);
  // The row lists fall back to an empty array and single entries to null, so a reader can loop
  // over rows without a null check.
  s["shop"] = ui ? ShopRows(*ui) : json::array();
  // This entry needs both singletons, as it also reads levels from the game controller.
  s["upgradeOffer"] = ui && gc ? UpgradeOffer(*ui, *gc) : json(nullptr);
  s["offline"] = ui ? Offline(*ui) : json(nullptr);
  s["boostersShop"] = ui ? BoostersShopRows(*ui) : json::array();
  s["adBoosts"] = ui ? AdBoosts(*ui) : json(nullptr);
  game::AdManager* ads = game::AdManager::Instance();
  s["banner"] = ads ? ads->BannerIsShown() : false;
  AddRewardState(s);
}

}  // namespace app
