// The two reward windows: a title, the reward picture, the "You got N crystals!" line and a
// close button; a start point inside the panel, a layer the flying crystals live in, and the
// crystal counter of the heads-up display as their target. Their animator holds "open"; the
// closing animation lasts RewardWindow::closeAnimationSeconds.
#include <string>

#include "engine/animator.h"
#include "game/scene/icon_names.h"
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/services/reward_window.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/ui_bar_anim.h"
#include "game/ui/window_transition.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

template <class W>
W* BuildRewardWindow(eng::Engine& engine, Transform* uiRoot, const char* name,
                     const std::string& heading) {
  // The panel holds the picture and the line under it, and no empty room below them: the close
  // button is the way on.
  constexpr float kIcon = 300.0f, kIconTop = 40.0f, kLabelGap = 30.0f, kLabelHeight = 160.0f;
  ui::WindowStyle style;
  style.panelSize = {900, style.titleBand + 20 + kIconTop + kIcon + kLabelGap + kLabelHeight + 50};
  ui::WindowParts w = ui::MakeWindowSkeleton(engine, uiRoot, name, heading, style);
  Transform* body = &w.body->gameObject()->transform();

  eng::Image* icon = ui::Icon(engine, body, "rewardIcon", palette::kTextLight, icons::kCrystal,
                              {kIcon, kIcon}, {0.5f, 1}, {0, -kIconTop});
  eng::Text* label = ui::Label(engine, body, "crystalsLabel", "", font::kLarge, palette::kText);
  ui::Place(RectOf(label->gameObject()), {0.5f, 1}, {0.5f, 1}, {820, kLabelHeight},
            {0, -(kIconTop + kIcon + kLabelGap)});
  label->bold = true;
  ui::FitBlock(label);
  // The crystals fly out of the picture's centre.
  GameObject* start = ui::Group(engine, body, "startPos", {10, 10});
  ui::Place(RectOf(start), {0.5f, 1}, {0.5f, 0.5f}, {10, 10}, {0, -(kIconTop + kIcon / 2)});

  // Above every window, so the crystals are seen crossing into the counter.
  GameObject* fly = eng::CreateUiObject(engine, std::string(name) + "Fly", uiRoot);
  ui::Stretch(RectOf(fly));
  GameObject* crystal =
      ui::Panel(engine, &fly->transform(), "crystalFly", palette::kCrystal, "crystal", {90, 90});
  crystal->GetComponent<eng::Image>()->raycastTarget = false;
  crystal->SetActive(false);
  crystal->transform().SetParent(uiRoot, false);  // the template is not one of the flyers

  GameObject* target = nullptr;
  if (InGameUI* hud = uiRoot->gameObject()->GetComponentInChildren<InGameUI>(true))
    if (UIBarAnim* bar = hud->CrystalBar()) target = bar->gameObject();
  if (!target) {
    target = ui::Group(engine, uiRoot, "crystalTarget", {10, 10});
    ui::Place(RectOf(target), {1, 1}, {10, 10}, {-150, -80});
  }

  auto* animator = w.root->AddComponent<eng::Animator>();
  auto* window = ui::AddWindow<W>(w);
  // Its closing animation, drawn: the window fades out while the last crystals fly.
  w.transition->animator = animator;
  w.transition->closingAnimationSeconds = window->closeAnimationSeconds;
  window->title = w.title;
  window->rewardIcon = icon;
  window->target = target;
  window->startPos = start;
  window->flyParent = fly;
  window->crystalFly = {"crystal", "crystal", "crystal"};
  window->pref = crystal;
  window->crystalsLabel = label;
  window->defaultIcon = icons::kCrystal;
  return window;
}

}  // namespace

void BuildLevelCompleteWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  LevelCompleteWindow* window = BuildRewardWindow<LevelCompleteWindow>(
      engine, uiRoot, LevelCompleteWindow::kName, "Level complete !");
  // The window opens when the castle falls, but the player first sees it fall: nothing of the
  // window is drawn while the castle sinks, and it is whole before the first crystal flies.
  if (WindowTransition* transition = window->GetComponent<WindowTransition>()) {
    transition->holdSeconds = kLevelCompleteHoldSeconds;
    transition->openSeconds = kLevelCompleteOpenSeconds;
  }
}

void BuildInAppPurchaseResultWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  BuildRewardWindow<InAppPurchaseResultWindow>(engine, uiRoot, InAppPurchaseResultWindow::kName,
                                               "CONGRATULATIONS!");
}

}  // namespace game::scene
