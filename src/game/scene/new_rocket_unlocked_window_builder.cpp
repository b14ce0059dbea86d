// The new-rocket announcement: the rocket's model in the middle, its name above, its damage
// below, and one OK button. No close button: OK is the way on.
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/new_rocket_unlocked_window.h"
#include "game/ui/ui_bar.h"

namespace game::scene {

namespace {

using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

constexpr float kStage = 480.0f;
constexpr glm::vec2 kDamageSize{560, 90};
constexpr glm::vec2 kOkSize{420, 150};

}  // namespace

void BuildNewRocketUnlockedWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.panelSize = {900, 1150};
  style.closeButton = false;
  ui::WindowParts w =
      ui::MakeWindowSkeleton(engine, uiRoot, NewRocketUnlockedWindow::kName, "New rocket!", style);
  Transform* body = &w.body->gameObject()->transform();

  eng::Text* name = ui::OneLineLabel(engine, body, "nameLabel", "", font::kTitle, palette::kText);
  ui::TopStrip(RectOf(name->gameObject()), 100.0f, 10.0f);

  // Name, stage, damage and OK stack down the body with their own room.
  eng::Image* stage = ui::Icon(engine, body, "stage", palette::kPanelInset, "circle",
                               {kStage, kStage}, {0.5f, 1}, {0, -130});
  // The model stands on its base: its foot goes low enough that the enlarged model is centred.
  eng::GameObject* container = ui::Group(engine, stage->transform(), "modelContainer", {10, 10});
  ui::Place(RectOf(container), {0.5f, 0.5f}, {10, 10}, {0, -130});
  container->transform().SetLocalScale(glm::vec3(ui::kPreviewScale));

  ui::BarStyle damageStyle;
  damageStyle.size = kDamageSize;
  damageStyle.prefix = "Damage: ";
  damageStyle.fontSize = font::kLarge;
  ui::BarParts damage = ui::MakeBar(engine, body, "damageLabel", damageStyle);
  ui::Place(RectOf(damage.object), {0.5f, 0}, {0.5f, 0}, kDamageSize, {0, 220});

  ui::ButtonParts ok =
      ui::MakeButton(engine, body, "btnOk", "OK", palette::kBuy, kOkSize, "pill", font::kLarge);
  ui::Place(RectOf(ok.object), {0.5f, 0}, {0.5f, 0}, kOkSize, {0, 40});

  auto* window = ui::AddWindow<NewRocketUnlockedWindow>(w);
  window->btnOk = ok.button;
  window->nameLabel = name;
  window->modelContainer = container;
  window->damageLabel = damage.bar;
}

}  // namespace game::scene
