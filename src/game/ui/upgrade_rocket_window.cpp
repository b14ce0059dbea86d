/*
 * Runs the offer from showing two rockets to placing one of them. Show fills in the price, sets
 * both buttons and builds the two previews. Each way out places at most one rocket through
 * TakeRocket and then closes through the base class. The advert path is split in two: UpgradeForAd
 * starts the advert, and TakeUpgradeForAd finishes when the result arrives.
 */
#include "game/ui/upgrade_rocket_window.h"

#include <string>

#include "engine/log.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/currency.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/rocket_preview.h"
#include "game/ui/ui_log_ids.h"

namespace game {
namespace {

constexpr const char* kPlacement = "upgrade_rocket";

void SetUsable(eng::Button* button, eng::CanvasGroup* group, bool usable) {
  if (button) button->interactable = usable;
  if (group) group->alpha = usable ? 1.0f : UpgradeRocketWindow::kDimmedAlpha;
}

// Shows catalog entry `index` in `label` and, tilted, in `container` (replacing the model of the
// previous showing).
void ShowRocket(RocketManager* rockets, int index, eng::Text* label, eng::GameObject* container) {
  // A missing manager and an unknown index take the same path. It returns before the label or
  // container is touched, so whatever they showed before stays.
  const RocketData* entry = rockets ? rockets->CatalogEntry(index) : nullptr;
  if (!entry) {
    eng::Log::Error(
        RocketWindowsLog::UpgradeRocketUnknown,
        "UPGRADE ROCKET WINDOW: rocket " + std::to_string(index) + " is not in the catalog");
    return;
  }
  if (label) label->text = entry->name;
  DestroyFirstChild(container);
  if (eng::GameObject* model = InstantiateRocketPreview(rockets, index, container))
    model->transform().SetRotation(glm::quat(glm::vec3(kPreviewTiltRadians, 0.0f, 0.0f)));
}

}  // namespace

void UpgradeRocketWindow::Awake() {
  UIBaseWindow::Awake();
  if (btnAd) {
    // The listener captures `this`, so its id is kept for OnDestroy to remove it before the window
    // is gone.
    m_adListener = btnAd->onClick.AddListener([this] { UpgradeForAd(); });
    canvasBtnAd = btnAd->GetComponent<eng::CanvasGroup>();
  }
  if (btnCrystals) {
    m_crystalsListener = btnCrystals->onClick.AddListener([this] { UpgradeForCrystals(); });
    canvasBtnCrystals = btnCrystals->GetComponent<eng::CanvasGroup>();
  }
}

void UpgradeRocketWindow::OnDestroy() {
  UIBaseWindow::OnDestroy();
  if (btnAd && m_adListener) btnAd->onClick.RemoveListener(m_adListener);
  if (btnCrystals && m_crystalsListener) btnCrystals->onClick.RemoveListener(m_crystalsListener);
  // Close does this too, but the window can be destroyed while it is still shown.
  EventManager::StopListening(GameEvent::REWARDED_VIDEO_LOADED,
                              Listener(this, &UpgradeRocketWindow::OnRewardLoaded));
  // Covers destruction between the start of an advert and its result, when TakeUpgradeForAd has
  // not yet removed itself.
  if (AdManager* ads = AdManager::Instance())
    ads->OnRewardDisplayedEvent.RemoveLastListener(this, &UpgradeRocketWindow::TakeUpgradeForAd);
}

GameController* UpgradeRocketWindow::Controller() {
  if (!m_gameController) m_gameController = GameController::Instance();
  return m_gameController.get();
}

void UpgradeRocketWindow::Show() {
  UIBaseWindow::Show();
  GameController* gc = Controller();
  EventManager::StartListening(GameEvent::REWARDED_VIDEO_LOADED,
                               Listener(this, &UpgradeRocketWindow::OnRewardLoaded));
  // Without a controller the label reads "X0", but RefreshCrystalButton keeps the button unusable
  // in that case.
  const int price = gc ? gc->GetGameSettings().CRYSTALS_PRICE : 0;
  if (priceInCrystals) priceInCrystals->text = "X" + std::to_string(price);
  RefreshCrystalButton();
  RefreshAdButton();
  MakeWindow();
}

void UpgradeRocketWindow::Close() {
  EventManager::StopListening(GameEvent::REWARDED_VIDEO_LOADED,
                              Listener(this, &UpgradeRocketWindow::OnRewardLoaded));
  UIBaseWindow::Close();
}

void UpgradeRocketWindow::RefreshCrystalButton() {
  GameController* gc = Controller();
  // Holding exactly the price is enough: at a price of 50, 50 crystals enable the button and 49 do
  // not.
  const bool usable = gc && gc->Crystals() >= gc->GetGameSettings().CRYSTALS_PRICE;
  SetUsable(btnCrystals.get(), canvasBtnCrystals.get(), usable);
}

void UpgradeRocketWindow::RefreshAdButton() {
  AdManager* ads = AdManager::Instance();
  SetUsable(btnAd.get(), canvasBtnAd.get(), ads && ads->IsRewardAdsAvailable());
}

void UpgradeRocketWindow::OnRewardLoaded(const EventArgs* /*parameters*/) {
  RefreshAdButton();
}

void UpgradeRocketWindow::MakeWindow() {
  GameController* gc = Controller();
  if (!gc) return;
  RocketManager* rockets = gc->GetRocketManager();
  // At level 10 the offer is rocket 6. TakeUpgradeForAd and UpgradeForCrystals work out the index
  // again from the level, so all three must use the same gap.
  const int upgrade = gc->Level() - kUpgradeGap;
  ShowRocket(rockets, gc->RocketToUpgradeLevel, txtCurrentRocket.get(),
             modelContainerCurrentRocket.get());
  eng::Log::Info(RocketWindowsLog::UpgradeLevel, "upgrade level: " + std::to_string(upgrade));
  ShowRocket(rockets, upgrade, txtUpgradeRocket.get(), modelUpgradeCurrentRocket.get());
}

void UpgradeRocketWindow::OnClickClose() {
  // Closing counts as declining, so the rocket chosen in the shop is placed before the base class
  // closes the window.
  if (GameController* gc = Controller()) TakeRocket(gc->RocketToUpgradeLevel);
  UIBaseWindow::OnClickClose();
}

void UpgradeRocketWindow::UpgradeForAd() {
  AdManager* ads = AdManager::Instance();
  // Availability is checked again at the click, because the button shows only the state at its
  // last refresh.
  if (!ads || !ads->IsRewardAdsAvailable()) return;
  ads->CurrentPlacement = kPlacement;
  EventManager::TriggerEvent(GameEvent::VIDEO_ADS_STARTED, EventArgs{"reward", kPlacement});
  EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_ADS_STARTED, EventArgs{kPlacement});
  // Registered before the advert is shown, so that a result reported straight away still reaches
  // the window.
  ads->OnRewardDisplayedEvent.AddListener(this, &UpgradeRocketWindow::TakeUpgradeForAd);
  ads->ShowRewardAd();
}

