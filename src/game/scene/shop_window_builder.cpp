// The rocket shop: a tall window with one scroll list, and the row template its rows are cloned
// from (kept inactive under the window object, outside the list).
//
// Row layout (900 × 400): on the left the model area — "topScaler" (pivot on its top edge) holding
// "bottomScaler" (pivot on its bottom edge) holding "modelContainer", so the fitted model spans
// the area's height and shrinks towards either edge as the row scrolls out — with
// "lockedRocketImage" over it; on the right the name and, below it, the description with room for
// three lines (a longer one shrinks to fit); at the bottom, side by side, the damage and the one
// action slot where exactly one of "btnBuy", "btnRocketForAd", "btnRocketForCrystal",
// "btnRocketForCrystalDis", "lockedMessage" or "panelNoMoreSlots" shows.
#include <string>

#include "engine/game_object.h"
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/shop_item.h"
#include "game/ui/shop_window.h"
#include "game/ui/ui_bar.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

constexpr glm::vec2 kRowSize{900, 400};
constexpr glm::vec2 kModelArea{260, 340};
constexpr float kTextLeft = 60 + kModelArea.x;
constexpr float kTextWidth = kRowSize.x - kTextLeft - 30;
constexpr glm::vec2 kActionSize{340, 120};
constexpr glm::vec2 kActionPos{-30, 30};  // from the row's bottom-right corner
// The damage sits left of the action slot, on the slot's centre line.
constexpr float kDamageWidth = kRowSize.x + kActionPos.x - kActionSize.x - 20 - kTextLeft;
constexpr float kBottomLine = kActionPos.y + kActionSize.y / 2;

// A button in the row's action slot with an icon at its left and the amount beside it.
ui::ButtonParts ActionButton(eng::Engine& engine, Transform* row, const std::string& name,
                             glm::vec4 color, const std::string& iconSprite, glm::vec4 iconColor,
                             const std::string& caption) {
  ui::ButtonParts b = ui::MakeIconCaptionButton(engine, row, name, caption, color, kActionSize,
                                                iconSprite, iconColor, font::kBody);
  ui::Place(RectOf(b.object), {1, 0}, {1, 0}, kActionSize, kActionPos);
  return b;
}

struct BuyParts {
  ui::PriceButtonParts button;
  eng::Image* ring = nullptr;
};

// The coin buy button. The offer tints its rim, its price and "buyButtonIcon" alike (green when
// affordable, red when not). "buyButtonIcon" is a ring holding the coin ("coin"), so the coin
// itself keeps the game's one coin colour.
BuyParts CoinBuyButton(eng::Engine& engine, Transform* row) {
  BuyParts parts;
  parts.button = ui::MakeCoinPriceButton(engine, row, "btnBuy", "priceText", "coin", palette::kBuy,
                                         kActionSize);
  ui::Place(RectOf(parts.button.button->gameObject()), {1, 0}, {1, 0}, kActionSize, kActionPos);
  eng::RectTransform* coin = RectOf(parts.button.coin->gameObject());
  constexpr float kRim = 7.0f;
  const glm::vec2 coinSize = coin->sizeDelta;
  parts.ring = ui::Icon(engine, &parts.button.face->transform(), "buyButtonIcon", palette::kBuy,
                        "ring", coinSize + glm::vec2(2 * kRim), {0, 0.5f},
                        coin->anchoredPosition - glm::vec2(kRim, 0));
  // The coin sits inside the ring, drawn over it.
  coin->transform()->SetParent(parts.ring->transform(), false);
  ui::Place(coin, {0.5f, 0.5f}, coinSize);
  return parts;
}

// An action-slot panel that shows a state, not an action: it takes no presses.
GameObject* SlotPanel(eng::Engine& engine, Transform* row, const std::string& name,
                      glm::vec4 color) {
  GameObject* panel = ui::Icon(engine, row, name, color, "pill", kActionSize)->gameObject();
  ui::Place(RectOf(panel), {1, 0}, {1, 0}, kActionSize, kActionPos);
  return panel;
}

