/*
 * Wires the display's buttons to controller actions and redraws its counters from bus events.
 * Awake does all the registration; after that the Update handlers fetch the controller through
 * gc(), read the current figure and write it to a bar or label, ignoring the event's arguments,
 * which is why UpdateAll can call them directly once data is loaded. Update polls what the events
 * leave over: the crystal counter's catch-up and the free-rocket badge. The reward flag and the
 * blocker are switched by events alone, apart from Start, which lowers the blocker.
 */
#include "game/ui/in_game_ui.h"

#include <string>

#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/double_extension.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/window_states.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_bar_anim.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

// One button action: the controller is looked up at click time, since buttons are wired before
// the controller is guaranteed to exist.
template <class Fn>
void Wire(const eng::Ref<eng::Button>& button, Fn action) {
  // The action is captured by value because the listener outlives this call. A click while there
  // is no controller does nothing.
  if (!button) return;
  button->onClick.AddListener([action] {
    if (GameController* gc = GameController::Instance()) action(*gc);
  });
}

}  // namespace

GameController* InGameUI::gc() {
  // An empty cache is looked up again on the next call, so asking too early does not fix the
  // answer at null.
  if (!m_gc) m_gc = GameController::Instance();
  return m_gc.get();
}

// For a plain UIBar this gives null, which turns off the catch-up in Update, while
// UpdateCrystalsBar still sets the value.
UIBarAnim* InGameUI::CrystalBar() const {
  return dynamic_cast<UIBarAnim*>(crystalBar.get());
}

void InGameUI::SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void InGameUI::ShowHeader() {
  SetShown(HeaderPanel, true);
}
void InGameUI::HideHeader() {
  SetShown(HeaderPanel, false);
}

void InGameUI::ShowFooter() {
  SetShown(FooterPanel, true);
  SetShown(RightPanel, true);
}

void InGameUI::HideFooter() {
  SetShown(FooterPanel, false);
  SetShown(RightPanel, false);
}

void InGameUI::ShowBuildingHP() {
  SetShown(buildingHP, true);
}
void InGameUI::HideBuildingHP() {
  SetShown(buildingHP, false);
}

void InGameUI::Awake() {
  Wire(btnSettings, [](GameController& gc) { gc.GoToSettings(); });
  Wire(btnBuyRocket, [](GameController& gc) {
    if (RocketManager* rm = gc.GetRocketManager()) rm->NewDefaultRocket();
  });
  Wire(btnShop, [](GameController& gc) { gc.GoToShop(); });
  Wire(btnUpgrade, [](GameController& gc) { gc.GoToBoostersShop(); });
  Wire(btnCrystalsShop, [](GameController& gc) { gc.GoToCrystalsShop(); });
  Wire(btnBoosterPanel, [](GameController& gc) { gc.GoToBoostersShop(); });

  using E = GameEvent;
  EventManager::StartListening(E::CASTLE_IMPACT, Listener(this, &InGameUI::UpdateHpBar));
  EventManager::StartListening(E::CASTLE_MANAGER_INIT, Listener(this, &InGameUI::UpdateHpBar));
  EventManager::StartListening(E::BUY_ROCKET, Listener(this, &InGameUI::UpdateRocketPrice));
  EventManager::StartListening(E::ROCKET_IMPACT, Listener(this, &InGameUI::UpdateRocketPrice));
  EventManager::StartListening(E::DATA_LOADED, Listener(this, &InGameUI::OnDataLoaded));
  EventManager::StartListening(E::COINS_CHANGED, Listener(this, &InGameUI::UpdateCoinsBar));
  EventManager::StartListening(E::NEW_CASTLE, Listener(this, &InGameUI::OnCastleSwitch));
  EventManager::StartListening(E::NOT_ENOUGH_MONEY, Listener(this, &InGameUI::OnNotEnoughMoney));
  // These seven events share one handler, which reads the total afresh instead of applying a
  // difference, so their order and repeats do not matter.
  for (E e : {E::ROCKET_PLACED_TO_LAUNCHER, E::ROCKET_RETURNED_FROM_LAUNCHER,
              E::DPS_BOOST_ACTIVATED, E::DPS_BOOST_DEACTIVATED, E::ROCKET_DAMAGE_BOOST_INCREASE,
              E::LAUNCH_TIME_BOOST_ACTIVATED, E::LAUNCH_TIME_BOOST_DEACTIVATED}) {
    EventManager::StartListening(e, Listener(this, &InGameUI::UpdateDPS));
  }
  EventManager::StartListening(E::NEW_ROCKET_LEVEL, Listener(this, &InGameUI::UpdateLevel));
  EventManager::StartListening(E::CRYSTALS_CHANGED, Listener(this, &InGameUI::UpdateCrystalsBar));
  EventManager::StartListening(E::REWARDED_VIDEO_LOADED, Listener(this, &InGameUI::OnRewardLoaded));
  EventManager::StartListening(E::REWARDED_VIDEO_SUCCESS,
                               Listener(this, &InGameUI::OnRewardSuccess));
  EventManager::StartListening(E::CASTLE_DESTROYED, Listener(this, &InGameUI::OnCastleDestroyed));

  // Debug readouts never reach players, in any build.
  for (const eng::Ref<eng::GameObject>& o : hideInRelease) SetShown(o, false);
}

