#include "app/automation_windows.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/ui_canvas_group.h"
#include "engine/ui_widgets.h"
#include "game/core/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/in_game_ui.h"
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
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : typeid(window).name();
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->text : std::string(); }
std::string BarText(const eng::Ref<game::UIBar>& bar) {
  return bar && bar->label ? bar->label->text : std::string();
}

// A part of a shop row is offered when it is switched on within its row; the window being
// closed does not change what a row offers.
template <class T>
bool Offered(const eng::Ref<T>& ref) {
  if (!ref) return false;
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
  const int chosen = gc.RocketToUpgradeLevel;
  return json{{"chosen", chosen},
              {"offered", gc.Level() - game::UpgradeRocketWindow::kUpgradeGap},
              {"adUsable", w->btnAd && w->btnAd->IsInteractable() &&
                               (!w->canvasBtnAd || w->canvasBtnAd->alpha >= 1.0f)},
              {"crystalsUsable", w->btnCrystals && w->btnCrystals->IsInteractable() &&
                                     (!w->canvasBtnCrystals || w->canvasBtnCrystals->alpha >= 1.0f)}};
}

json Offline(game::UIController& ui) {
  auto* w = ui.GetWindow<game::OfflineEarningsWindow>();
  if (!w || !w->IsShown()) return nullptr;
  auto alpha = [](const eng::Ref<eng::CanvasGroup>& g) { return g ? g->alpha : 1.0f; };
  return json{{"headline", TextOf(w->coinsLabel)},
              {"x2", TextOf(w->adButtonText)},
              {"x3", TextOf(w->crystalButtonText)},
              {"x2Alpha", alpha(w->button2xCanvasGroup)},
              {"x3Alpha", alpha(w->button3xCanvasGroup)}};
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
  s["shop"] = ui ? ShopRows(*ui) : json::array();
  s["upgradeOffer"] = ui && gc ? UpgradeOffer(*ui, *gc) : json(nullptr);
  s["offline"] = ui ? Offline(*ui) : json(nullptr);
  game::AdManager* ads = game::AdManager::Instance();
  s["banner"] = ads ? ads->BannerIsShown() : false;
}

}  // namespace app
