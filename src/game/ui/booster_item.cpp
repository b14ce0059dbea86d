/*
 * Fills one shop row and keeps it current. Init writes the description and icon once and stores
 * the booster type, while everything that changes with level or coins is written by
 * UpdateItemState. Init calls that method last, and the event bus calls it again once Start has
 * registered it. A refresh takes no data from the event: it reads m_type and asks the booster
 * manager anew.
 */
#include "game/ui/booster_item.h"

#include <charconv>

#include "engine/log.h"
#include "engine/ui_canvas_group.h"
#include "game/battlefield/booster_manager.h"
#include "game/core/double_extension.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_log_ids.h"

namespace game {

namespace {

// The shortest decimal text that reads back as the same float: 8 → "8", 1.5 → "1.5".
std::string PlainDecimal(float value) {
  // std::to_chars without a precision writes the shortest text that reads back exactly, far fewer
  // than 64 characters for a float. It adds no terminating zero, so the string is built from the
  // range buf to end.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

void SetText(const eng::Ref<eng::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

std::string BoosterItem::FormatValue(BoostersType type, float value) {
  if (type == BoostersType::Laser) return DoubleExtension::ToShortenedString(value);
  return PlainDecimal(value) + " %";
}

BoosterManager* BoosterItem::Boosters() {
  // A failed lookup is not remembered: while m_bm is empty the controller is asked again on each
  // call.
  if (!m_bm) {
    GameController* gc = GameController::Instance();
    m_bm = gc ? gc->GetBoosterManager() : nullptr;
  }
  return m_bm.get();
}

void BoosterItem::Start() {
  EventManager::StartListening(GameEvent::BOOST_INCREASE,
                               Listener(this, &BoosterItem::UpdateItemState));
  EventManager::StartListening(GameEvent::CASTLE_IMPACT,
                               Listener(this, &BoosterItem::UpdateItemState));
}

void BoosterItem::RemapReferences(const eng::CloneMap& map) {
  map.Remap(m_desc);
  map.Remap(m_level);
  map.Remap(m_price);
  map.Remap(m_icon);
  map.Remap(m_buyButton);
  map.Remap(m_mulCurr);
  map.Remap(m_mulNext);
  map.Remap(tutorialPos);
}

void BoosterItem::Init(const BoosterUserData& data) {
  BoosterManager* bm = Boosters();
  const BoosterData* entry = bm ? FindBooster(bm->BoostersGameData(), data.BoosterType) : nullptr;
  if (entry) {
    const std::string& desc =
        data.Level == 0 && !entry->m_descLevel0.empty() ? entry->m_descLevel0 : entry->m_desc;
    SetText(m_desc, desc);
    eng::Log::Info(BoostersShopLog::Description, "BOOSTER ITEM: " + desc);
  } else {
    eng::Log::Error(BoostersShopLog::NoCatalogEntry,
                    std::string("BOOSTER ITEM: the booster catalog has no entry for ") +
                        BoostersTypeName(data.BoosterType));
  }
  // The type has to be stored before UpdateItemState runs, which prices and levels the row by
  // m_type. It is set without a catalog entry too.
  m_type = data.BoosterType;
  if (const std::string* icon = bm ? bm->getBoosterIcon(m_type) : nullptr)
    if (m_icon) m_icon->sprite = *icon;
  UpdateItemState();
}

void BoosterItem::UpdateItemState(const EventArgs*) {
  BoosterManager* bm = Boosters();
  if (!bm) return;
  SetText(m_price, DoubleExtension::ToShortenedString(bm->getBoosterPriceNextLevel(m_type)));
  SetText(m_level, "Level " + std::to_string(bm->getBosterLevel(m_type) + 1));
  // Without a window manager the texts are still refreshed and only the colour and alpha keep
  // their last values.
  if (UIController* ui = UIController::Instance()) {
    const glm::vec4 color = ifAvailablIncreate(m_type) ? ui->BuyButtonColor() : ui->AlertColor();
    if (m_price) m_price->color = color;
    if (m_buyButton)
      if (auto* group = m_buyButton->GetComponent<eng::CanvasGroup>()) group->alpha = color.a;
  }
  SetText(m_mulCurr, FormatValue(m_type, bm->getBoosterMultiplier(m_type, -1)));
  SetText(m_mulNext, FormatValue(m_type, bm->getBoosterMultiplierNextLevel(m_type)));
}

bool BoosterItem::ifAvailablIncreate(BoostersType type) {
  BoosterManager* bm = Boosters();
  GameController* gc = GameController::Instance();
  // A missing manager or controller counts as not affordable, so the price then takes the alert
  // colour.
  return bm && gc && bm->getBoosterPriceNextLevel(type) <= gc->Coins();
}

void BoosterItem::SetBuyButtonListener(std::function<void()> callback) {
  if (m_buyButton) m_buyButton->onClick.AddListener(std::move(callback));
}

}  // namespace game
