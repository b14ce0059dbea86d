/*
 * Turns the game controller's pending offline reward into button and headline text when the window
 * is shown, and pays it out by handing the controller a multiplier. The crystal path pays at once;
 * the advert path spans two calls, ShowAd registering TakeDoubleReward and the advert's callback
 * finishing the job. Show also starts listening for the loaded event, whose flag Update turns into
 * the 2x button's opacity. Both that event and the advert callback refer to this window, so
 * OnDestroy withdraws it from them.
 */
#include "game/ui/offline_earnings_window.h"

#include "game/core/currency.h"
#include "game/core/double_extension.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/ad_manager.h"

namespace game {
namespace {

constexpr const char* kPlacement = "offline_earning_window";

}  // namespace

void OfflineEarningsWindow::Awake() {
  UIBaseWindow::Awake();
  if (btnForAd) m_adListener = btnForAd->onClick.AddListener([this] { ShowAd(); });
  if (btnForCrystals)
    m_crystalsListener = btnForCrystals->onClick.AddListener([this] { TakeRewardForCrystals(); });
}

void OfflineEarningsWindow::OnDestroy() {
  UIBaseWindow::OnDestroy();
  if (btnForAd && m_adListener) btnForAd->onClick.RemoveListener(m_adListener);
  if (btnForCrystals && m_crystalsListener)
    btnForCrystals->onClick.RemoveListener(m_crystalsListener);
  // A Listener built from the same object and method matches the one Show registered, so no id has
  // to be kept for it, unlike the two button listeners.
  EventManager::StopListening(GameEvent::REWARDED_VIDEO_LOADED,
                              Listener(this, &OfflineEarningsWindow::OnRewardLoaded));
  if (AdManager* ads = AdManager::Instance())
    ads->OnRewardDisplayedEvent.RemoveLastListener(this, &OfflineEarningsWindow::TakeDoubleReward);
}

void OfflineEarningsWindow::Update() {
  if (button2xCanvasGroup)
    button2xCanvasGroup->alpha = m_isRewardLoaded ? kUsableAlpha : kDimmedAlpha;
}

void OfflineEarningsWindow::Show() {
  UIBaseWindow::Show();
  GameController* gc = GameController::Instance();
  const float reward = gc ? gc->offlineReward : 0.0f;
  const float boost = gc ? gc->IncomingEarningsBoost() : 0.0f;
  if (coinsLabel)
    coinsLabel->text = OFFLINE_EARNINGS + " " + DoubleExtension::ToShortenedString(reward) + " $";
  // The boost is a percentage on top of the multiplied reward: a reward of 1000 with a boost of 20
  // gives 2000 + 400 = 2400 for the advert and 3000 + 600 = 3600 for crystals, before shortening.
  const float doubled = kAdMultiplier * reward;
  const float tripled = kCrystalMultiplier * reward;
  if (adButtonText)
    adButtonText->text = DoubleExtension::ToShortenedString(doubled + doubled * boost / 100.0f);
  if (crystalButtonText)
    crystalButtonText->text =
        DoubleExtension::ToShortenedString(tripled + tripled * boost / 100.0f);
  if (button3xCanvasGroup)
    button3xCanvasGroup->alpha = gc && gc->Crystals() >= kCrystalCost ? kUsableAlpha : kDimmedAlpha;
  // One registration is enough: a second one would only set the same flag again.
  const Listener onLoaded(this, &OfflineEarningsWindow::OnRewardLoaded);
  EventManager::StopListening(GameEvent::REWARDED_VIDEO_LOADED, onLoaded);
  EventManager::StartListening(GameEvent::REWARDED_VIDEO_LOADED, onLoaded);
}

void OfflineEarningsWindow::OnRewardLoaded(const EventArgs* /*parameters*/) {
  m_isRewardLoaded = true;
}

void OfflineEarningsWindow::ShowAd() {
  AdManager* ads = AdManager::Instance();
  if (!ads || !ads->IsRewardAdsAvailable()) return;
  EventManager::TriggerEvent(GameEvent::DOUBLE_OFFLINE_REWARD_FOR_AD_PRESSED);
  ads->CurrentPlacement = kPlacement;
  EventManager::TriggerEvent(GameEvent::VIDEO_ADS_STARTED, EventArgs{"reward", kPlacement});
  EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_ADS_STARTED, EventArgs{kPlacement});
  // Cleared before the advert starts, so the 2x button dims until the next loaded event. The click
  // itself is gated by IsRewardAdsAvailable, not by this flag.
  m_isRewardLoaded = false;
  ads->OnRewardDisplayedEvent.AddListener(this, &OfflineEarningsWindow::TakeDoubleReward);
  ads->ShowRewardAd();
}

// Unregisters first, whatever the outcome, so that an advert shown later for another purpose does
// not pay this reward as well.
void OfflineEarningsWindow::TakeDoubleReward(bool shown) {
  if (AdManager* ads = AdManager::Instance())
    ads->OnRewardDisplayedEvent.RemoveLastListener(this, &OfflineEarningsWindow::TakeDoubleReward);
  if (!shown) {
    EventManager::TriggerEvent(GameEvent::DOUBLE_OFFLINE_REWARD_FOR_AD_FAIL);
    return;
  }
  EventManager::TriggerEvent(GameEvent::DOUBLE_OFFLINE_REWARD_FOR_AD_SUCCESS);
  if (GameController* gc = GameController::Instance()) gc->TakeOfflineReward(kAdMultiplier);
}

void OfflineEarningsWindow::TakeRewardForCrystals() {
  GameController* gc = GameController::Instance();
  if (!gc) return;
  if (gc->Crystals() < kCrystalCost) {
    gc->TakeOfflineRewardOnly(1.0f);
    gc->GoToCrystalsShop();
    return;
  }
  // The negative amount takes the price: 5 crystals become 2. The check above means at least 3 are
  // held here.
  gc->SetCrystals(AddCrystals(gc->Crystals(), -kCrystalCost));
  gc->TakeOfflineReward(kCrystalMultiplier);
  EventManager::TriggerEvent(GameEvent::OFFLINE_REWARD_FOR_CRYSTALS);
}

void OfflineEarningsWindow::TakeReward() {
  if (GameController* gc = GameController::Instance()) gc->TakeOfflineReward(1.0f);
}

}  // namespace game