void InGameUI::Start() {
  SetShown(blocker, false);
}

// The casts to eng::State let two unrelated state types share one loop; a state the controller
// does not have is skipped.
bool InGameUI::RewardWindowFliesCrystals(GameController& c) const {
  for (const eng::State* s :
       {static_cast<const eng::State*>(c.GetState<LevelCompleteState>()),
        static_cast<const eng::State*>(c.GetState<InAppPurchaseResultState>())})
    if (s && c.Flow().IsShownOrComing(*s)) return true;
  return false;
}

void InGameUI::Update() {
  GameController* c = gc();
  // Crystals credited outside a reward window (a purchase delivered from outside, a shop callback
  // off its screen) show at once; a reward window up or on its way flies them in itself.
  if (UIBarAnim* bar = CrystalBar();
      bar && c && bar->oldValue < bar->value && !RewardWindowFliesCrystals(*c))
    bar->updateView();
  // A missing badge ends the frame here, so the crystal catch-up has to come before this test.
  if (!rocketForAdAvailableBadge) return;
  // The level is the stored one, counted from 0: the badge needs at least 6, which the level label
  // shows as 7.
  const bool on = c && c->CanGetRocketForAd() && c->Level() > 5 && m_isRewardLoaded;
  // Switched only on a change, so SetActive is not called every frame.
  if (rocketForAdAvailableBadge->activeSelf() != on) rocketForAdAvailableBadge->SetActive(on);
}

void InGameUI::UpdateHpBar(const EventArgs*) {
  GameController* c = gc();
  if (!c || !hpBar) return;
  CastleManager* cm = c->GetCastleManager();
  Castle* castle = cm ? cm->GetCastle() : nullptr;
  // Without a castle the bar keeps its last figures instead of dropping to zero.
  if (!castle) return;
  hpBar->value = castle->GetHP();
  hpBar->maxValue = castle->GetMaxHP();
}

void InGameUI::UpdateCoinsBar(const EventArgs*) {
  GameController* c = gc();
  if (c && coinsBar) coinsBar->value = c->Coins();
}

void InGameUI::UpdateCrystalsBar(const EventArgs*) {
  GameController* c = gc();
  // Sets only the target; the catch-up in Update compares it with the bar's oldValue to notice a
  // rise. A float holds whole numbers exactly up to 16,777,216, so larger counts may be rounded.
  if (c && crystalBar) crystalBar->value = static_cast<float>(c->Crystals());
}

void InGameUI::UpdateDPS(const EventArgs*) {
  GameController* c = gc();
  if (c && dpsBar) dpsBar->value = c->DPS();
}

void InGameUI::UpdateLevel(const EventArgs*) {
  GameController* c = gc();
  // The stored level counts from 0; players count from 1.
  if (c && levelBar) levelBar->text = std::to_string(c->Level() + 1);
}

void InGameUI::UpdateRocketPrice(const EventArgs*) {
  GameController* c = gc();
  if (!c || !rocketPriceLabel) return;
  RocketManager* rm = c->GetRocketManager();
  if (!rm) return;
  const float price = rm->GetRocketPrice(c->GetDefaultRocketIndex());
  rocketPriceLabel->text = DoubleExtension::ToShortenedString(price);
  UIController* uic = UIController::Instance();
  // Opaque red stands in while there is no UIController to give the alert colour.
  const glm::vec4 alert = uic ? uic->AlertColor() : glm::vec4(1, 0, 0, 1);
  // Compared with the coins held at this call. A price equal to the balance counts as affordable:
  // 100 against 100 stays white, 101 turns to the alert colour.
  rocketPriceLabel->color = price > c->Coins() ? alert : glm::vec4(1.0f);
}

// The order is free, since each call reads the controller for itself and skips a part that is
// absent.
void InGameUI::UpdateAll() {
  UpdateHpBar();
  UpdateCoinsBar();
  UpdateRocketPrice();
  UpdateDPS();
  UpdateLevel();
  UpdateCrystalsBar();
}

void InGameUI::OnDataLoaded(const EventArgs*) {
  UpdateAll();
  SetShown(blocker, false);
}

void InGameUI::OnCastleSwitch(const EventArgs*) {
  SetShown(blocker, false);
}

void InGameUI::OnNotEnoughMoney(const EventArgs*) {
  if (coinsBarAnimator) coinsBarAnimator->SetTrigger(kNotEnoughMoneyTrigger);
}

void InGameUI::OnRewardLoaded(const EventArgs*) {
  m_isRewardLoaded = true;
}
void InGameUI::OnRewardSuccess(const EventArgs*) {
  m_isRewardLoaded = false;
}
void InGameUI::OnCastleDestroyed(const EventArgs*) {
  SetShown(blocker, true);
}

}  // namespace game
