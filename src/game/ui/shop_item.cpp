/*
 * Runs one row of the rocket shop: its texts and model, the offer it shows, and the purchase a
 * click starts. SetData fills the row and wires its buttons; afterwards game events call
 * UpdateItemState, which picks one offer from the player's level, the row's index and the free
 * cells, and lets UpdateAdButtonState override the buy button. Purchases go to the game controller
 * or rocket manager, the advert one through a callback to GiveRocket. Separately, Update rescales
 * the model each frame by the row's distance from the edges of the scroll view.
 */
#include "game/ui/shop_item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_canvas.h"
#include "engine/ui_scroll.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/double_extension.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/rocket_preview.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_log_ids.h"

namespace game {
namespace {

constexpr const char* kPlacement = "shop_item";

void SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
// Switches the button's whole object, so a hidden button neither draws nor takes clicks.
void SetShown(const eng::Ref<eng::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}
void SetText(const eng::Ref<eng::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void ShopItem::Awake() {
  // Whatever can change the offer leads to a refresh: cells filling, purchases, castle hits and
  // the crystal balance. Advert events touch only the advert button and the buy button it
  // replaces. Every registration here needs its counterpart in OnDestroy, or the event manager
  // would keep a listener to a destroyed row.
  EventManager::StartListening(GameEvent::NEW_ROCKET_PLACED,
                               Listener(this, &ShopItem::UpdateItemState));
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(this, &ShopItem::UpdateItemState));
  EventManager::StartListening(GameEvent::CASTLE_IMPACT,
                               Listener(this, &ShopItem::UpdateItemState));
  EventManager::StartListening(GameEvent::CRYSTALS_CHANGED,
                               Listener(this, &ShopItem::UpdateItemState));
  EventManager::StartListening(GameEvent::REWARDED_VIDEO_LOADED,
                               Listener(this, &ShopItem::UpdateAdButtonState));
  EventManager::StartListening(GameEvent::REWARDED_VIDEO_SUCCESS,
                               Listener(this, &ShopItem::UpdateAdButtonState));
}

void ShopItem::OnEnable() {
  UpdateAdButtonState(nullptr);
}

void ShopItem::Start() {
  // A view that is already assigned wins; otherwise the enclosing scroll view supplies it. Without
  // either, UpdateScale does nothing.
  if (!scrollViewRect) {
    if (const auto* scroll = gameObject()->GetComponentInParent<eng::ScrollRect>())
      scrollViewRect = scroll->viewRect();
  }
  UpdateItemState(nullptr);
}

void ShopItem::OnDestroy() {
  EventManager::StopListening(GameEvent::NEW_ROCKET_PLACED,
                              Listener(this, &ShopItem::UpdateItemState));
  EventManager::StopListening(GameEvent::BUY_ROCKET, Listener(this, &ShopItem::UpdateItemState));
  EventManager::StopListening(GameEvent::CASTLE_IMPACT, Listener(this, &ShopItem::UpdateItemState));
  EventManager::StopListening(GameEvent::CRYSTALS_CHANGED,
                              Listener(this, &ShopItem::UpdateItemState));
  EventManager::StopListening(GameEvent::REWARDED_VIDEO_LOADED,
                              Listener(this, &ShopItem::UpdateAdButtonState));
  EventManager::StopListening(GameEvent::REWARDED_VIDEO_SUCCESS,
                              Listener(this, &ShopItem::UpdateAdButtonState));
  // The row may be destroyed while its advert is still running, so the pending callback is
  // withdrawn too.
  if (AdManager* ads = AdManager::Instance())
    ads->OnRewardDisplayedEvent.RemoveLastListener(this, &ShopItem::GiveRocket);
}

void ShopItem::Update() {
  UpdateScale();
}

// Makes a cloned row point at its own copies of these objects instead of the template's. A new
// reference to a part of the row has to be added here as well.
void ShopItem::RemapReferences(const eng::CloneMap& map) {
  map.Remap(modelContainer);
  map.Remap(rocketName);
  map.Remap(priceText);
  map.Remap(txtDamage);
  map.Remap(desc);
  map.Remap(btnBuy);
  map.Remap(btnRocketForAd);
  map.Remap(btnRocketForCrystal);
  map.Remap(btnRocketForCrystalDis);
  map.Remap(crystalPriceText);
  map.Remap(crystalPriceTextDis);
  map.Remap(buyButtonIcon);
  map.Remap(lockedMessage);
  map.Remap(lockedItemText);
  map.Remap(lockedRocketImage);
  map.Remap(panelNoMoreSlots);
  map.Remap(scrollViewRect);
  map.Remap(topScaler);
  map.Remap(m_rocketModel);
  map.Remap(bottomScaler);
}

GameController* ShopItem::Controller() {
  // Looked up on first use and again whenever the reference is empty, so a row created before the
  // controller still finds it later.
  if (!gameController) gameController = GameController::Instance();
  return gameController.get();
}

// ---------------------------------------------------------------- filling

void ShopItem::SetData(int idx, const RocketData& data) {
  SetText(rocketName, data.name);
  // The scalers are found by position in the hierarchy: the model container's parent is the bottom
  // scaler and its grandparent the top one. Being nested, their scales multiply on the model.
  // Moving the container in the scene changes which objects are scaled.
  const eng::Transform* container = modelContainer ? &modelContainer->transform() : nullptr;
  const eng::Transform* parent = container ? container->parent() : nullptr;
  bottomScaler = parent ? parent->gameObject() : nullptr;
  topScaler = parent && parent->parent() ? parent->parent()->gameObject() : nullptr;

  GameController* gc = Controller();
  RocketManager* rockets = gc ? gc->GetRocketManager() : nullptr;
  m_rocketModel = InstantiateRocketPreview(rockets, idx, modelContainer.get());
  if (m_rocketModel) FitModel();

  SetText(priceText,
          DoubleExtension::ToShortenedString(rockets ? rockets->GetRocketPrice(idx) : 0.0f));
  SetText(txtDamage, DoubleExtension::ToShortenedString(data.damage));
  SetText(desc, data.desc);
  // The click handlers read index when they run, so they follow the latest SetData without being
  // wired again.
  index = idx;
  WireButtons();

  const int n =
      rockets && rockets->RocketList() ? static_cast<int>(rockets->RocketList()->size()) : 0;
  // The row's crystal offer opens at level idx + 2, which is idx + 3 when counted from one. Row 5
  // of 30 rockets gives 8; the cap keeps the last rows at 30.
  if (lockedItemText) lockedItemText->value = static_cast<float>(std::min(idx + 3, n));
}

void ShopItem::WireButtons() {
  // A clone starts with no listeners; a row filled twice keeps one set.
  if (m_wired) return;
  m_wired = true;
  if (btnBuy) btnBuy->onClick.AddListener([this] { OnClickBuy(); });
  if (btnRocketForCrystal)
    btnRocketForCrystal->onClick.AddListener([this] { OnClickBuyForCrystal(); });
  if (btnRocketForCrystalDis)
    btnRocketForCrystalDis->onClick.AddListener([this] { OnClickBuyForCrystal(); });
  if (btnRocketForAd) btnRocketForAd->onClick.AddListener([this] { OnClickBuyForAd(); });
}

// Scales the container so that the model's height spans the distance between the two scalers'
// pivots. A span of 3 and a half height of 2 give 3 / 4 = 0.75; if the area is 2 wide and the
// model's half width is 2, the width limit 2 / 4 = 0.5 wins.
void ShopItem::FitModel() {
  const float half = ModelHalfHeight(m_rocketModel.get());
  // The negated comparison also turns away a NaN height, and a model without meshes, whose half
  // height is 0.
  if (!modelContainer || !topScaler || !bottomScaler || !(half > 0.0f)) return;
  const float span = std::fabs(UiModelY(topScaler.get()) - UiModelY(bottomScaler.get()));
  float factor = span / (2.0f * half);
  // A rocket wider than the area's shape is fitted to its width instead, fins and boosters
  // whole.
  const std::array<glm::vec3, 4> area = UiModelCorners(topScaler.get());
  // Corners 1 and 2 are top-left and top-right, so their x difference is the width.
  const float width = std::fabs(area[2].x - area[1].x);
  const float halfWidth = ModelHalfWidth(m_rocketModel.get());
  if (halfWidth > 0.0f && width > 0.0f) factor = std::min(factor, width / (2.0f * halfWidth));
  if (!std::isfinite(factor)) return;
  // The model was measured at the container's present scale, so the factor multiplies that scale
  // instead of replacing it.
  modelContainer->transform().SetLocalScale(modelContainer->transform().localScale() * factor);
}

// Gives the same height as UiModelY for this row, but keeps the component lookups and the list's
// frame between calls, since it runs every frame. It dereferences scrollViewRect, so the caller
// must have checked it, as UpdateScale does.
float ShopItem::RowY() {
  RowParts& parts = m_rowParts.value;
  const eng::Transform* parent = transform()->parent();
  // The row's own lookups last until the engine's component version changes or the row gets
  // another parent.
  if (parts.version != engine().componentsVersion() || parts.parent != parent) {
    parts.version = engine().componentsVersion();
    parts.parent = parent;
    parts.rect = GetComponent<eng::RectTransform>();
    parts.rows = parent ? parent->gameObject()->GetComponent<eng::RectTransform>() : nullptr;
    parts.canvas = GetComponent<eng::Canvas>() != nullptr;
  }
  const eng::RectTransform* rect = parts.rect.get();
  const eng::RectTransform* rows = parts.rows.get();
  // The list's frame serves a row with its own rectangle right below it and no canvas of its
  // own: its frame is then its rectangle placed in the list's, with the list's canvas scale.
  if (!rect || !rows || parts.canvas) return UiModelY(gameObject());
  ListPlace& place = *m_place;
  const std::uint64_t frame = engine().time().frameCount;
  // The list's place is worked out once per frame for a given list and view; further calls with
  // the same three keys reuse it.
  if (place.frame != frame || place.rows != rows || place.view != scrollViewRect.get()) {
    place.frame = frame;
    place.rows = rows;
    place.view = scrollViewRect.get();
    const std::uint64_t viewStamp = scrollViewRect->transform()->WorldStamp();
    const std::uint64_t rowsStamp = rows->transform()->WorldStamp();
    // Within that refresh, the searches up the hierarchy are repeated only if components changed
    // or either transform's stamp differs. The corners and the frame below are recomputed
    // regardless, as scrolling moves them.
    if (place.lookupVersion != engine().componentsVersion() || place.viewStamp != viewStamp ||
        place.rowsStamp != rowsStamp) {
      place.lookupVersion = engine().componentsVersion();
      place.viewStamp = viewStamp;
      place.rowsStamp = rowsStamp;
      eng::GameObject* view = scrollViewRect->gameObject();
      place.viewRect = nullptr;
      // Takes the nearest rectangle at or above the view, the same rule UiModelY and
      // UiModelCorners follow.
      for (eng::Transform* t = &view->transform(); t && !place.viewRect; t = t->parent())
        place.viewRect = t->gameObject()->GetComponent<eng::RectTransform>();
      place.viewCanvas = place.viewRect
                             ? place.viewRect->gameObject()->GetComponentInParent<eng::Canvas>()
                             : nullptr;
      place.rowsCanvas = rows->gameObject()->GetComponentInParent<eng::Canvas>();
    }
    // UiModelCorners of the view, with the lookups kept.
    place.corners = {};
    if (const eng::RectTransform* viewRect = place.viewRect.get()) {
      glm::vec2 px[4];
      viewRect->GetScreenCorners(px);
      const float unit = PixelsPerModelUnitOn(place.viewCanvas.get());
      for (int i = 0; i < 4; ++i) place.corners[i] = glm::vec3(px[i] / unit, 0.0f);
    }
    place.rowsFrame = rows->ComputeFrame();
    place.rowsUnit = PixelsPerModelUnitOn(place.rowsCanvas.get());
  }
  return rect->ChildFrame(place.rowsFrame).origin.y / place.rowsUnit;
}

// Shrinks the model as its row nears the upper or lower edge of the view, and to nothing beyond
// it.
void ShopItem::UpdateScale() {
  if (!scrollViewRect || !topScaler || !bottomScaler) return;
  const float rowY = RowY();
  // RowY has to run first because it refreshes m_place. When it took the UiModelY route instead,
  // the stored view or frame may not match, and the corners are measured directly.
  corners = m_place->view == scrollViewRect.get() && m_place->frame == engine().time().frameCount
                ? m_place->corners
                : UiModelCorners(scrollViewRect->gameObject());
  // Both distances are positive inside the view. With a zero offset, a row 0.5 below the top edge
  // gets tanh(0.5) = 0.46 and one 3 below gets 0.995; past the edge the value is negative and is
  // clamped to 0.
  top = offsetTop + (corners[1].y - rowY);
  bottom = (rowY - corners[0].y) + offsetBottom;
  topFactor = std::clamp(std::tanh(top), 0.0f, 1.0f);
  bottomFactor = std::clamp(std::tanh(bottom), 0.0f, 1.0f);
  topScaler->transform().SetLocalScale(glm::vec3(topFactor));
  bottomScaler->transform().SetLocalScale(glm::vec3(bottomFactor));
}

// ---------------------------------------------------------------- offers

bool ShopItem::IsLastRocket() {
  GameController* gc = Controller();
  RocketManager* rockets = gc ? gc->GetRocketManager() : nullptr;
  if (!rockets || !rockets->RocketList()) return false;
  const int n = static_cast<int>(rockets->RocketList()->size());
  const int level = gc->Level();
  // Levels count from zero, so n - 1 is the highest. With 30 rockets, level 29 opens rows 28 and
  // 29, which the ordinary rule of four levels' distance would keep locked for good.
  return level == n - 1 && (index == level || index == n - 2);
}

// Chooses the row's offer. At level 10, with more rockets still to come, rows 0 to 6 can be bought
// for coins, row 5 may offer an advert instead, rows 7 and 8 cost crystals, and rows 9 and up are
// locked.
void ShopItem::UpdateItemState(const EventArgs* /*parameters*/) {
  GameController* gc = Controller();
  RocketManager* rockets = gc ? gc->GetRocketManager() : nullptr;
  if (!rockets) return;

  SetShown(panelNoMoreSlots, false);
  // With no free cell nothing can be placed, so the notice replaces every offer and the rest of
  // the refresh is skipped.
  if (!rockets->FindEmptyCell()) {
    SetShown(panelNoMoreSlots, true);
    SetShown(btnBuy, false);
    SetShown(lockedMessage, false);
    SetShown(btnRocketForAd, false);
    SetShown(btnRocketForCrystal, false);
    SetShown(btnRocketForCrystalDis, false);
    return;
  }

  const float price = rockets->GetRocketPrice(index);
  SetText(priceText, DoubleExtension::ToShortenedString(price));

  const int level = gc->Level();
  const bool unlocked = index == 0 || index <= level - 4 || IsLastRocket();
  SetShown(btnBuy, unlocked);
  SetShown(lockedMessage, !unlocked);

  SetShown(btnRocketForCrystal, false);
  SetShown(btnRocketForCrystalDis, false);

  // Must follow the buy button's switch above, because it may replace that button with the advert
  // one.
  UpdateAdButtonState(nullptr);

  // Level distances of 2 and 3 never coincide with the advert's distance of 5, so crystal and
  // advert offers cannot compete for a row. Rows in this branch hide both the buy button and the
  // locked message.
  if (index >= 1 && (level == index + 2 || level == index + 3)) {
    SetShown(btnBuy, false);
    SetShown(lockedMessage, false);
    const std::int32_t crystalPrice = rockets->GetRocketPriceInCrystals(index);
    SetText(crystalPriceText, std::to_string(crystalPrice));
    SetText(crystalPriceTextDis, std::to_string(crystalPrice));
    const bool affordable = gc->Crystals() >= crystalPrice;
    SetShown(btnRocketForCrystal, affordable);
    SetShown(btnRocketForCrystalDis, !affordable);
  } else if (const UIController* ui = UIController::Instance()) {
    const glm::vec4 color = price < gc->Coins() ? ui->BuyButtonColor() : ui->AlertColor();
    if (btnBuy) {
      // Tints the graphic the button names as its target, or failing that the image on the button
      // itself.
      if (eng::Image* image = btnBuy->targetGraphic ? btnBuy->targetGraphic.get()
                                                    : btnBuy->GetComponent<eng::Image>())
        image->color = color;
    }
    if (priceText) priceText->color = color;
    if (buyButtonIcon) buyButtonIcon->color = color;
  }

  // The model appears once the player's level reaches the row; until then the locked image stands
  // in. At level 10, row 10 shows its model and row 11 the image.
  SetShown(modelContainer, level >= index);
  if (lockedRocketImage) lockedRocketImage->SetEnabled(level < index);
}

void ShopItem::UpdateAdButtonState(const EventArgs* /*parameters*/) {
  GameController* gc = Controller();
  // Row 5 qualifies at level 10 only. If no advert is ready or the controller does not allow one,
  // the buy button returns, which suits a row already unlocked at this distance.
  if (index >= 1 && gc && gc->Level() == index + 5) {
    AdManager* ads = AdManager::Instance();
    const bool offered = ads && ads->IsRewardAdsAvailable() && gc->CanGetRocketForAd();
    SetShown(btnRocketForAd, offered);
    SetShown(btnBuy, !offered);
  } else {
    SetShown(btnRocketForAd, false);
  }
}

// ---------------------------------------------------------------- actions

void ShopItem::OnClickBuy() {
  eng::Log::Info(ShopLog::ClickBuy, "SHOP ITEM: On Click Buy! index :" + std::to_string(index));
  if (GameController* gc = Controller()) gc->NewRocket(index);
}

// Both crystal buttons lead here, the unaffordable one included. The balance is not checked in
// this method; the request goes to the rocket manager as it is.
void ShopItem::OnClickBuyForCrystal() {
  eng::Log::Info(ShopLog::ClickBuyForCrystals,
                 "SHOP ITEM: On Click Buy For Crystals! index :" + std::to_string(index));
  GameController* gc = Controller();
  if (RocketManager* rockets = gc ? gc->GetRocketManager() : nullptr)
    rockets->NewRocketForCrystal(index);
}

void ShopItem::OnClickBuyForAd() {
  eng::Log::Info(ShopLog::ClickBuyForAd,
                 "SHOP ITEM: On Click Buy For Ad! index :" + std::to_string(index));
  AdManager* ads = AdManager::Instance();
  if (!ads || !ads->IsRewardAdsAvailable()) return;
  EventManager::TriggerEvent(GameEvent::ROCKET_FOR_AD_PRESSED);
  ads->CurrentPlacement = kPlacement;
  EventManager::TriggerEvent(GameEvent::VIDEO_ADS_STARTED, EventArgs{"reward", kPlacement});
  EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_ADS_STARTED, EventArgs{kPlacement});
  // Registered before the advert is shown, so that a result reported during ShowRewardAd is not
  // missed.
  ads->OnRewardDisplayedEvent.AddListener(this, &ShopItem::GiveRocket);
  ads->ShowRewardAd();
}

// Finishes the advert purchase. The listener is dropped before the result is examined, so each
// showing is answered once and another row's advert does not also give this rocket.
void ShopItem::GiveRocket(bool shown) {
  if (AdManager* ads = AdManager::Instance())
    ads->OnRewardDisplayedEvent.RemoveLastListener(this, &ShopItem::GiveRocket);
  if (!shown) {
    EventManager::TriggerEvent(GameEvent::ROCKET_FOR_AD_FAIL);
    return;
  }
  EventManager::TriggerEvent(GameEvent::ROCKET_FOR_AD_SUCCESS);
  GameController* gc = Controller();
  if (RocketManager* rockets = gc ? gc->GetRocketManager() : nullptr)
    rockets->PlaceNewRocket(index, false);
  // Reached only after a completed advert; a failed one returns earlier and starts no cooldown.
  if (gc) gc->StartRocketForAdCooldown();
}

}  // namespace game
