/*
 * Turns the rocket catalog into rows of the scroll list once the game data is loaded, and
 * refreshes the rows' offers each time the window opens. Awake only registers the listener, so the
 * list stays empty until the event arrives. The exit-advert flag lives in the engine's registry,
 * not in the window, which lets the static accessors work without a window instance.
 */
#include "game/ui/shop_window.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_log_ids.h"

namespace game {

void ShopWindow::Awake() {
  UIBaseWindow::Awake();
  EventManager::StartListening(GameEvent::DATA_LOADED, Listener(this, &ShopWindow::OnDataLoaded));
}

void ShopWindow::OnDataLoaded() {
  // Cleared before the checks, so each early return below leaves Show with no rows to refresh.
  m_itemList.clear();
  GameController* gc = GameController::Instance();
  RocketManager* rockets = gc ? gc->GetRocketManager() : nullptr;
  if (!rockets || !rockets->RocketList()) {
    eng::Log::Error(ShopLog::NoRocketList,
                    "SHOP WINDOW: no rocket manager or rocket list; the shop stays empty");
    return;
  }
  if (!itemTemplate || !content) {
    eng::Log::Error(ShopLog::NoRowTemplate,
                    "SHOP WINDOW: the row template or the list content is not set");
    return;
  }
  if (!itemTemplate->GetComponent<ShopItem>()) {
    // Every row would be a clone without a row component: each index is skipped.
    eng::Log::Error(ShopLog::RowTemplateNotAShopItem,
                    "SHOP WINDOW: the row template carries no ShopItem; no rows are made");
    return;
  }
  const int n = static_cast<int>(rockets->RocketList()->size());
  for (int i = 0; i < n; ++i) {
    const RocketData* entry = rockets->CatalogEntry(i);
    // A skipped entry makes list position and rocket index differ: with entry 1 missing, rocket 2
    // sits at position 1 but still gets index 2 through SetData.
    if (!entry) continue;
    eng::GameObject* row = engine().Instantiate(itemTemplate.get(), &content->transform(), false);
    row->transform().SetLocalPosition(glm::vec3(0.0f));
    row->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    row->name = "row";  // the automation driver reaches rows as ShopWindow/row:N
    ShopItem* item = row->GetComponent<ShopItem>();
    // Filled before activation, so the row already has its index and data when it becomes active.
    item->SetData(i, *entry);
    // The template is kept inactive so that it never takes part in the game itself.
    row->SetActive(true);
    m_itemList.emplace_back(item);
  }
}

namespace {

struct ShopExitAdvert {
  bool show = false;
};

}  // namespace

bool ShopWindow::ShowAdsOnExit() {
  return eng::CurrentRegistry().Get<ShopExitAdvert>().show;
}

void ShopWindow::SetShowAdsOnExit(bool show) {
  eng::CurrentRegistry().Get<ShopExitAdvert>().show = show;
}

void ShopWindow::Show() {
  UIBaseWindow::Show();
  // Set again on each opening, so a flag cleared during an earlier visit does not carry over.
  SetShowAdsOnExit(true);
  for (const eng::Ref<ShopItem>& item : m_itemList)
    if (item) item->UpdateItemState(nullptr);
}

}  // namespace game
