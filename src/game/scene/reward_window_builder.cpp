// The two reward windows: a title, the reward picture, the "You got N crystals!" line and a
// close button; a start point inside the panel, a layer the flying crystals live in, and the
// crystal counter of the heads-up display as their target. Their animator holds "open"; the
// closing animation lasts RewardWindow::closeAnimationSeconds.
#include <string>

#include "engine/animator.h"
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/services/reward_window.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/ui_bar_anim.h"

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
  ui::WindowStyle style;
  style.panelSize = {900, 1000};
  ui::WindowParts w = ui::MakeWindowSkeleton(engine, uiRoot, name, heading, style);
  Transform* body = &w.body->gameObject()->transform();

  GameObject* icon =
      ui::Panel(engine, body, "rewardIcon", palette::kCrystal, "crystal", {300, 300});
  ui::Place(RectOf(icon), {0.5f, 1}, {0.5f, 1}, {300, 300}, {0, -40});
  icon->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* label = ui::Label(engine, body, "crystalsLabel", "", font::kLarge, palette::kText);
  ui::Place(RectOf(label->gameObject()), {0.5f, 1}, {0.5f, 1}, {820, 160}, {0, -380});
  label->bold = true;
  GameObject* start = ui::Group(engine, body, "startPos", {10, 10});
  ui::Place(RectOf(start), {0.5f, 1}, {0.5f, 1}, {10, 10}, {0, -190});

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

  w.root->AddComponent<eng::Animator>();
  auto* window = w.root->AddComponent<W>();
  window->container = w.container;
  window->btnClose = w.btnClose;
  window->title = w.title;
  window->rewardIcon = icon->GetComponent<eng::Image>();
  window->target = target;
  window->startPos = start;
  window->flyParent = fly;
  window->crystalFly = {"crystal", "crystal", "crystal"};
  window->pref = crystal;
  window->crystalsLabel = label;
  window->defaultIcon = "crystal";
  return window;
}

}  // namespace

void BuildLevelCompleteWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  BuildRewardWindow<LevelCompleteWindow>(engine, uiRoot, LevelCompleteWindow::kName,
                                         "Level complete !");
}

void BuildInAppPurchaseResultWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  BuildRewardWindow<InAppPurchaseResultWindow>(engine, uiRoot, InAppPurchaseResultWindow::kName,
                                               "CONGRATULATIONS!");
}

}  // namespace game::scene
