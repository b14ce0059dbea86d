/*
 * Drives one button through an idle slide cycle and a boosted state. Update asks the controller
 * each frame: a running boost refreshes the time and dial and returns before the cycle's timer is
 * touched, otherwise the timer counts down and flips `hidden`. Sprites and visible parts change in
 * the two boost handlers instead, on the bus events. A click passes through ShowAd to the ad
 * manager, whose outcome returns to OnAdShown, and a watched advert makes the controller start the
 * boost. The cycle and the handlers share `hidden`, `timer` and the button's interactable flag.
 */
#include "game/ui/launch_time_boost_for_ad.h"

#include "engine/engine.h"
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

GameController* LaunchTimeBoostForAd::Controller() {
  if (!m_gameController) m_gameController = GameController::Instance();
  return m_gameController.get();
}

void LaunchTimeBoostForAd::Awake() {
  buttonCanvasGroup = GetComponent<eng::CanvasGroup>();
  button = GetComponent<eng::Button>();
  m_btnLaunchBoost = button;
  EventManager::StartListening(GameEvent::LAUNCH_TIME_BOOST_ACTIVATED,
                               Listener(this, &LaunchTimeBoostForAd::OnLaunchTimeBoostActivated));
  EventManager::StartListening(GameEvent::LAUNCH_TIME_BOOST_DEACTIVATED,
                               Listener(this, &LaunchTimeBoostForAd::OnLaunchTimeBoostDeactivated));
  EventManager::StartListening(GameEvent::REWARDED_VIDEO_LOADED,
                               Listener(this, &LaunchTimeBoostForAd::OnRewardLoaded));
  if (m_btnLaunchBoost) m_btnLaunchBoost->onClick.AddListener([this] { OnClickLaunchTimeBoost(); });
  hidden = false;
  timer = showTime;
  ShowButton();
}

void LaunchTimeBoostForAd::Update() {
  GameController* gc = Controller();
  const bool running = gc && gc->LaunchTimeBoostEnabled();
  // Set before the branch below, so both the idle and the boosted button get their alpha.
  if (buttonCanvasGroup)
    buttonCanvasGroup->alpha = AdBoostDisplay::Alpha(m_isRewardLoaded, running);
  if (running) {
    if (timerText) timerText->text = AdBoostDisplay::TimeText(gc->LaunchTimeBoostTimer);
    if (BoostIndicator)
      BoostIndicator->SetFillAmount(AdBoostDisplay::DialFill(
          gc->LaunchTimeBoostTimer, gc->GetGameSettings().launchTimeBoostMaxTime));
    return;
  }
  timer -= engine().time().deltaTime;
  if (timer > 0.0f) return;
  hidden = !hidden;
  if (button) button->interactable = !hidden;
  // The new phase starts at its full length and the overshoot is dropped: with the default times,
  // a timer that reaches -0.02 at the end of showTime restarts at 20, not 19.98.
  timer = hidden ? hideTime : showTime;
  if (hidden)
    HideButton();
  else
    ShowButton();
}

void LaunchTimeBoostForAd::SlideTo(float x, eng::Ease ease) {
  auto* rect = GetComponent<eng::RectTransform>();
  if (!rect) return;
  auto& tweens = engine().Sys<eng::Tweens>();
  // One slide at a time: a new one takes over from wherever the last one got to.
  tweens.Kill(m_slide);
  m_slide = tweens
                .Float(
                    rect, [rect] { return rect->anchoredPosition.x; },
                    [rect](float v) { rect->anchoredPosition.x = v; }, x, kSlideSeconds)
                .SetEase(ease);
}

void LaunchTimeBoostForAd::ShowButton() {
  SlideTo(kInX, eng::Ease::OutCubic);
}
void LaunchTimeBoostForAd::HideButton() {
  SlideTo(kOutX, eng::Ease::InCubic);
}

void LaunchTimeBoostForAd::OnClickLaunchTimeBoost() {
  ShowAd();
}

void LaunchTimeBoostForAd::ShowAd() {
  GameController* gc = Controller();
  AdManager* ads = AdManager::Instance();
  // Every check comes before the first event, so a refused click leaves the placement and the
  // listeners untouched.
  if (!gc || gc->LaunchTimeBoostEnabled() || !ads || !ads->IsRewardAdsAvailable()) return;
  EventManager::TriggerEvent(GameEvent::LAUNCH_TIME_BOOST_FOR_AD_PRESSED);
  ads->CurrentPlacement = kPlacement;
  EventManager::TriggerEvent(GameEvent::VIDEO_ADS_STARTED, EventArgs{"reward", kPlacement});
  EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_ADS_STARTED, EventArgs{kPlacement});
  // Added before the advert is requested, so an outcome reported during ShowRewardAd itself still
  // arrives.
  ads->OnRewardDisplayedEvent.AddListener(this, &LaunchTimeBoostForAd::OnAdShown);
  ads->ShowRewardAd();
}

void LaunchTimeBoostForAd::OnAdShown(bool shown) {
  // Takes off the one registration ShowAd made. Left in place, it would answer a later outcome on
  // the same event and could start this boost again.
  if (AdManager* ads = AdManager::Instance())
    ads->OnRewardDisplayedEvent.RemoveLastListener(this, &LaunchTimeBoostForAd::OnAdShown);
  m_isRewardLoaded = false;
  if (!shown) {
    EventManager::TriggerEvent(GameEvent::LAUNCH_TIME_BOOST_FOR_AD_FAIL);
    return;
  }
  EventManager::TriggerEvent(GameEvent::LAUNCH_TIME_BOOST_FOR_AD_SUCCESS);
  if (GameController* gc = Controller()) gc->ActivateLaunchTimeBoost();
}

void LaunchTimeBoostForAd::OnLaunchTimeBoostActivated(const EventArgs*) {
  if (Bkg) Bkg->sprite = ActivatedSprite;
  SetShown(icon.get(), false);
  if (timerText) SetShown(timerText->gameObject(), true);
  if (BoostIndicator) SetShown(BoostIndicator->gameObject(), true);
  if (hidden) {
    // Out of view or on its way out: the running boost must show its time.
    if (button) button->interactable = true;
    ShowButton();
  }
  // `timer` is left as it is: the cycle stands still during the boost, and the deactivation
  // handler sets a new value.
  hidden = false;
}

void LaunchTimeBoostForAd::OnLaunchTimeBoostDeactivated(const EventArgs*) {
  if (BoostIndicator) SetShown(BoostIndicator->gameObject(), false);
  if (Bkg) Bkg->sprite = NormalsSprite;
  SetShown(icon.get(), true);
  if (timerText) SetShown(timerText->gameObject(), false);
  // Sets the same state as a flip to hidden in Update, so the cycle resumes with a full hideTime
  // before the button returns.
  hidden = true;
  if (button) button->interactable = false;
  timer = hideTime;
  HideButton();
}

void LaunchTimeBoostForAd::OnRewardLoaded(const EventArgs*) {
  m_isRewardLoaded = true;
}

}  // namespace game
