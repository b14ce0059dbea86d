/*
 * Runs the reward windows: Show clears leftovers, sets the reward and raises a flag, which the
 * next Update turns into a batch of flight coroutines or one plain wait. Each flight moves a
 * crystal along an eased curve, adds its share to the counter view and lowers a shared count. When
 * that count reaches its threshold, or the wait ends, SetOpen(false) schedules a close, and Update
 * finishes it through the same OnClickClose that a click uses. Subclasses supply the reward and
 * the closing steps.
 */
#include "game/services/reward_window.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/engine.h"
#include "engine/transform.h"
#include "game/battlefield/castle_manager.h"
#include "game/core/game_controller.h"
#include "game/services/in_app_manager.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/ui_bar_anim.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {
constexpr const char* kOpen = "open";
}  // namespace

// Quarter-cosine ease-in, reaching 1 at t = 1. With kSpeed 0.8 that takes 1.25 s; halfway, at
// 0.625 s, the result is only about 0.29.
float RewardWindow::timeModifierFunc(float t) {
  return 1.0f - std::cos(t * std::numbers::pi_v<float> * 0.5f);
}

float RewardWindow::FlatCurve(float t0, float v0, float t1, float v1, float t) {
  if (t <= t0) return v0;
  if (t >= t1) return v1;
  const float u = (t - t0) / (t1 - t0);
  return v0 + (v1 - v0) * (3.0f * u * u - 2.0f * u * u * u);
}

eng::Animator* RewardWindow::animator() const {
  return gameObject()->GetComponent<eng::Animator>();
}

bool RewardWindow::IsOpen() const {
  eng::Animator* a = animator();
  return a && a->GetBool(kOpen);
}

void RewardWindow::SetOpen(bool open) {
  eng::Animator* a = animator();
  if (!a) return;
  a->SetBool(kOpen, open);
  // Opening also cancels a close still pending from the previous run. Without an animator no timed
  // close is scheduled.
  m_closing = !open;
  m_closeAt = engine().time().time + closeAnimationSeconds;
}

void RewardWindow::Close() {
  m_closing = false;
  UIBaseWindow::Close();
}

void RewardWindow::ClearFlyParent() {
  if (!flyParent) return;
  // Copy first: destroying detaches children from the list being walked.
  std::vector<eng::Transform*> children = flyParent->transform().children();
  for (eng::Transform* child : children) engine().Destroy(child->gameObject());
}

void RewardWindow::UpdateCounter() {
  if (m_crystalBar) m_crystalBar->updateView();
}

void RewardWindow::Start() {
  UIController* ui = UIController::Instance();
  InGameUI* hud = ui ? ui->GameUI() : nullptr;
  if (hud) m_crystalBar = hud->CrystalBar();
}

void RewardWindow::Show() {
  UIBaseWindow::Show();
  ClearFlyParent();
  SetOpen(true);
  SetReward();
  if (title) title->text = TitleText();
  if (crystalsLabel) {
    crystalsLabel->gameObject()->SetActive(amount != 0);
    if (amount != 0) crystalsLabel->text = "You got " + std::to_string(amount) + " crystals!";
  }
  needAnim = true;
  // Flights stopped by closing never reach their decrement, so the count must restart at 0 or the
  // next run would miss kOpenUntil.
  m_animCount = 0;
}

void RewardWindow::Update() {
  if (m_closing && engine().time().time >= m_closeAt) {
    m_closing = false;
    if (IsShown()) OnCloseEvent();
  }
  if (!needAnim) return;
  needAnim = false;
  if (amount < 1) {
    StartCoroutine(WaitAndDo(kNoCrystalsWait, [this] { SetOpen(false); }));
    return;
  }
  // Integer division: 150 crystals give 7 a flight, 140 in all, and a reward of 5 gives 0.
  // UpdateCounter shows the rest on closing.
  const int a = amount / kFlights;
  for (int i = 0; i < kFlights; ++i)
    StartCoroutine(animateUIObject(0.0f, 1.0f, kFirstWait + kWaitStep * i, kSpeed, a));
}

