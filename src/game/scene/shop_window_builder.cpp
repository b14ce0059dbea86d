// The rocket shop: a tall window with one scroll list, and the row template its rows are cloned
// from (kept inactive under the window object, outside the list).
//
// Row layout (900 × 360): on the left the model area — "topScaler" (pivot on its top edge) holding
// "bottomScaler" (pivot on its bottom edge) holding "modelContainer", so the fitted model spans
// the area's height and shrinks towards either edge as the row scrolls out — with
// "lockedRocketImage" over it; on the right the name, description and damage; at the bottom right
// one action slot where exactly one of "btnBuy", "btnRocketForAd", "btnRocketForCrystal",
// "btnRocketForCrystalDis", "lockedMessage" or "panelNoMoreSlots" shows.
#include <string>

#include "engine/game_object.h"
#include "engine/ui_layout.h"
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

constexpr glm::vec2 kRowSize{900, 360};
constexpr glm::vec2 kModelArea{260, 300};
constexpr glm::vec2 kActionSize{380, 120};
constexpr glm::vec2 kActionPos{-30, 30};  // from the row's bottom-right corner

struct BuyParts {
  eng::Button* button = nullptr;
  eng::Text* price = nullptr;
  eng::Image* icon = nullptr;
};

// A button in the row's action slot with an icon at its left and the amount beside it.
ui::ButtonParts ActionButton(eng::Engine& engine, Transform* row, const std::string& name,
                             glm::vec4 color, const std::string& iconSprite, glm::vec4 iconColor,
                             const std::string& caption) {
  ui::ButtonParts b =
      ui::MakeButton(engine, row, name, caption, color, kActionSize, "pill", font::kBody);
  ui::Place(RectOf(b.object), {1, 0}, {1, 0}, kActionSize, kActionPos);
  GameObject* iconObject =
      ui::Panel(engine, &b.object->transform(), "icon", iconColor, iconSprite, {76, 76});
  ui::Place(RectOf(iconObject), {0, 0.5f}, {0, 0.5f}, {76, 76}, {24, 0});
  iconObject->GetComponent<eng::Image>()->raycastTarget = false;
  ui::Stretch(RectOf(b.label->gameObject()), eng::Padding{110, 20, 0, 0});
  b.label->bold = true;
  b.label->wrap = false;
  b.label->bestFit = true;
  return b;
}

// The coin buy button. The offer colours its image, its price and its icon alike (green when
// affordable, red when not), so the price and icon sit on a cream face inside the coloured rim
// to stay readable.
BuyParts CoinBuyButton(eng::Engine& engine, Transform* row) {
  BuyParts parts;
  ui::ButtonParts b = ui::MakeButton(engine, row, "btnBuy", "", palette::kBuy, kActionSize, "pill",
                                     font::kBody, false);
  ui::Place(RectOf(b.object), {1, 0}, {1, 0}, kActionSize, kActionPos);
  GameObject* face =
      ui::Panel(engine, &b.object->transform(), "face", palette::kPanel, "pill", kActionSize);
  ui::Stretch(RectOf(face), 10.0f);
  face->GetComponent<eng::Image>()->raycastTarget = false;
  GameObject* icon =
      ui::Panel(engine, &face->transform(), "buyButtonIcon", palette::kBuy, "coin", {70, 70});
  ui::Place(RectOf(icon), {0, 0.5f}, {0, 0.5f}, {70, 70}, {18, 0});
  parts.icon = icon->GetComponent<eng::Image>();
  parts.icon->raycastTarget = false;
  parts.price = ui::Label(engine, &face->transform(), "priceText", "0", font::kBody, palette::kBuy);
  ui::Stretch(RectOf(parts.price->gameObject()), eng::Padding{100, 16, 0, 0});
  parts.price->bold = true;
  parts.price->wrap = false;
  parts.price->bestFit = true;
  parts.button = b.button;
  return parts;
}