void UpgradeRocketWindow::TakeUpgradeForAd(bool shown) {
  // Takes back the one registration made by UpgradeForAd; otherwise a later advert would call this
  // handler more than once.
  if (AdManager* ads = AdManager::Instance())
    ads->OnRewardDisplayedEvent.RemoveLastListener(this, &UpgradeRocketWindow::TakeUpgradeForAd);
  RefreshAdButton();
  GameController* gc = Controller();
  // An advert that was not completed skips this step, yet the window still closes below.
  if (shown && gc) TakeRocket(gc->Level() - kUpgradeGap);
  // Calls the base version on purpose: this class's OnClickClose would place the chosen rocket as
  // well.
  UIBaseWindow::OnClickClose();
}

void UpgradeRocketWindow::UpgradeForCrystals() {
  GameController* gc = Controller();
  if (!gc) return;
  const int price = gc->GetGameSettings().CRYSTALS_PRICE;
  // Too few crystals leads to the crystals shop, with nothing charged or placed.
  if (gc->Crystals() < price) {
    gc->GoToCrystalsShop();
    return;
  }
  // The price is widened to 64 bits before it is negated, so the negation cannot overflow. At a
  // price of 50 the change passed is -50.
  gc->SetCrystals(AddCrystals(gc->Crystals(), -std::int64_t{price}));
  TakeRocket(gc->Level() - kUpgradeGap);
  UIBaseWindow::OnClickClose();
}

void UpgradeRocketWindow::TakeRocket(int upgrLevel) {
  GameController* gc = Controller();
  if (RocketManager* rockets = gc ? gc->GetRocketManager() : nullptr)
    rockets->NewRocketFree(upgrLevel);
}

}  // namespace game