eng::Routine RewardWindow::WaitAndDo(float time, std::function<void()> action) {
  co_await eng::WaitForSeconds{time};
  action();
}

eng::Routine RewardWindow::animateUIObject(float startAlpha, float endAlpha, float wait,
                                           float speed, int a) {
  // Counted before the first wait, so all the flights are included before one lands.
  ++m_animCount;
  co_await eng::WaitForSeconds{wait};

  const glm::vec3 e = target ? target->transform().position() : glm::vec3(0.0f);
  const glm::vec3 s = startPos ? startPos->transform().position() : glm::vec3(0.0f);
  eng::Ref<eng::GameObject> crystal;
  eng::Ref<eng::Image> sprite;
  if (pref) {
    eng::GameObject* copy =
        engine().Instantiate(pref.get(), flyParent ? &flyParent->transform() : nullptr, false);
    copy->SetActive(true);
    crystal = copy;
    sprite = copy->GetComponent<eng::Image>();
    const int r = engine().random().Range(0, 3);
    if (sprite && r < static_cast<int>(crystalFly.size())) sprite->sprite = crystalFly[r];
    copy->transform().SetLocalScale({0.5f, 0.5f, 0.0f});
  }
  const float d = engine().random().Range(-kSpread, kSpread);

  const double startTime = engine().time().time;
  float p = 0.0f;
  while (p < 1.0f) {
    const float elapsed = static_cast<float>(engine().time().time - startTime);
    p = timeModifierFunc(elapsed * speed);
    // With no template, or once the crystal is destroyed, the flight ends early but still adds its
    // share and lowers the count, so the window can close.
    if (!crystal) break;
    crystal->transform().SetPosition({FlatCurve(0, s.x + d, 1, e.x, p),
                                      FlatCurve(0, s.y, 1, e.y, p), FlatCurve(0, s.z, 1, e.z, p)});
    if (sprite) sprite->color.a = FlatCurve(0, startAlpha, 0.3f, endAlpha, p);
    co_await eng::NextFrame{};
  }

  if (crystal) engine().Destroy(crystal.get());
  if (m_crystalBar) m_crystalBar->addValueView(a);
  // Equality makes this fire once a run: flight i = 14 lands at about 1.0 + 1.4 + 1.25 = 3.65 s,
  // and the last at 4.15 s, within the default 0.6 s closing time.
  if (--m_animCount == kOpenUntil) SetOpen(false);
}

// ---- LevelCompleteWindow ----

void LevelCompleteWindow::SetReward() {
  if (rewardIcon) rewardIcon->sprite = defaultIcon;
  amount = kReward;
  if (GameController* gc = GameController::Instance()) gc->PayLevelReward();
}

void LevelCompleteWindow::OnClickClose() {
  // Stopped first, so no flight resumes after its crystal is gone and adds to a counter already
  // set to the true total.
  StopAllCoroutines();
  ClearFlyParent();
  UpdateCounter();
  UIController* ui = UIController::Instance();
  if (InGameUI* hud = ui ? ui->GameUI() : nullptr) hud->ShowFooter();
  GameController* gc = GameController::Instance();
  if (gc) {
    if (CastleManager* cm = gc->GetCastleManager()) cm->NextCastle();
    gc->GoToGame();
  }
  Close();
}

// ---- InAppPurchaseResultWindow ----

void InAppPurchaseResultWindow::SetReward() {
  // Reset first, or an unknown product would announce the previous purchase's amount; 0 hides the
  // label and takes the plain wait.
  amount = 0;
  GameController* gc = GameController::Instance();
  InAppManager* store = gc ? gc->GetInAppManager() : nullptr;
  const InAppData* product = store ? store->getInAppData(gc->InAppPurchasedId) : nullptr;
  if (!product) return;
  amount = product->amount;
  if (rewardIcon) rewardIcon->sprite = product->icon;
}

void InAppPurchaseResultWindow::OnClickClose() {
  StopAllCoroutines();
  if (GameController* gc = GameController::Instance()) gc->GoToGame();
  Close();
}

void InAppPurchaseResultWindow::Close() {
  ClearFlyParent();
  UpdateCounter();
  RewardWindow::Close();
}

}  // namespace game
