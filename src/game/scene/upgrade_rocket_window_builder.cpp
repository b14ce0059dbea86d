// The upgrade offer: the chosen rocket on the left, the offered one on the right, and below them
// the two ways to take the better one — an advert ("btnAd") and crystals ("btnCrystals", captioned
// by "priceInCrystals"), each with a CanvasGroup for its dimmed look. The close button declines
// (the chosen rocket is placed).
#include <string>

#include "engine/ui_canvas_group.h"
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/upgrade_rocket_window.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

struct RocketCard {
  eng::Text* name = nullptr;
  GameObject* modelContainer = nullptr;
};

RocketCard Card(eng::Engine& engine, Transform* body, const std::string& name,
                const std::string& caption, float x, const std::string& textName,
                const std::string& containerName) {
  RocketCard card;
  GameObject* panel = ui::Panel(engine, body, name, palette::kPanelInset, "rounded:40", {380, 620});
  ui::Place(RectOf(panel), {0.5f, 1}, {0.5f, 1}, {380, 620}, {x, -20});
  panel->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* heading =
      ui::Label(engine, &panel->transform(), "caption", caption, font::kSmall, palette::kTextMuted);
  ui::TopStrip(RectOf(heading->gameObject()), 60.0f, 16.0f);
  card.modelContainer = ui::Group(engine, &panel->transform(), containerName, {10, 10});
  ui::Place(RectOf(card.modelContainer), {0.5f, 0.5f}, {10, 10}, {0, 10});
  card.name = ui::Label(engine, &panel->transform(), textName, "", font::kBody, palette::kText);
  ui::BottomStrip(RectOf(card.name->gameObject()), 80.0f, 20.0f);
  card.name->bold = true;
  card.name->wrap = false;
  card.name->bestFit = true;
  return card;
}

ui::ButtonParts OfferButton(eng::Engine& engine, Transform* body, const std::string& name,
                            const std::string& caption, glm::vec4 color,
                            const std::string& iconSprite, float x) {
  ui::ButtonParts b =
      ui::MakeButton(engine, body, name, caption, color, {380, 150}, "pill", font::kLarge);
  ui::Place(RectOf(b.object), {0.5f, 0}, {0.5f, 0}, {380, 150}, {x, 60});
  GameObject* icon =
      ui::Panel(engine, &b.object->transform(), "icon", palette::kTextLight, iconSprite, {80, 80});
  ui::Place(RectOf(icon), {0, 0.5f}, {0, 0.5f}, {80, 80}, {30, 0});
  icon->GetComponent<eng::Image>()->raycastTarget = false;
  ui::Stretch(RectOf(b.label->gameObject()), eng::Padding{120, 20, 0, 0});
  b.label->bold = true;
  b.label->wrap = false;
  b.object->AddComponent<eng::CanvasGroup>();
  return b;
}

}  // namespace

void BuildUpgradeRocketWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.panelSize = {960, 1180};
  ui::WindowParts w =
      ui::MakeWindowSkeleton(engine, uiRoot, UpgradeRocketWindow::kName, "Upgrade!", style);
  Transform* body = &w.body->gameObject()->transform();

  RocketCard current = Card(engine, body, "currentRocket", "Your pick", -220, "txtCurrentRocket",
                            "modelContainerCurrentRocket");
  RocketCard upgrade = Card(engine, body, "upgradeRocket", "Take instead", 220, "txtUpgradeRocket",
                            "modelUpgradeCurrentRocket");
  GameObject* arrow = ui::Panel(engine, body, "arrow", palette::kAction, "play", {90, 90});
  ui::Place(RectOf(arrow), {0.5f, 1}, {0.5f, 0.5f}, {90, 90}, {0, -330});
  arrow->GetComponent<eng::Image>()->raycastTarget = false;

  ui::ButtonParts ad = OfferButton(engine, body, "btnAd", "Free", palette::kAdvert, "play", -220);
  ui::ButtonParts crystals =
      OfferButton(engine, body, "btnCrystals", "X0", palette::kCrystal, "crystal", 220);

  auto* window = w.root->AddComponent<UpgradeRocketWindow>();
  window->container = w.container;
  window->btnClose = w.btnClose;
  window->txtCurrentRocket = current.name;
  window->modelContainerCurrentRocket = current.modelContainer;
  window->txtUpgradeRocket = upgrade.name;
  window->modelUpgradeCurrentRocket = upgrade.modelContainer;
  window->btnAd = ad.button;
  window->btnCrystals = crystals.button;
  crystals.label->gameObject()->name = "priceInCrystals";
  window->priceInCrystals = crystals.label;
}

}  // namespace game::scene
