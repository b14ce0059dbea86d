#include "game/scene/ui_builder.h"

#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "game/scene/hud_builder.h"
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/no_more_rocket_slots_warning.h"
#include "game/ui/timer_hider.h"
#include "game/ui/ui_controller.h"

namespace game::scene {

namespace {

using eng::GameObject;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

GameObject* BuildDamagePopUps(eng::Engine& engine, eng::Transform* root) {
  GameObject* layer = eng::CreateUiObject(engine, "DamagePopUps", root);
  ui::Stretch(RectOf(layer));
  // Its own canvas, so hiding the pop-ups is one switch and they keep their state meanwhile.
  layer->AddComponent<eng::Canvas>();
  return layer;
}

NoMoreRocketSlotsWarning* BuildNoMoreSlotsWarning(eng::Engine& engine, eng::Transform* root) {
  GameObject* warning = eng::CreateUiObject(engine, "NoMoreRocketSlotsWarning", root);
  ui::Stretch(RectOf(warning));
  GameObject* container = ui::Panel(engine, &warning->transform(), "container", palette::kStrip,
                                    "rounded:40", {880, 190});
  ui::Place(RectOf(container), {0.5f, 0.5f}, {880, 190}, {0, -260});
  // A notice, not a dialog: presses go through to the board.
  container->GetComponent<eng::Image>()->raycastTarget = false;
  auto* group = container->AddComponent<eng::CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;
  eng::Text* text = ui::Label(engine, &container->transform(), "label",
                              "No free cells!\nMerge rockets or put them on launch pads.",
                              font::kBody, palette::kTextLight);
  text->bold = true;
  ui::Stretch(RectOf(text->gameObject()), 20.0f);
  auto* hider = container->AddComponent<TimerHider>();
  hider->time = kNoMoreSlotsWarningSeconds;
  container->SetActive(false);

  auto* component = warning->AddComponent<NoMoreRocketSlotsWarning>();
  component->container = container;
  return component;
}

}  // namespace

eng::GameObject* BuildUiRoot(eng::Engine& engine) {
  engine.BeginBatch();
  GameObject* root = eng::CreateUiObject(engine, "UI");
  root->AddComponent<eng::Canvas>();
  auto* uic = root->AddComponent<UIController>();
  uic->alertColor = palette::kAlert;
  uic->buyButtonColor = palette::kBuy;

  eng::Transform* t = &root->transform();
  uic->damagePopUps = BuildDamagePopUps(engine, t);
  BuildHud(engine, t);
  uic->noMoreRocketSlotsWarning = BuildNoMoreSlotsWarning(engine, t);

  BuildShopWindow(engine, t);
  BuildUpgradeRocketWindow(engine, t);
  BuildNewRocketUnlockedWindow(engine, t);
  BuildOfflineEarningsWindow(engine, t);
  BuildBoostersShopWindow(engine, t);
  BuildCrystalsShopWindow(engine, t);
  BuildLevelCompleteWindow(engine, t);
  BuildInAppPurchaseResultWindow(engine, t);
  BuildSettingsWindow(engine, t);
  BuildRateMeWindow(engine, t);
  BuildDebugCheats(engine, t);

  engine.EndBatch();
  return root;
}

}  // namespace game::scene
