// The new-rocket announcement: the rocket's model in the middle, its name above, its damage
// below, and one OK button. No close button: OK is the way on.
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/new_rocket_unlocked_window.h"
#include "game/ui/ui_bar.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

}  // namespace

void BuildNewRocketUnlockedWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.panelSize = {900, 1100};
  style.closeButton = false;
  ui::WindowParts w =
      ui::MakeWindowSkeleton(engine, uiRoot, NewRocketUnlockedWindow::kName, "New rocket!", style);
  Transform* body = &w.body->gameObject()->transform();

  eng::Text* name = ui::Label(engine, body, "nameLabel", "", font::kTitle, palette::kText);
  ui::TopStrip(RectOf(name->gameObject()), 100.0f, 10.0f);
  name->bold = true;
  name->wrap = false;
  name->bestFit = true;

  GameObject* stage = ui::Panel(engine, body, "stage", palette::kPanelInset, "circle", {520, 520});
  ui::Place(RectOf(stage), {0.5f, 1}, {0.5f, 1}, {520, 520}, {0, -130});
  stage->GetComponent<eng::Image>()->raycastTarget = false;
  GameObject* container = ui::Group(engine, &stage->transform(), "modelContainer", {10, 10});
  ui::Place(RectOf(container), {0.5f, 0.5f}, {10, 10}, {0, -60});

  ui::BarStyle damageStyle;
  damageStyle.size = {560, 90};
  damageStyle.prefix = "Damage: ";
  damageStyle.fontSize = font::kLarge;
  ui::BarParts damage = ui::MakeBar(engine, body, "damageLabel", damageStyle);
  ui::Place(RectOf(damage.object), {0.5f, 0}, {0.5f, 0}, {560, 90}, {0, 230});
  damage.background->raycastTarget = false;

  ui::ButtonParts ok =
      ui::MakeButton(engine, body, "btnOk", "OK", palette::kBuy, {420, 150}, "pill", font::kLarge);
  ui::Place(RectOf(ok.object), {0.5f, 0}, {0.5f, 0}, {420, 150}, {0, 40});
  ok.label->bold = true;

  auto* window = w.root->AddComponent<NewRocketUnlockedWindow>();
  window->container = w.container;
  window->btnClose = w.btnClose;
  window->btnOk = ok.button;
  window->nameLabel = name;
  window->modelContainer = container;
  window->damageLabel = damage.bar;
}

}  // namespace game::scene
