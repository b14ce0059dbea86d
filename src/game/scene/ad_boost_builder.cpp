/*
 * Assembles two advert boost buttons from one shared look and connects them to the components that
 * run them. The shared step creates the objects under the given place and returns pointers to the
 * parts; each public builder then positions the button, adds its own boost component and hands it
 * those parts. The dial and the time start inactive, while the icon group starts visible.
 */
#include "game/scene/ad_boost_builder.h"

#include <string>

#include "engine/game_object.h"
#include "engine/ui_canvas_group.h"
#include "game/scene/ui_factory.h"
#include "game/ui/damage_boost_for_ad.h"
#include "game/ui/launch_time_boost_for_ad.h"

namespace game::scene {

namespace {

using eng::GameObject;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

constexpr glm::vec2 kButtonSize{200, 200};
// Used both to build the button and as the component's idle sprite; if the two differed, the
// background would change shape after the first boost.
constexpr const char* kNormalsSprite = "rounded:40";
constexpr const char* kActivatedSprite = "pill";
constexpr glm::vec4 kDial{1.0f, 1.0f, 1.0f, 0.55f};

struct BoostParts {
  ui::ButtonParts button;
  GameObject* icon = nullptr;
  eng::Image* dial = nullptr;
  eng::Text* time = nullptr;
};

// The look both buttons share; `caption` names the boost under the advert mark.
BoostParts BuildBoostButton(eng::Engine& engine, eng::Transform* place, const std::string& name,
                            const std::string& caption) {
  BoostParts parts;
  parts.button = ui::MakeButton(engine, place, name, "", palette::kAdvert, kButtonSize,
                                kNormalsSprite, font::kSmall, false);
  parts.button.object->AddComponent<eng::CanvasGroup>();
  eng::Transform* b = &parts.button.object->transform();

  // Mark and caption share this group, so one switch on the icon hides or shows both.
  parts.icon = ui::Group(engine, b, "icon", kButtonSize);
  ui::Stretch(RectOf(parts.icon));
  GameObject* play =
      ui::Panel(engine, &parts.icon->transform(), "play", palette::kTextLight, "play", {70, 70});
  ui::Place(RectOf(play), {0.5f, 1}, {0.5f, 1}, {70, 70}, {0, -24});
  play->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* label = ui::Label(engine, &parts.icon->transform(), "label", caption, font::kSmall,
                               palette::kTextLight);
  // On a button 200 high the mark spans 24 to 94 from the top and this box 94 to 184, so they meet
  // without overlapping.
  ui::Place(RectOf(label->gameObject()), {0.5f, 0}, {0.5f, 0}, {180, 90}, {0, 16});
  label->bold = true;
  label->bestFit = true;

  GameObject* dial = ui::Panel(engine, b, "BoostIndicator", kDial, "ring", kButtonSize);
  ui::Stretch(RectOf(dial), 10.0f);
  parts.dial = dial->GetComponent<eng::Image>();
  parts.dial->raycastTarget = false;
  // A radial fill draws the part of the ring given by the fill amount: 0 draws nothing, 0.5 half a
  // turn.
  parts.dial->type = eng::Image::Type::Filled;
  parts.dial->fillMethod = eng::Image::FillMethod::Radial360;
  parts.dial->fillOrigin = 2;  // from the top, clockwise
  parts.dial->SetFillAmount(0.0f);
  dial->SetActive(false);

  parts.time = ui::Label(engine, b, "timer", "00:00", font::kLarge, palette::kTextLight);
  ui::Stretch(RectOf(parts.time->gameObject()), 16.0f);
  parts.time->bold = true;
  parts.time->wrap = false;
  parts.time->bestFit = true;
  parts.time->gameObject()->SetActive(false);
  return parts;
}

}  // namespace

DamageBoostForAd* BuildDamageBoostButton(eng::Engine& engine, eng::Transform* place) {
  BoostParts parts = BuildBoostButton(engine, place, "btnDamageBoost", "x2 damage");
  // Replaces the fixed button size with that of the place.
  ui::Stretch(RectOf(parts.button.object));
  // The fields are set after the component is added, so code running inside AddComponent cannot
  // use them yet.
  auto* boost = parts.button.object->AddComponent<DamageBoostForAd>();
  boost->BoostIndicator = parts.dial;
  boost->icon = parts.icon;
  boost->timer = parts.time;
  boost->Bkg = parts.button.image;
  boost->NormalsSprite = kNormalsSprite;
  boost->ActivatedSprite = kActivatedSprite;
  return boost;
}

LaunchTimeBoostForAd* BuildLaunchTimeBoostButton(eng::Engine& engine, eng::Transform* place) {
  BoostParts parts = BuildBoostButton(engine, place, "btnLaunchTimeBoost", "x2 speed");
  // Its anchor stands 150 units right of the place's right edge: anchored x 0 puts the button
  // wholly past the screen's edge, x −250 onto the place.
  const float placeWidth = RectOf(place->gameObject())->sizeDelta.x;
  // Solves for the anchor that puts the button's centre on the place's centre at kInX. With a
  // width of 200, 1 + (0 + 250 - 100) / 200 = 1.75, which is 350 from the left edge; moving by
  // -250 gives 100, the middle. The place needs a fixed, non-zero width, because sizeDelta is read
  // as its width and divided by.
  const float anchorX =
      1.0f +
      (LaunchTimeBoostForAd::kOutX - LaunchTimeBoostForAd::kInX - placeWidth * 0.5f) / placeWidth;
  ui::Place(RectOf(parts.button.object), {anchorX, 0.5f}, {0.5f, 0.5f}, kButtonSize,
            {LaunchTimeBoostForAd::kOutX, 0});
  auto* boost = parts.button.object->AddComponent<LaunchTimeBoostForAd>();
  boost->BoostIndicator = parts.dial;
  boost->showTime = kLaunchBoostShowSeconds;
  boost->hideTime = kLaunchBoostHideSeconds;
  boost->icon = parts.icon;
  boost->timerText = parts.time;
  boost->Bkg = parts.button.image;
  boost->NormalsSprite = kNormalsSprite;
  boost->ActivatedSprite = kActivatedSprite;
  return boost;
}

}  // namespace game::scene
