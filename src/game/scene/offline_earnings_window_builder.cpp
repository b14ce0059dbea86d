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

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

struct RewardButton {
  eng::Button* button = nullptr;
  eng::Text* amount = nullptr;
  eng::CanvasGroup* group = nullptr;
};

// A wide button: the multiplier tag on the left ("x2"), the amount with a coin on the right.
RewardButton Reward(eng::Engine& engine, Transform* body, const std::string& name,
                    const std::string& tag, glm::vec4 color, const std::string& tagSprite, float y,
                    bool showsAmount = true) {
  RewardButton out;
  ui::ButtonParts b =
      ui::MakeButton(engine, body, name, "0", color, {760, 150}, "pill", font::kLarge);
  ui::Place(RectOf(b.object), {0.5f, 0}, {0.5f, 0}, {760, 150}, {0, y});
  Transform* t = &b.object->transform();
  if (!tagSprite.empty()) {
    GameObject* icon = ui::Panel(engine, t, "icon", palette::kTextLight, tagSprite, {70, 70});
    ui::Place(RectOf(icon), {0, 0.5f}, {0, 0.5f}, {70, 70}, {36, 0});
    icon->GetComponent<eng::Image>()->raycastTarget = false;
  }
  eng::Text* tagText = ui::Label(engine, t, "tag", tag, font::kLarge, palette::kTextLight,
                                 eng::TextAnchor::MiddleLeft);
  ui::Stretch(RectOf(tagText->gameObject()),
              eng::Padding{tagSprite.empty() ? 50.0f : 120.0f, 0, 0, 0});
  tagText->bold = true;
  if (showsAmount) {
    GameObject* coin = ui::Panel(engine, t, "coin", palette::kCoin, "coin", {64, 64});
    ui::Place(RectOf(coin), {1, 0.5f}, {1, 0.5f}, {64, 64}, {-36, 0});
    coin->GetComponent<eng::Image>()->raycastTarget = false;
  }
  if (!showsAmount) b.label->text.clear();
  b.label->alignment = eng::TextAnchor::MiddleRight;
  b.label->bold = true;
  b.label->wrap = false;
  b.label->bestFit = true;
  ui::Stretch(RectOf(b.label->gameObject()), eng::Padding{300, 120, 0, 0});
  out.button = b.button;
  out.amount = b.label;
  return out;
}

}  // namespace

void BuildOfflineEarningsWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.panelSize = {920, 1180};
  style.closeButton = false;
  ui::WindowParts w =
      ui::MakeWindowSkeleton(engine, uiRoot, OfflineEarningsWindow::kName, "Welcome back!", style);
  Transform* body = &w.body->gameObject()->transform();

  GameObject* coinArt = ui::Panel(engine, body, "coinArt", palette::kCoin, "coin", {220, 220});
  ui::Place(RectOf(coinArt), {0.5f, 1}, {0.5f, 1}, {220, 220}, {0, -20});
  coinArt->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* headline = ui::Label(engine, body, "coinsLabel", "", font::kLarge, palette::kText);
  ui::Place(RectOf(headline->gameObject()), {0.5f, 1}, {0.5f, 1}, {800, 240}, {0, -260});
  headline->bold = true;

  RewardButton x3 = Reward(engine, body, "btnForCrystals", "x3", palette::kCrystal, "crystal", 380);
  RewardButton x2 = Reward(engine, body, "btnForAd", "x2", palette::kAdvert, "play", 210);
  RewardButton x1 = Reward(engine, body, "btnCollect", "Collect", palette::kBuy, "", 40, false);
  x3.group = x3.button->gameObject()->AddComponent<eng::CanvasGroup>();
  x2.group = x2.button->gameObject()->AddComponent<eng::CanvasGroup>();

  auto* window = w.root->AddComponent<OfflineEarningsWindow>();
  window->container = w.container;
  window->btnClose = w.btnClose;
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
