// The crystal shop: a scroll list of product rows and a wait screen over the window while a
// purchase runs. A row: the pack's picture (or the no-adverts picture), its name, the crystals
// with a small crystal, the discount text, the "hot" mark and a buy button carrying the price.
#include <string>

#include "game/scene/icon_names.h"
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/crystals_shop_item.h"
#include "game/ui/crystals_shop_window.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

constexpr glm::vec2 kRowSize{860, 260};
constexpr float kPicture = 180.0f;
constexpr float kTextLeft = 30 + kPicture + 30;
constexpr glm::vec2 kBuySize{240, 110};
constexpr float kBuyRight = 30.0f;
// The texts take the room between the picture and the buy button: the name on top, and under it
// the amount line — a small crystal, the amount and the discount.
constexpr float kTextWidth = kRowSize.x - kBuyRight - kBuySize.x - 20 - kTextLeft;
constexpr float kNameLine = -70.0f;  // centre lines, from the row's top edge
constexpr float kAmountLine = -170.0f;
constexpr float kAmountIcon = 56.0f;
constexpr float kAmountWidth = 150.0f;

GameObject* BuildRowTemplate(eng::Engine& engine, Transform* windowRoot) {
  GameObject* row = ui::MakeRowTemplate(engine, windowRoot, kRowSize);
  Transform* t = &row->transform();
  auto* item = row->AddComponent<CrystalsShopItem>();
  item->m_icon = ui::Icon(engine, t, "icon", palette::kTextLight, icons::kCrystal,
                          {kPicture, kPicture}, {0, 0.5f}, {30, 0});
  item->m_iconAds = ui::Icon(engine, t, "iconAds", palette::kTextLight, icons::kNoAdverts,
                             {kPicture, kPicture}, {0, 0.5f}, {30, 0});

  auto onLine = [](eng::Text* text, float x, float width, float line, float height) {
    ui::Place(RectOf(text->gameObject()), {0, 1}, {0, 0.5f}, {width, height}, {x, line});
  };
  item->m_name = ui::OneLineLabel(engine, t, "name", "", font::kBody, palette::kText,
                                  eng::TextAnchor::MiddleLeft);
  item->m_name->bold = false;
  onLine(item->m_name.get(), kTextLeft, kTextWidth, kNameLine, 80);

  item->m_amountIcon =
      ui::Icon(engine, t, "amountIcon", palette::kTextLight, icons::kCrystal,
               {kAmountIcon, kAmountIcon}, {0, 1}, {kTextLeft, kAmountLine + kAmountIcon / 2});
  const float amountLeft = kTextLeft + kAmountIcon + 12;
  item->m_amountLabel = ui::OneLineLabel(engine, t, "amountLabel", "", font::kLarge, palette::kText,
                                         eng::TextAnchor::MiddleLeft);
  onLine(item->m_amountLabel.get(), amountLeft, kAmountWidth, kAmountLine, 80);
  const float discountLeft = amountLeft + kAmountWidth + 10;
  item->m_discount = ui::OneLineLabel(engine, t, "discount", "", font::kSmall, palette::kAlert,
                                      eng::TextAnchor::MiddleLeft);
  onLine(item->m_discount.get(), discountLeft, kTextLeft + kTextWidth - discountLeft, kAmountLine,
         60);

  item->m_hotIcon =
      ui::Icon(engine, t, "hot", palette::kBadge, "star", {60, 60}, {1, 1}, {-14, -12});
  ui::ButtonParts buy =
      ui::MakeButton(engine, t, "btnBuy", "...", palette::kBuy, kBuySize, "pill", font::kBody);
  ui::Place(RectOf(buy.object), {1, 0.5f}, {1, 0.5f}, kBuySize, {-kBuyRight, 0});
  item->m_priceText = buy.label;
  item->m_buyButton = buy.button;
  row->SetActive(false);
  return row;
}

}  // namespace

void BuildCrystalsShopWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.panelSize = {960, 1500};
  ui::WindowParts w =
      ui::MakeWindowSkeleton(engine, uiRoot, CrystalsShopWindow::kName, "Crystals", style);
  ui::ScrollParts scroll =
      ui::MakeScrollView(engine, &w.body->gameObject()->transform(), "scroll", 24.0f);

  GameObject* wait = ui::Panel(engine, &w.container->transform(), "waitScreen", palette::kDim, "");
  ui::Stretch(RectOf(wait));
  eng::Text* waitText = ui::Label(engine, &wait->transform(), "label", "Please wait...",
                                  font::kLarge, palette::kTextLight);
  ui::Stretch(RectOf(waitText->gameObject()));
  wait->SetActive(false);

  auto* window = ui::AddWindow<CrystalsShopWindow>(w);
  window->itemTemplate = BuildRowTemplate(engine, &w.root->transform());
  window->content = scroll.content->gameObject();
  window->topMargin = 20.0f;
  window->bottomMargin = 20.0f;
  window->m_waitScreen = wait;
  window->scrollRect = scroll.scroll;
  window->itemHeight = kRowSize.y + 24.0f;
}

}  // namespace game::scene