GameObject* BuildRowTemplate(eng::Engine& engine, Transform* windowRoot) {
  GameObject* row =
      ui::Panel(engine, windowRoot, "itemTemplate", palette::kPanelInset, "rounded:36", kRowSize);
  auto* element = row->AddComponent<eng::LayoutElement>();
  element->preferredHeight = kRowSize.y;
  element->minHeight = kRowSize.y;
  Transform* r = &row->transform();
  auto* item = row->AddComponent<ShopItem>();

  // ---- the model area ----
  GameObject* topScaler = ui::Group(engine, r, "topScaler", kModelArea);
  ui::Place(RectOf(topScaler), {0, 1}, {0.5f, 1}, kModelArea, {40 + kModelArea.x / 2, -30});
  GameObject* bottomScaler =
      ui::Group(engine, &topScaler->transform(), "bottomScaler", {kModelArea.x, 0});
  ui::Place(RectOf(bottomScaler), {0.5f, 0}, {0.5f, 0}, {kModelArea.x, 0}, {0, 0});
  GameObject* modelContainer =
      ui::Group(engine, &bottomScaler->transform(), "modelContainer", {10, 10});
  ui::Place(RectOf(modelContainer), {0.5f, 0}, {0.5f, 0.5f}, {10, 10}, {0, 0});

  GameObject* locked =
      ui::Panel(engine, r, "lockedRocketImage", palette::kDisabled, "rounded:36", {200, 240});
  ui::Place(RectOf(locked), {0, 1}, {0.5f, 1}, {200, 240}, {40 + kModelArea.x / 2, -60});
  auto* lockedImage = locked->GetComponent<eng::Image>();
  lockedImage->raycastTarget = false;
  ui::Label(engine, &locked->transform(), "label", "?", font::kHuge, palette::kTextLight)->bold =
      true;
  lockedImage->SetEnabled(false);

  // ---- texts ----
  const float textLeft = 60 + kModelArea.x;
  eng::Text* name = ui::Label(engine, r, "rocketName", "", font::kLarge, palette::kText,
                              eng::TextAnchor::UpperLeft);
  ui::Place(RectOf(name->gameObject()), {0, 1}, {0, 1}, {kRowSize.x - textLeft - 30, 70},
            {textLeft, -24});
  name->bold = true;
  name->wrap = false;
  name->bestFit = true;
  eng::Text* desc = ui::Label(engine, r, "desc", "", font::kSmall, palette::kTextMuted,
                              eng::TextAnchor::UpperLeft);
  ui::Place(RectOf(desc->gameObject()), {0, 1}, {0, 1}, {kRowSize.x - textLeft - 30, 96},
            {textLeft, -96});
  GameObject* damage = ui::Group(engine, r, "damage", {300, 56});
  ui::Place(RectOf(damage), {0, 1}, {0, 1}, {300, 56}, {textLeft, -190});
  GameObject* damageIcon =
      ui::Panel(engine, &damage->transform(), "icon", palette::kAlert, "star", {50, 50});
  ui::Place(RectOf(damageIcon), {0, 0.5f}, {0, 0.5f}, {50, 50}, {0, 0});
  damageIcon->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* txtDamage = ui::Label(engine, &damage->transform(), "txtDamage", "", font::kBody,
                                   palette::kText, eng::TextAnchor::MiddleLeft);
  ui::Stretch(RectOf(txtDamage->gameObject()), eng::Padding{64, 0, 0, 0});
  txtDamage->bold = true;

  // ---- the action slot ----
  BuyParts buy = CoinBuyButton(engine, r);
  ui::ButtonParts forAd = ActionButton(engine, r, "btnRocketForAd", palette::kAdvert, "play",
                                       palette::kTextLight, "Free");
  ui::ButtonParts forCrystal = ActionButton(engine, r, "btnRocketForCrystal", palette::kCrystal,
                                            "crystal", palette::kTextLight, "0");
  ui::ButtonParts forCrystalDis = ActionButton(
      engine, r, "btnRocketForCrystalDis", palette::kDisabled, "crystal", palette::kCrystal, "0");

  GameObject* lockedMessage =
      ui::Panel(engine, r, "lockedMessage", palette::kChip, "pill", kActionSize);
  ui::Place(RectOf(lockedMessage), {1, 0}, {1, 0}, kActionSize, kActionPos);
  lockedMessage->GetComponent<eng::Image>()->raycastTarget = false;
  ui::BarStyle lockStyle;
  lockStyle.size = kActionSize;
  lockStyle.background = {0, 0, 0, 0};
  lockStyle.fontSize = font::kSmall;
  lockStyle.prefix = "Reach level ";
  ui::BarParts lockBar =
      ui::MakeBar(engine, &lockedMessage->transform(), "lockedItemText", lockStyle);
  ui::Stretch(RectOf(lockBar.object));
  lockBar.background->raycastTarget = false;

  GameObject* noSlots =
      ui::Panel(engine, r, "panelNoMoreSlots", palette::kAlert, "pill", kActionSize);
  ui::Place(RectOf(noSlots), {1, 0}, {1, 0}, kActionSize, kActionPos);
  noSlots->GetComponent<eng::Image>()->raycastTarget = false;
  ui::Label(engine, &noSlots->transform(), "label", "No free cells", font::kSmall,
            palette::kTextLight)
      ->bold = true;
  noSlots->SetActive(false);

  item->modelContainer = modelContainer;
  item->rocketName = name;
  item->priceText = buy.price;
  item->txtDamage = txtDamage;
  item->desc = desc;
  item->btnBuy = buy.button;
  item->btnRocketForAd = forAd.button;
  item->btnRocketForCrystal = forCrystal.button;
  item->btnRocketForCrystalDis = forCrystalDis.button;
  forCrystal.label->gameObject()->name = "crystalPriceText";
  forCrystalDis.label->gameObject()->name = "crystalPriceTextDis";
  item->crystalPriceText = forCrystal.label;
  item->crystalPriceTextDis = forCrystalDis.label;
  item->buyButtonIcon = buy.icon;
  item->lockedMessage = lockedMessage;
  item->lockedItemText = lockBar.bar;
  item->lockedRocketImage = lockedImage;
  item->panelNoMoreSlots = noSlots;
  item->topScaler = topScaler;

  // A clone of an inactive template starts inactive; the window switches each row on once filled.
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

  auto* window = w.root->AddComponent<ShopWindow>();
  window->container = w.container;
  window->btnClose = w.btnClose;
  window->content = scroll.content->gameObject();
  window->itemTemplate = BuildRowTemplate(engine, &w.root->transform());
}

}  // namespace game::scene
