/*
 * Runs the button that grants a damage boost for watching a rewarded ad, together with its
 * countdown. A click leads to ShowAd, which attaches OnAdShown for that one ad; a good result
 * activates the boost on the game controller. The boost's own events switch the button between its
 * normal and active look, while Update sets the alpha and, during a boost, the timer and dial.
 * m_isRewardLoaded carries the ad's readiness into that alpha.
 */
#include "game/ui/damage_boost_for_ad.h"

#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/ui/ad_boost_display.h"

namespace game {

namespace {
void SetShown(eng::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

GameController* DamageBoostForAd::Controller() {
  if (!m_gameController) m_gameController = GameController::Instance();
  return m_gameController.get();
}

void DamageBoostForAd::Awake() {
  // The button has to be looked up before the end of Awake, where the click listener is attached
  // to it.
  m_btnDamageBoost = GetComponent<eng::Button>();
  buttonCanvasGroup = GetComponent<eng::CanvasGroup>();
  EventManager::StartListening(GameEvent::DPS_BOOST_ACTIVATED,
                               Listener(this, &DamageBoostForAd::OnBoostActivated));
  EventManager::StartListening(GameEvent::DPS_BOOST_DEACTIVATED,
                               Listener(this, &DamageBoostForAd::OnBoostDeactivated));
  EventManager::StartListening(GameEvent::REWARDED_VIDEO_LOADED,
                               Listener(this, &DamageBoostForAd::OnRewardLoaded));
  if (m_btnDamageBoost) m_btnDamageBoost->onClick.AddListener([this] { OnClickDamageBoost(); });
}

void DamageBoostForAd::Update() {
  GameController* gc = Controller();
  const bool running = gc && gc->DamageBoostEnabled();
  // The alpha is set before the early return, because it must also follow the ad's readiness while
  // no boost runs.
  if (buttonCanvasGroup)
    buttonCanvasGroup->alpha = AdBoostDisplay::Alpha(m_isRewardLoaded, running);
  // Past this point gc is not null, since running can be true only with a controller.
  if (!running) return;
  if (timer) timer->text = AdBoostDisplay::TimeText(gc->DpsBoostTimer);
  if (BoostIndicator)
    BoostIndicator->SetFillAmount(
        AdBoostDisplay::DialFill(gc->DpsBoostTimer, gc->GetGameSettings().damageBoostMaxTime));
}

void DamageBoostForAd::OnClickDamageBoost() {
  ShowAd();
}

void DamageBoostForAd::ShowAd() {
  GameController* gc = Controller();
  AdManager* ads = AdManager::Instance();
  // All refusals come before the first event, so a click that cannot lead to an ad triggers none.
  // Availability is asked of the ad manager here; m_isRewardLoaded affects only the look.
  if (!gc || gc->DamageBoostEnabled() || !ads || !ads->IsRewardAdsAvailable()) return;
  EventManager::TriggerEvent(GameEvent::DPS_BOOST_FOR_AD_PRESSED);
  ads->CurrentPlacement = kPlacement;
  EventManager::TriggerEvent(GameEvent::VIDEO_ADS_STARTED, EventArgs{"reward", kPlacement});
  EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_ADS_STARTED, EventArgs{kPlacement});
  // The listener goes on before the ad is requested, so a result that arrives during ShowRewardAd
  // is not missed.
  ads->OnRewardDisplayedEvent.AddListener(this, &DamageBoostForAd::OnAdShown);
  ads->ShowRewardAd();
}

void DamageBoostForAd::OnAdShown(bool shown) {
  // Removed first, on success and failure alike. Left attached, it would answer later rewarded ads
  // as well, and each click would add another copy, activating the boost several times.
  if (AdManager* ads = AdManager::Instance())
    ads->OnRewardDisplayedEvent.RemoveLastListener(this, &DamageBoostForAd::OnAdShown);
  if (!shown) {
    EventManager::TriggerEvent(GameEvent::DPS_BOOST_FOR_AD_FAIL);
    return;
  }
  // The ad is used up, so the button counts as not ready until REWARDED_VIDEO_LOADED comes again.
  // After a failure the flag is kept.
  m_isRewardLoaded = false;
  if (GameController* gc = Controller()) gc->ActivateDPSBoost();
  EventManager::TriggerEvent(GameEvent::DPS_BOOST_FOR_AD_SUCCESS);
}

void DamageBoostForAd::OnBoostActivated(const EventArgs*) {
  if (Bkg) Bkg->sprite = ActivatedSprite;
  SetShown(icon.get(), false);
  if (timer) SetShown(timer->gameObject(), true);
  if (BoostIndicator) SetShown(BoostIndicator->gameObject(), true);
}

void DamageBoostForAd::OnBoostDeactivated(const EventArgs*) {
  if (BoostIndicator) SetShown(BoostIndicator->gameObject(), false);
  if (Bkg) Bkg->sprite = NormalsSprite;
  SetShown(icon.get(), true);
  if (timer) SetShown(timer->gameObject(), false);
}

void DamageBoostForAd::OnRewardLoaded(const EventArgs*) {
  m_isRewardLoaded = true;
}

}  // namespace game
