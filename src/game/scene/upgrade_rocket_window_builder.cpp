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

constexpr glm::vec2 kCardSize{360, 620};
constexpr float kCardX = 220.0f;  // centres, either side of the middle
constexpr float kCaptionBand = 60.0f;
constexpr float kNameBand = 80.0f;
constexpr glm::vec2 kOfferSize{360, 150};

struct RocketCard {
  eng::Text* name = nullptr;
  GameObject* modelContainer = nullptr;
};

RocketCard Card(eng::Engine& engine, Transform* body, const std::string& name,
                const std::string& caption, float x, const std::string& textName,
                const std::string& containerName) {
  RocketCard card;
  eng::Image* panel = ui::Icon(engine, body, name, palette::kPanelInset, "rounded:40", kCardSize,
                               {0.5f, 1}, {x, -20});
  Transform* t = panel->transform();
  eng::Text* heading = ui::Label(engine, t, "caption", caption, font::kSmall, palette::kTextMuted);
  ui::TopStrip(RectOf(heading->gameObject()), kCaptionBand, 16.0f);
  // The model stands on its base: its foot goes low enough that the enlarged model is centred
  // between the caption and the name.
  card.modelContainer = ui::Group(engine, t, containerName, {10, 10});
  ui::Place(RectOf(card.modelContainer), {0.5f, 0.5f}, {10, 10}, {0, -130});
  card.modelContainer->transform().SetLocalScale(glm::vec3(ui::kPreviewScale));
  card.name = ui::OneLineLabel(engine, t, textName, "", font::kBody, palette::kText);
  ui::BottomStrip(RectOf(card.name->gameObject()), kNameBand, 20.0f);
  return card;
}

ui::ButtonParts OfferButton(eng::Engine& engine, Transform* body, const std::string& name,
                            const std::string& caption, glm::vec4 color,
                            const std::string& iconSprite, float x) {
  ui::ButtonParts b = ui::MakeIconCaptionButton(engine, body, name, caption, color, kOfferSize,
                                                iconSprite, palette::kTextLight, font::kLarge);
  ui::Place(RectOf(b.object), {0.5f, 0}, {0.5f, 0}, kOfferSize, {x, 60});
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

  RocketCard current = Card(engine, body, "currentRocket", "Your pick", -kCardX, "txtCurrentRocket",
                            "modelContainerCurrentRocket");
  RocketCard upgrade = Card(engine, body, "upgradeRocket", "Take instead", kCardX,
                            "txtUpgradeRocket", "modelUpgradeCurrentRocket");
  // Between the cards, on their middle line.
  constexpr float kArrow = 2 * kCardX - kCardSize.x - 20;  // the gap between the cards
  ui::Icon(engine, body, "arrow", palette::kAction, "play", {kArrow, kArrow}, {0.5f, 1},
           {0, -(20 + kCardSize.y / 2 - kArrow / 2)});

  ui::ButtonParts ad =
      OfferButton(engine, body, "btnAd", "Free", palette::kAdvert, "play", -kCardX);
  ui::ButtonParts crystals =
      OfferButton(engine, body, "btnCrystals", "X0", palette::kCrystal, "crystal", kCardX);

  auto* window = ui::AddWindow<UpgradeRocketWindow>(w);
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