GameObject* BuildRowTemplate(eng::Engine& engine, Transform* windowRoot) {
  GameObject* row = ui::MakeRowTemplate(engine, windowRoot, kRowSize);
  Transform* r = &row->transform();
  auto* item = row->AddComponent<ShopItem>();

  // ---- the model area ----
  const float modelTop = -(kRowSize.y - kModelArea.y) / 2;
  GameObject* topScaler = ui::Group(engine, r, "topScaler", kModelArea);
  ui::Place(RectOf(topScaler), {0, 1}, {0.5f, 1}, kModelArea, {40 + kModelArea.x / 2, modelTop});
  GameObject* bottomScaler =
      ui::Group(engine, &topScaler->transform(), "bottomScaler", {kModelArea.x, 0});
  ui::Place(RectOf(bottomScaler), {0.5f, 0}, {0.5f, 0}, {kModelArea.x, 0}, {0, 0});
  GameObject* modelContainer =
      ui::Group(engine, &bottomScaler->transform(), "modelContainer", {10, 10});
  ui::Place(RectOf(modelContainer), {0.5f, 0}, {0.5f, 0.5f}, {10, 10}, {0, 0});

  // The row switches the picture by its enabled flag only, so its "?" follows that flag.
  eng::Image* lockedImage =
      ui::Icon(engine, r, "lockedRocketImage", palette::kDisabled, "rounded:36", {200, 240},
               {0, 0.5f}, {40 + (kModelArea.x - 200) / 2, 0});
  eng::Text* mark =
      ui::Label(engine, lockedImage->transform(), "label", "?", font::kHuge, palette::kTextLight);
  mark->bold = true;
  mark->gameObject()->AddComponent<ui::DrawnWith>()->leader = lockedImage;
  lockedImage->SetEnabled(false);
  mark->SetEnabled(false);

  // ---- texts ----
  eng::Text* name = ui::OneLineLabel(engine, r, "rocketName", "", font::kLarge, palette::kText,
                                     eng::TextAnchor::UpperLeft);
  ui::Place(RectOf(name->gameObject()), {0, 1}, {0, 1}, {kTextWidth, 70}, {kTextLeft, -26});
  eng::Text* desc = ui::Label(engine, r, "desc", "", font::kSmall, palette::kTextMuted,
                              eng::TextAnchor::UpperLeft);
  ui::FitBlock(desc);
  ui::Place(RectOf(desc->gameObject()), {0, 1}, {0, 1}, {kTextWidth, 136}, {kTextLeft, -102});
  GameObject* damage = ui::Group(engine, r, "damage", {kDamageWidth, 60});
  ui::Place(RectOf(damage), {0, 0}, {0, 0.5f}, {kDamageWidth, 60}, {kTextLeft, kBottomLine});
  ui::Icon(engine, &damage->transform(), "icon", palette::kAlert, "star", {50, 50}, {0, 0.5f});
  eng::Text* txtDamage = ui::OneLineLabel(engine, &damage->transform(), "txtDamage", "",
                                          font::kBody, palette::kText, eng::TextAnchor::MiddleLeft);
  ui::Stretch(RectOf(txtDamage->gameObject()), eng::Padding{64, 0, 0, 0});

  // ---- the action slot ----
  BuyParts buy = CoinBuyButton(engine, r);
  ui::ButtonParts forAd = ActionButton(engine, r, "btnRocketForAd", palette::kAdvert, "play",
                                       palette::kTextLight, "Free");
  ui::ButtonParts forCrystal = ActionButton(engine, r, "btnRocketForCrystal", palette::kCrystal,
                                            "crystal", palette::kTextLight, "0");
  ui::ButtonParts forCrystalDis = ActionButton(
      engine, r, "btnRocketForCrystalDis", palette::kDisabled, "crystal", palette::kTextLight, "0");

  GameObject* lockedMessage = SlotPanel(engine, r, "lockedMessage", palette::kChip);
  ui::BarStyle lockStyle;
  lockStyle.size = kActionSize;
  lockStyle.background = {0, 0, 0, 0};
  lockStyle.fontSize = font::kSmall;
  lockStyle.prefix = "Reach level ";
  ui::BarParts lockBar =
      ui::MakeBar(engine, &lockedMessage->transform(), "lockedItemText", lockStyle);
  ui::Stretch(RectOf(lockBar.object), eng::Padding{24, 24, 0, 0});

  GameObject* noSlots = SlotPanel(engine, r, "panelNoMoreSlots", palette::kAlert);
  ui::OneLineLabel(engine, &noSlots->transform(), "label", "No free cells", font::kSmall,
                   palette::kTextLight);
  noSlots->SetActive(false);

  item->modelContainer = modelContainer;
  item->rocketName = name;
  item->priceText = buy.button.price;
  item->txtDamage = txtDamage;
  item->desc = desc;
  item->btnBuy = buy.button.button;
  item->btnRocketForAd = forAd.button;
  item->btnRocketForCrystal = forCrystal.button;
  item->btnRocketForCrystalDis = forCrystalDis.button;
  forCrystal.label->gameObject()->name = "crystalPriceText";
  forCrystalDis.label->gameObject()->name = "crystalPriceTextDis";
  item->crystalPriceText = forCrystal.label;
  item->crystalPriceTextDis = forCrystalDis.label;
  item->buyButtonIcon = buy.ring;
  item->lockedMessage = lockedMessage;
  item->lockedItemText = lockBar.bar;
  item->lockedRocketImage = lockedImage;
  item->panelNoMoreSlots = noSlots;
  item->topScaler = topScaler;

  row->SetActive(false);
  return row;
}

}  // namespace

void BuildShopWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.panelSize = {1000, 1560};
  style.panelOffset = {0, -40};
  ui::WindowParts w = ui::MakeWindowSkeleton(engine, uiRoot, ShopWindow::kName, "Rockets", style);
  ui::ScrollParts scroll =
      ui::MakeScrollView(engine, &w.body->gameObject()->transform(), "scroll", 20.0f);

  auto* window = ui::AddWindow<ShopWindow>(w);
  window->content = scroll.content->gameObject();
  window->itemTemplate = BuildRowTemplate(engine, &w.root->transform());
}

}  // namespace game::scene
