// The crystal shop: a scroll list of product rows and a wait screen over the window while a
// purchase runs. A row: the pack's picture (or the no-adverts picture), its name, the crystals
// with a small crystal, the discount text, the "hot" mark and a buy button carrying the price.
#include <string>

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

eng::Image* Picture(eng::Engine& engine, Transform* parent, const std::string& name,
                    glm::vec4 color, const std::string& sprite, glm::vec2 size, glm::vec2 anchor,
                    glm::vec2 pos) {
  GameObject* o = ui::Panel(engine, parent, name, color, sprite, size);
  ui::Place(RectOf(o), anchor, anchor, size, pos);
  auto* image = o->GetComponent<eng::Image>();
  image->raycastTarget = false;
  return image;
}

GameObject* BuildRowTemplate(eng::Engine& engine, Transform* windowRoot) {
  GameObject* row =
      ui::Panel(engine, windowRoot, "itemTemplate", palette::kPanelInset, "rounded:36", kRowSize);
  Transform* t = &row->transform();
  auto* item = row->AddComponent<CrystalsShopItem>();
  item->m_icon =
      Picture(engine, t, "icon", palette::kCrystal, "crystal", {180, 180}, {0, 0.5f}, {20, 0});
  item->m_iconAds =
      Picture(engine, t, "iconAds", palette::kAdvert, "play", {180, 180}, {0, 0.5f}, {20, 0});
  item->m_name =
      ui::Label(engine, t, "name", "", font::kBody, palette::kText, eng::TextAnchor::MiddleLeft);
  ui::Place(RectOf(item->m_name->gameObject()), {0, 1}, {0, 1}, {380, 90}, {220, -20});
  item->m_amountLabel = ui::Label(engine, t, "amountLabel", "", font::kLarge, palette::kText,
                                  eng::TextAnchor::MiddleLeft);
  item->m_amountLabel->bold = true;
  ui::Place(RectOf(item->m_amountLabel->gameObject()), {0, 0}, {0, 0}, {260, 90}, {290, 30});
  item->m_amountIcon =
      Picture(engine, t, "amountIcon", palette::kCrystal, "crystal", {60, 60}, {0, 0}, {250, 75});
  item->m_discount = ui::Label(engine, t, "discount", "", font::kTiny, palette::kBadge);
  item->m_discount->bold = true;
  ui::Place(RectOf(item->m_discount->gameObject()), {0, 1}, {0, 1}, {160, 60}, {30, -10});
  item->m_hotIcon =
      Picture(engine, t, "hot", palette::kBadge, "star", {70, 70}, {1, 1}, {-20, -20});
  ui::ButtonParts buy =
      ui::MakeButton(engine, t, "btnBuy", "...", palette::kBuy, {240, 120}, "pill", font::kBody);
  ui::Place(RectOf(buy.object), {1, 0.5f}, {1, 0.5f}, {240, 120}, {-30, 0});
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

  auto* window = w.root->AddComponent<CrystalsShopWindow>();
  window->container = w.container;
  window->btnClose = w.btnClose;
  window->itemTemplate = BuildRowTemplate(engine, &w.root->transform());
  window->content = scroll.content->gameObject();
  window->topMargin = 20.0f;
  window->bottomMargin = 20.0f;
  window->m_waitScreen = wait;
  window->scrollRect = scroll.scroll;
  window->itemHeight = kRowSize.y + 24.0f;
}

}  // namespace game::scene
