// The developers' cheats panel: money, reset, next castle, upgrade offer. It is handed to the
// heads-up display as a debug object, so the display switches it off when it is created, and
// Cheats makes its own two buttons inert; players reach none of it. The handler components live
// on a separate, bare object (no graphic, nothing to press) so they exist for code.
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/cheats.h"
#include "game/ui/in_game_ui.h"

namespace game::scene {

namespace {
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;
}  // namespace

void BuildDebugCheats(eng::Engine& engine, eng::Transform* uiRoot) {
  eng::GameObject* panel = ui::Group(engine, uiRoot, "DebugCheats", {400, 600});
  ui::Place(RectOf(panel), {0, 0.5f}, {400, 600}, {220, 0});
  eng::Transform* t = &panel->transform();
  auto button = [&](const char* name, const char* caption, float y) {
    ui::ButtonParts b = ui::MakeButton(engine, t, name, caption, palette::kDisabled, {360, 110},
                                       "pill", font::kSmall);
    ui::Place(RectOf(b.object), {0.5f, 1}, {0.5f, 1}, {360, 110}, {0, y});
    return b.button;
  };
  // The handlers sit on an object that stays active, so that their creation hooks run whatever
  // the order in which the display switches the panel off.
  eng::GameObject* handlers = eng::CreateUiObject(engine, "DebugCheatsHandlers", uiRoot);
  auto* cheats = handlers->AddComponent<Cheats>();
  cheats->moneyButton = button("moneyButton", "+1M", -20);
  cheats->resetButton = button("resetButton", "Reset", -150);
  auto* game = handlers->AddComponent<UIGameCheats>();
  game->btnNextLevel = button("btnNextLevel", "Next castle", -280);
  game->btnUpgradeRocket = button("btnUpgradeRocket", "Upgrade", -410);
  if (InGameUI* hud = uiRoot->gameObject()->GetComponentInChildren<InGameUI>(true))
    hud->hideInRelease.emplace_back(panel);
  else
    panel->SetActive(false);
}

}  // namespace game::scene
