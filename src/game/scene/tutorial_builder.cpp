#include "game/scene/tutorial_builder.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/game_object.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"
#include "game/scene/hud_builder.h"
#include "game/scene/ui_factory.h"
#include "game/ui/buy_button.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/shop_button.h"
#include "game/ui/tutorial.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

constexpr glm::vec4 kSkin{1.00f, 0.84f, 0.69f, 1.0f};
constexpr glm::vec4 kSkinShade{0.93f, 0.70f, 0.55f, 1.0f};
constexpr glm::vec4 kCuff{0.27f, 0.58f, 0.90f, 1.0f};
constexpr glm::vec4 kHintRing{1.0f, 0.95f, 0.45f, 0.9f};

// Where the footer's buttons stand (hud_builder.cpp): the footer is 260 units high and sits
// kBannerRoom above the bottom edge; the upgrade button is 240 wide, 40 in from the right.
constexpr float kFooterMiddle = kBannerRoom + 130.0f;
constexpr float kUpgradeFromRight = 40.0f + 120.0f;
// The fingertip lands a little right of and below a button's middle, so the hand does not hide
// the caption.
constexpr glm::vec2 kPressOffset{40.0f, -30.0f};
// The castle's middle as the battlefield camera frames it, from the canvas centre.
constexpr glm::vec2 kCastleOnCanvas{0.0f, 140.0f};
// The laser hint's caption.
constexpr glm::vec2 kHintStrip{440, 100};
// The hand leans this far to the right while it points (the push animation keeps z at 30).
constexpr float kLeanDegrees = 30.0f;

GameObject* Anchor(eng::Engine& engine, Transform* parent, const std::string& name,
                   glm::vec2 anchor, glm::vec2 pos) {
  GameObject* go = ui::Group(engine, parent, name, {20, 20});
  ui::Place(RectOf(go), anchor, {0.5f, 0.5f}, {20, 20}, pos);
  return go;
}

GameObject* Shape(eng::Engine& engine, Transform* parent, const std::string& name, glm::vec4 color,
                  const std::string& sprite, glm::vec2 size) {
  GameObject* go = ui::Panel(engine, parent, name, color, sprite, size);
  go->GetComponent<eng::Image>()->raycastTarget = false;
  return go;
}

// A part of the hand, given where its middle lies and how it turns in the upright hand (fingertip
// at the origin, pointing up). Children are not turned with their parent on the canvas, so each
// part carries the lean itself and its place is turned by hand.
void HandPart(eng::Engine& engine, Transform* hand, const std::string& name, glm::vec4 color,
              const std::string& sprite, glm::vec2 size, glm::vec2 uprightMiddle,
              float uprightDegrees) {
  const float a = glm::radians(kLeanDegrees);
  const glm::vec2 turned{uprightMiddle.x * std::cos(a) - uprightMiddle.y * std::sin(a),
                         uprightMiddle.x * std::sin(a) + uprightMiddle.y * std::cos(a)};
  GameObject* part = Shape(engine, hand, name, color, sprite, size);
  // Measured from the fingertip: the hand's pivot is its top middle.
  ui::Place(RectOf(part), {0.5f, 1.0f}, {0.5f, 0.5f}, size, turned);
  part->transform().SetLocalRotation(
      glm::quat(glm::vec3(0.0f, 0.0f, glm::radians(kLeanDegrees + uprightDegrees))));
}

