// LaunchTimeBoostForAd: the heads-up display's button that doubles the launch rate of the pads
// for a rewarded advert, for GameSettings::launchTimeBoostMaxTime seconds.
//
// While no launch boost runs, the button slides in and out of the screen edge on a cycle: in
// (anchored x −250, 0.5 s OutCubic) for `showTime`, out (anchored x 0, 0.5 s InCubic) for
// `hideTime`; every flip makes it interactable exactly when it is in (the first stay in keeps the
// flag the scene gave). The scene anchors the button so that x 0 is out of view. While the boost
// runs the cycle stands still and the button stays in with ActivatedSprite, the time left
// ("MM:SS") and a dial filling from 0 to 1; when the boost ends it slides out at once, not
// interactable, for `hideTime`, and the cycle resumes. A boost that starts while the button is
// out (the advert was watched while it slid away) brings it back in, so the time left is always
// on screen. The alpha is 1 while an advert is loaded or the boost runs, else 0.5.
//
// A click asks for the advert (placement "launch_time_boost") unless the boost runs already or no
// rewarded advert is available. On the outcome the loaded flag is cleared either way (the button
// dims until the next load); not watched — LAUNCH_TIME_BOOST_FOR_AD_FAIL; watched —
// LAUNCH_TIME_BOOST_FOR_AD_SUCCESS, then the boost starts (LAUNCH_TIME_BOOST_ACTIVATED): the
// opposite order to the damage button's.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"
#include "game/core/event_listener.h"

namespace game {

class GameController;

class LaunchTimeBoostForAd : public eng::Component {
 public:
  static constexpr const char* kName = "LaunchTimeBoostForAd";
  static constexpr const char* kPlacement = "launch_time_boost";
  static constexpr float kInX = -250.0f;  // anchored x of the button in view
  static constexpr float kOutX = 0.0f;    // anchored x out of view
  static constexpr float kSlideSeconds = 0.5f;

  // ---- scene-set ----
  eng::Ref<eng::Image> BoostIndicator;
  float showTime = 10.0f;  // seconds in, when idle
  float hideTime = 20.0f;  // seconds out, when idle
  eng::Ref<eng::GameObject> icon;
  eng::Ref<eng::Text> timerText;
  eng::Ref<eng::Image> Bkg;
  std::string NormalsSprite;
  std::string ActivatedSprite;

  // ---- found on the own object at creation ----
  eng::Ref<eng::CanvasGroup> buttonCanvasGroup;
  eng::Ref<eng::Button> button;

  // ---- state ----
  bool hidden = false;  // slid out
  float timer = 0.0f;   // seconds left in the current slide phase

  eng::Ref<eng::Button> m_btnLaunchBoost;

  bool IsRewardLoaded() const { return m_isRewardLoaded; }

  void OnClickLaunchTimeBoost();
  void ShowAd();
  void OnAdShown(bool shown);
  // Slides in / out over 0.5 s.
  void ShowButton();
  void HideButton();

  // ---- bus handlers (parameters ignored) ----
  void OnLaunchTimeBoostActivated(const EventArgs* parameters = nullptr);
  void OnLaunchTimeBoostDeactivated(const EventArgs* parameters = nullptr);
  void OnRewardLoaded(const EventArgs* parameters = nullptr);

  void Awake() override;
  void Update() override;

 private:
  GameController* Controller();
  void SlideTo(float x, eng::Ease ease);

  bool m_isRewardLoaded = false;
  eng::Ref<GameController> m_gameController;
  eng::TweenHandle m_slide;
};

}  // namespace game
