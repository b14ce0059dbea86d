// Reward windows: announce crystals just received and fly them, one by one, from the window into
// the crystal counter of the heads-up display.
//
// RewardWindow holds the mechanism both windows share; LevelCompleteWindow (a castle fell: pays
// 5 crystals itself and, when it closes, moves the game on to the next castle) and
// InAppPurchaseResultWindow (a crystal pack was bought: the shop has already credited it) differ
// only in their reward, title and closing.
//
// Promises:
//  - Show empties `flyParent`, sets the animator's "open" to true, sets the reward and texts and
//    arms the animation; the next frame starts 20 flights (crystal i shown 1.0 + 0.1 × i s later,
//    arriving 1.25 s after that), or, when `amount` is below 1, a 3 s wait that turns "open" off.
//  - `m_animCount` is 20 once the flights start; "open" turns false when it drops to exactly 5.
//  - Each arrival adds amount ÷ 20 to the counter's shown value (addValueView); closing stops
//    every flight, empties `flyParent` and snaps the counter to the true total.
//  - The closing animation is `closeAnimationSeconds` long: that long after "open" turns false,
//    a shown window calls OnCloseEvent itself. Closing by any way cancels that pending end, so one
//    window run ends once (the level-complete window asks for the next castle once).
//  - A missing animator, counter or template only skips what needs it; nothing is logged.
#pragma once

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui_widgets.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_base_window.h"

namespace game {

class UIBarAnim;

class RewardWindow : public UIBaseWindow {
 public:
  static constexpr int kFlights = 20;
  static constexpr int kOpenUntil = 5;  // "open" turns false when this many are still flying
  static constexpr float kFirstWait = 1.0f;
  static constexpr float kWaitStep = 0.1f;
  static constexpr float kSpeed = 0.8f;
  static constexpr float kNoCrystalsWait = 3.0f;
  static constexpr float kSpread = 0.8f;

  // ---- scene-set ----
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Image> rewardIcon;
  eng::Ref<eng::GameObject> target;    // where the crystals fly to
  eng::Ref<eng::GameObject> startPos;  // where they start
  eng::Ref<eng::GameObject> flyParent;
  std::vector<std::string> crystalFly;  // sprite names; a flight takes one of the first three
  eng::Ref<eng::GameObject> pref;       // the flying crystal, with an Image
  eng::Ref<eng::Text> crystalsLabel;
  std::string defaultIcon;
  float closeAnimationSeconds = 0.6f;

  // ---- state ----
  eng::Ref<UIBarAnim> m_crystalBar;
  bool needAnim = false;
  int m_animCount = 0;
  int amount = 0;

  void Show() override;
  // Called by the end of the closing animation.
  void OnCloseEvent() { OnClickClose(); }
  void OnClickClose() override = 0;
  void Close() override;

  static float timeModifierFunc(float t);
  // Two-key curve with flat tangents from (t0, v0) to (t1, v1), holding its end values outside.
  static float FlatCurve(float t0, float v0, float t1, float v1, float t);

  // The animator's "open", false when there is no animator.
  bool IsOpen() const;

 protected:
  void Start() override;
  void Update() override;

  // Sets `amount`, the picture and, for the level-complete window, pays the reward.
  virtual void SetReward() = 0;
  virtual std::string TitleText() const = 0;

  eng::Routine WaitAndDo(float time, std::function<void()> action);
  eng::Routine animateUIObject(float startAlpha, float endAlpha, float wait, float speed, int a);
  void SetOpen(bool open);
  void ClearFlyParent();
  void UpdateCounter();
  eng::Animator* animator() const;

 private:
  bool m_closing = false;
  double m_closeAt = 0.0;
};

class LevelCompleteWindow : public RewardWindow {
 public:
  static constexpr const char* kName = "LevelCompleteWindow";
  static constexpr int kReward = GameController::kLevelRewardCrystals;
  void OnClickClose() override;

 protected:
  void SetReward() override;
  std::string TitleText() const override { return "Level complete !"; }
};

class InAppPurchaseResultWindow : public RewardWindow {
 public:
  static constexpr const char* kName = "InAppPurchaseResultWindow";
  void OnClickClose() override;
  void Close() override;

 protected:
  void SetReward() override;
  std::string TitleText() const override { return "CONGRATULATIONS!"; }
};

}  // namespace game