// The pointing hand: the index finger is the object itself (pivot on its tip), the palm, the
// folded fingers, the thumb and a sleeve cuff hang below it.
GameObject* BuildFinger(eng::Engine& engine, Transform* overlay) {
  const glm::vec2 fingerSize{64, 190};
  GameObject* finger = Shape(engine, overlay, "finger", kSkin, "pill", fingerSize);
  ui::Place(RectOf(finger), {0.5f, 0.5f}, {0.5f, 1.0f}, fingerSize, {0, 0});
  finger->transform().SetLocalRotation(
      glm::quat(glm::vec3(0.0f, 0.0f, glm::radians(kLeanDegrees))));
  Transform* f = &finger->transform();
  HandPart(engine, f, "palm", kSkin, "rounded:56", {170, 180}, {30, -230}, 0.0f);
  HandPart(engine, f, "knuckles", kSkinShade, "pill", {130, 56}, {58, -160}, 0.0f);
  HandPart(engine, f, "thumb", kSkin, "pill", {58, 140}, {-52, -225}, 35.0f);
  HandPart(engine, f, "nail", kSkinShade, "rounded:14", {36, 40}, {0, -26}, 0.0f);
  HandPart(engine, f, "cuff", kCuff, "rounded:20", {190, 70}, {30, -345}, 0.0f);
  return finger;
}

GameObject* BuildLaserHint(eng::Engine& engine, Transform* overlay) {
  GameObject* hint = ui::Group(engine, overlay, "laserTutorial", {360, 360});
  ui::Place(RectOf(hint), {0.5f, 0.5f}, {360, 360}, kCastleOnCanvas);
  Transform* h = &hint->transform();
  Shape(engine, h, "ring", kHintRing, "ring", {300, 300});
  Shape(engine, h, "dot", kHintRing, "circle", {60, 60});
  // Above the ring, between the hit-point bar and the castle and narrow enough to pass between
  // the side columns down to 9:21: below it the strip covered the pads and the back row.
  GameObject* strip = Shape(engine, h, "strip", palette::kStrip, "pill", kHintStrip);
  ui::Place(RectOf(strip), {0.5f, 1.0f}, {0.5f, 0.0f}, kHintStrip, {0, 40});
  eng::Text* text = ui::Label(engine, &strip->transform(), "label", "Tap the castle to fire!",
                              font::kBody, palette::kTextLight);
  ui::Stretch(RectOf(text->gameObject()), eng::Padding{32, 32, 0, 0});
  text->bold = true;
  text->wrap = false;
  text->bestFit = true;
  hint->SetActive(false);
  return hint;
}

}  // namespace

Tutorial* BuildTutorial(eng::Engine& engine, eng::Transform* uiRoot) {
  GameObject* overlay = eng::CreateUiObject(engine, "Tutorial", uiRoot);
  ui::Stretch(RectOf(overlay));
  Transform* o = &overlay->transform();

  GameObject* buyPos =
      Anchor(engine, o, "buyButtonPos", {0.5f, 0.0f}, glm::vec2(0, kFooterMiddle) + kPressOffset);
  GameObject* upgradePos = Anchor(engine, o, "upgradeButtonPos", {1.0f, 0.0f},
                                  glm::vec2(-kUpgradeFromRight, kFooterMiddle) + kPressOffset);
  GameObject* upgradeLaser = Anchor(engine, o, "upgradeLaserButton", {0.5f, 0.5f}, {0, 0});
  GameObject* hint = BuildLaserHint(engine, o);
  GameObject* finger = BuildFinger(engine, o);  // last: drawn over the hint

  auto* tutorial = overlay->AddComponent<Tutorial>();
  tutorial->finger = finger;
  tutorial->fingerLook = finger->AddComponent<eng::CanvasGroup>();
  tutorial->fingerLook->blocksRaycasts = false;
  tutorial->buyButtonPos = buyPos;
  tutorial->upgradeButtonPos = upgradePos;
  tutorial->upgradeLaserButton = upgradeLaser;
  tutorial->laserTutorial = hint;
  if (InGameUI* hud =
          uiRoot ? uiRoot->gameObject()->GetComponentInChildren<InGameUI>(true) : nullptr) {
    tutorial->buyButton = hud->btnBuyRocket;
    tutorial->shopButton = hud->btnShop;
    tutorial->upgradeButton = hud->btnUpgrade;
  }
  tutorial->buyButton3D = engine.FindObjectOfType<BuyButton>();
  tutorial->shopButon3D = engine.FindObjectOfType<ShopButton>();
  // Shown by the steps only.
  overlay->SetActive(false);
  return tutorial;
}

}  // namespace game::scene
