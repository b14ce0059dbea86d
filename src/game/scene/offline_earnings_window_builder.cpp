// The offline earnings: the headline with the plain amount, and three ways to collect it —
// "btnCollect" (1x, bound here to TakeReward), "btnForAd" (2x for an advert) and "btnForCrystals"
// (3x for 3 crystals), the last two each with a CanvasGroup for its dimmed look and the amount as
// its label. No close button: closing would drop the reward, which is not part of the save.
#include <string>

#include "engine/ui_canvas_group.h"
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/offline_earnings_window.h"

namespace game::scene {

namespace {

using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

struct RewardButton {
  eng::Button* button = nullptr;
  eng::Text* amount = nullptr;
  eng::CanvasGroup* group = nullptr;
};

constexpr glm::vec2 kButtonSize{760, 150};
constexpr float kButtonGap = 24.0f;
constexpr float kBottomMargin = 30.0f;
constexpr float kArtSize = 180.0f;
constexpr float kArtTop = 10.0f;
constexpr float kHeadlineGap = 20.0f;
// Three lines of the headline at full size: "While you were away" / "your  rockets earned" /
// the amount. A longer amount shrinks the block rather than crossing the buttons.
constexpr float kHeadlineHeight = 250.0f;

// The y of the bottom edge of the `slot`-th button counted from the bottom.
constexpr float ButtonY(int slot) {
  return kBottomMargin + slot * (kButtonSize.y + kButtonGap);
}

// A wide button: the multiplier tag on the left ("x2") after an optional icon, and, when it
// shows one, the amount with a coin on the right.
RewardButton Reward(eng::Engine& engine, Transform* body, const std::string& name,
                    const std::string& tag, glm::vec4 color, const std::string& tagSprite, int slot,
                    bool showsAmount = true) {
  RewardButton out;
  ui::ButtonParts b = ui::MakeButton(engine, body, name, showsAmount ? "0" : "", color, kButtonSize,
                                     "pill", font::kLarge);
  ui::Place(RectOf(b.object), {0.5f, 0}, {0.5f, 0}, kButtonSize, {0, ButtonY(slot)});
  Transform* t = &b.object->transform();
  if (!tagSprite.empty())
    ui::Icon(engine, t, "icon", palette::kTextLight, tagSprite, {70, 70}, {0, 0.5f}, {36, 0});
  eng::Text* tagText = ui::OneLineLabel(engine, t, "tag", tag, font::kLarge, palette::kTextLight,
                                        eng::TextAnchor::MiddleLeft);
  ui::Stretch(RectOf(tagText->gameObject()),
              eng::Padding{tagSprite.empty() ? 50.0f : 120.0f, showsAmount ? 470.0f : 50.0f, 0, 0});
  if (showsAmount)
    ui::Icon(engine, t, "coin", palette::kCoin, "coin", {64, 64}, {1, 0.5f}, {-36, 0});
  b.label->alignment = eng::TextAnchor::MiddleRight;
  ui::Stretch(RectOf(b.label->gameObject()), eng::Padding{300, 120, 0, 0});
  out.button = b.button;
  out.amount = b.label;
  return out;
}

}  // namespace

void BuildOfflineEarningsWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.closeButton = false;
  // Title band, art, headline and the three buttons, each with its own room.
  const float bodyHeight =
      kArtTop + kArtSize + kHeadlineGap + kHeadlineHeight + kHeadlineGap + ButtonY(3) - kButtonGap;
  style.panelSize = {920, style.titleBand + 20 + bodyHeight + 30};
  ui::WindowParts w =
      ui::MakeWindowSkeleton(engine, uiRoot, OfflineEarningsWindow::kName, "Welcome back!", style);
  Transform* body = &w.body->gameObject()->transform();

  ui::Icon(engine, body, "coinArt", palette::kCoin, "coin", {kArtSize, kArtSize}, {0.5f, 1},
           {0, -kArtTop});
  eng::Text* headline = ui::Label(engine, body, "coinsLabel", "", font::kLarge, palette::kText);
  ui::Place(RectOf(headline->gameObject()), {0.5f, 1}, {0.5f, 1}, {800, kHeadlineHeight},
            {0, -(kArtTop + kArtSize + kHeadlineGap)});
  headline->bold = true;
  ui::FitBlock(headline);

  RewardButton x3 = Reward(engine, body, "btnForCrystals", "x3", palette::kCrystal, "crystal", 2);
  RewardButton x2 = Reward(engine, body, "btnForAd", "x2", palette::kAdvert, "play", 1);
  RewardButton x1 = Reward(engine, body, "btnCollect", "Collect", palette::kBuy, "", 0, false);
  x3.group = x3.button->gameObject()->AddComponent<eng::CanvasGroup>();
  x2.group = x2.button->gameObject()->AddComponent<eng::CanvasGroup>();

  auto* window = ui::AddWindow<OfflineEarningsWindow>(w);
  window->btnForAd = x2.button;
  window->btnForCrystals = x3.button;
  window->coinsLabel = headline;
  window->button2xCanvasGroup = x2.group;
  window->button3xCanvasGroup = x3.group;
  x2.amount->gameObject()->name = "adButtonText";
  x3.amount->gameObject()->name = "crystalButtonText";
  window->adButtonText = x2.amount;
  window->crystalButtonText = x3.amount;
  // The plain collect button is bound in the scene, not by the window itself.
  x1.button->onClick.AddListener([window] { window->TakeReward(); });
}

}  // namespace game::scene
