/*
 * Adds three entries to the automation snapshot: the crystal shop's rows, the reward window on
 * screen, and the sound and vibration toggles. AddRewardState looks up the UI and game controllers
 * and hands them to one helper per entry, which reads the windows' fields directly. A missing
 * controller, window or widget turns into an empty array, null, false or an empty string, so the
 * snapshot can be taken before the UI exists.
 */
#include "app/automation_reward_state.h"

#include <string>

#include "game/core/game_controller.h"
#include "game/services/reward_window.h"
#include "game/ui/crystals_shop_item.h"
#include "game/ui/crystals_shop_window.h"
#include "game/ui/settings_window.h"
#include "game/ui/ui_controller.h"

namespace app {
namespace {

using nlohmann::json;

// A badge is shown when it is switched on within its row (the window may be closed).
bool Shown(const eng::Component* c) {
  return c && c->gameObject()->activeSelf();
}

json CrystalShopRows(game::UIController& ui) {
  json rows = json::array();
  auto* shop = ui.GetWindow<game::CrystalsShopWindow>();
  if (!shop) return rows;
  for (game::CrystalsShopItem* item : shop->Rows()) {
    json badges = json::array();
    if (Shown(item->m_discount.get())) badges.push_back("discount");
    if (Shown(item->m_hotIcon.get())) badges.push_back("hot");
    rows.push_back(json{{"id", item->id},
                        {"price", item->m_priceText ? item->m_priceText->text : std::string()},
                        {"badges", badges}});
  }
  return rows;
}

json Reward(game::UIController& ui) {
  game::RewardWindow* w = ui.GetWindow<game::LevelCompleteWindow>();
  const char* name = game::LevelCompleteWindow::kName;
  // Level completion wins when both windows are shown. The name is switched together with the
  // pointer, so that it names the window read below.
  if (!w || !w->IsShown()) {
    w = ui.GetWindow<game::InAppPurchaseResultWindow>();
    name = game::InAppPurchaseResultWindow::kName;
  }
  if (!w || !w->IsShown()) return nullptr;
  // A hidden label gives null, which keeps it apart from a shown label with empty text.
  const bool labelShown = w->crystalsLabel && w->crystalsLabel->gameObject()->activeSelf();
  return json{{"window", name},
              {"title", w->title ? w->title->text : std::string()},
              {"label", labelShown ? json(w->crystalsLabel->text) : json(nullptr)},
              {"inFlight", w->m_animCount},
              {"open", w->IsOpen()}};
}

json Settings(game::UIController& ui, game::GameController* gc) {
  auto* w = ui.GetWindow<game::SettingsWindow>();
  json out{{"sound", gc ? gc->IsSoundEnabled : false},
           {"vibration", gc ? gc->IsVibroEnabled : false}};
  // Without the window the two icon keys are absent; with the window but no toggle they are null.
  if (w) {
    out["soundIcon"] = w->toggleSound ? json(w->toggleSound->m_value) : json(nullptr);
    out["vibrationIcon"] = w->toggleVibro ? json(w->toggleVibro->m_value) : json(nullptr);
  }
  return out;
}

}  // namespace

void AddRewardState(json& s) {
  game::UIController* ui = game::UIController::Instance();
  game::GameController* gc = game::GameController::Instance();
  s["crystalShop"] = ui ? CrystalShopRows(*ui) : json::array();
  s["reward"] = ui ? Reward(*ui) : json(nullptr);
  s["settings"] = ui ? Settings(*ui, gc) : json(nullptr);
}

}  // namespace app
