#include "game/scene/ui_builder.h"

#include <string>

#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "game/battlefield/damage_pop_up.h"
#include "game/battlefield/damage_pop_ups_controller.h"
#include "game/battlefield/disabler.h"
#include "game/scene/hud_builder.h"
#include "game/scene/tutorial_builder.h"
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/header_band_cover.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/laser_cooldown_dial.h"
#include "game/ui/no_more_rocket_slots_warning.h"
#include "game/ui/timer_hider.h"
#include "game/ui/ui_canvas_safe_area.h"
#include "game/ui/ui_controller.h"

namespace game::scene {

namespace {

using eng::GameObject;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

// Damage numbers: big, bold and warm red, which reads over the sky and the castles alike; each
// rises from its hit for a second, fades over its second half and switches itself off. The
// numbers of the pool rise at fanned-out slants, so a volley of hits on one spot spreads out
// instead of piling up into one clump.
constexpr int kDamagePopUpCount = 8;
constexpr float kDamagePopUpSeconds = 1.0f;
constexpr float kDamagePopUpFontSize = 76.0f;
constexpr glm::vec4 kDamagePopUpColor{0.93f, 0.20f, 0.16f, 1.0f};
constexpr glm::vec3 kDamagePopUpVelocity{0.0f, 12.0f, 0.0f};  // world units per second
constexpr float kDamagePopUpDrift = 24.0f;  // world units per second sideways, at the fan's edges

// The laser's cooldown on the castle: a dark ring over the last hit that a warm ring fills,
// clockwise from the top, as the laser recharges; under the damage numbers, which rise from it.
constexpr float kCooldownDialSize = 150.0f;
constexpr glm::vec4 kCooldownBack{0.10f, 0.06f, 0.05f, 0.45f};
constexpr glm::vec4 kCooldownFill{1.00f, 0.62f, 0.30f, 0.95f};

void BuildLaserCooldownDial(eng::Engine& engine, eng::Transform* layer) {
  GameObject* holder = ui::Group(engine, layer, LaserCooldownDial::kName);
  ui::Stretch(RectOf(holder));
  const glm::vec2 size{kCooldownDialSize, kCooldownDialSize};
  GameObject* dial = ui::Group(engine, &holder->transform(), "dial", size);
  ui::Place(RectOf(dial), {0, 0}, {0.5f, 0.5f}, size, {0, 0});
  GameObject* back = ui::Panel(engine, &dial->transform(), "back", kCooldownBack, "ring", size);
  back->GetComponent<eng::Image>()->raycastTarget = false;
  GameObject* fillObject =
      ui::Panel(engine, &dial->transform(), "fill", kCooldownFill, "ring", size);
  auto* fill = fillObject->GetComponent<eng::Image>();
  fill->raycastTarget = false;
  fill->type = eng::Image::Type::Filled;
  fill->fillMethod = eng::Image::FillMethod::Radial360;
  fill->fillOrigin = 2;  // from the top
  fill->fillClockwise = true;
  dial->SetActive(false);
  auto* component = holder->AddComponent<LaserCooldownDial>();
  component->dial = dial;
  component->fill = fill;
}

GameObject* BuildDamagePopUps(eng::Engine& engine, eng::Transform* root) {
  GameObject* layer = eng::CreateUiObject(engine, "DamagePopUps", root);
  ui::Stretch(RectOf(layer));
  // Its own canvas, so hiding the pop-ups is one switch and they keep their state meanwhile.
  layer->AddComponent<eng::Canvas>();
  BuildLaserCooldownDial(engine, &layer->transform());
  auto* controller = layer->AddComponent<DamagePopUpsController>();
  // Enough for every open pad and the laser at once; the controller copies more if a burst needs.
  for (int i = 0; i < kDamagePopUpCount; ++i) {
    eng::Text* label = ui::Label(engine, &layer->transform(), "DamagePopUp" + std::to_string(i), "",
                                 kDamagePopUpFontSize, kDamagePopUpColor);
    label->bold = true;
    label->wrap = false;
    GameObject* popUpObject = label->gameObject();
    ui::Place(RectOf(popUpObject), {0.5f, 0.5f}, {520.0f, 120.0f});
    auto* popUp = popUpObject->AddComponent<DamagePopUp>();
    // Alternating sides, widening: 0, +1, -1, +2, -2, ... steps of the fan.
    const int step = (i + 1) / 2 * (i % 2 ? 1 : -1);
    popUp->velocity =
        kDamagePopUpVelocity + glm::vec3(kDamagePopUpDrift * static_cast<float>(step) /
                                             static_cast<float>(kDamagePopUpCount / 2),
                                         0.0f, 0.0f);
    popUp->fadeTime = 0.5f * kDamagePopUpSeconds;
    popUpObject->AddComponent<Disabler>()->time = kDamagePopUpSeconds;
    popUpObject->SetActive(false);
    controller->popUpPool.emplace_back(popUp);
  }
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
  // Serves the safe-area panels below; the S key emulates phone layouts in development mode.
  root->AddComponent<UICanvasSafeArea>()->EmulateArea = true;
  auto* uic = root->AddComponent<UIController>();
  uic->alertColor = palette::kPriceAlert;
  uic->buyButtonColor = palette::kPriceOk;

  eng::Transform* t = &root->transform();
  uic->damagePopUps = BuildDamagePopUps(engine, t);
  InGameUI* hud = BuildHud(engine, t);
  uic->noMoreRocketSlotsWarning = BuildNoMoreSlotsWarning(engine, t);
  BuildTutorial(engine, t);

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

  // Every window's dim follows the one header.
  if (hud && hud->HeaderPanel) {
    auto* cover = hud->HeaderPanel->AddComponent<HeaderBandCover>();
    cover->band = ui::kHeaderBand;
    for (eng::Image* image : root->GetComponentsInChildren<eng::Image>(true)) {
      const eng::GameObject* go = image->gameObject();
      const eng::Transform* up = go->transform().parent();
      if (go->name == "dim" && up && up->gameObject()->name == "container")
        cover->dims.emplace_back(ui::RectOf(image->gameObject()));
    }
  }

  engine.EndBatch();
  return root;
}

}  // namespace game::scene
