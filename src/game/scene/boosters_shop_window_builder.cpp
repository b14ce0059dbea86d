// The boosters shop: a window with one list of rows, and the row template they are cloned from
// (kept inactive under the window object, outside the list).
//
// Row layout (900 × 330): the booster's icon on the left with its level caption "m_level" under
// it; beside them the description "m_desc" and the values "m_mulCurr" → "m_mulNext"; at the bottom
// right the buy button "btnBuy" (coin icon and price "m_price", a CanvasGroup for its
// transparency) with the tutorial finger's anchor "tutorialPos" on its centre.
//
// The window's close button calls onCloseClick (not the base close action, which would leave a
// tutorial step for play).
#include <string>

#include "engine/game_object.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_layout.h"
#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/booster_item.h"
#include "game/ui/boosters_shop_window.h"

namespace game::scene {

namespace {

using eng::GameObject;
using eng::Transform;
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;

constexpr glm::vec2 kRowSize{900, 330};
constexpr glm::vec2 kIconSize{150, 150};
constexpr glm::vec2 kBuySize{340, 120};
constexpr float kTextLeft = 230.0f;

eng::Text* RowText(eng::Engine& engine, Transform* row, const std::string& name, float size,
                   glm::vec4 color, eng::TextAnchor alignment, glm::vec2 box, glm::vec2 pos,
                   const std::string& caption = "") {
  eng::Text* text = ui::Label(engine, row, name, caption, size, color, alignment);
  ui::Place(RectOf(text->gameObject()), {0, 1}, {0, 1}, box, pos);
  return text;
}

GameObject* BuildRowTemplate(eng::Engine& engine, Transform* windowRoot) {
  GameObject* row =
      ui::Panel(engine, windowRoot, "itemTemplate", palette::kPanelInset, "rounded:36", kRowSize);
  auto* element = row->AddComponent<eng::LayoutElement>();
  element->preferredHeight = kRowSize.y;
  element->minHeight = kRowSize.y;
  Transform* r = &row->transform();
  auto* item = row->AddComponent<BoosterItem>();

  GameObject* icon = ui::Panel(engine, r, "m_icon", palette::kAction, "star", kIconSize);
  ui::Place(RectOf(icon), {0, 1}, {0, 1}, kIconSize, {40, -40});
  icon->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* level = RowText(engine, r, "m_level", font::kSmall, palette::kText,
                             eng::TextAnchor::MiddleCenter, {190, 60}, {20, -205});
  level->bold = true;
  level->wrap = false;
  level->bestFit = true;

  const float textWidth = kRowSize.x - kTextLeft - 30;
  eng::Text* desc = RowText(engine, r, "m_desc", font::kSmall, palette::kText,
                            eng::TextAnchor::UpperLeft, {textWidth, 110}, {kTextLeft, -30});
  eng::Text* current = RowText(engine, r, "m_mulCurr", font::kBody, palette::kTextMuted,
                               eng::TextAnchor::MiddleLeft, {180, 70}, {kTextLeft, -150});
  current->bold = true;
  current->wrap = false;
  current->bestFit = true;
  RowText(engine, r, "arrow", font::kBody, palette::kTextMuted, eng::TextAnchor::MiddleCenter,
          {60, 70}, {kTextLeft + 180, -150}, ">");
  eng::Text* next = RowText(engine, r, "m_mulNext", font::kBody, palette::kBuy,
                            eng::TextAnchor::MiddleLeft, {180, 70}, {kTextLeft + 240, -150});
  next->bold = true;
  next->wrap = false;
  next->bestFit = true;

  // The price carries the affordable / alert colour, so it sits on a cream face inside the rim.
  ui::ButtonParts buy = ui::MakeButton(engine, r, "btnBuy", "", palette::kAction, kBuySize, "pill",
                                       font::kBody, false);
  ui::Place(RectOf(buy.object), {1, 0}, {1, 0}, kBuySize, {-30, 30});
  buy.object->AddComponent<eng::CanvasGroup>();
  GameObject* face =
      ui::Panel(engine, &buy.object->transform(), "face", palette::kPanel, "pill", kBuySize);
  ui::Stretch(RectOf(face), 10.0f);
  face->GetComponent<eng::Image>()->raycastTarget = false;
  GameObject* coin =
      ui::Panel(engine, &face->transform(), "icon", palette::kCoin, "coin", {70, 70});
  ui::Place(RectOf(coin), {0, 0.5f}, {0, 0.5f}, {70, 70}, {18, 0});
  coin->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Text* price =
      ui::Label(engine, &face->transform(), "m_price", "0", font::kBody, palette::kBuy);
  ui::Stretch(RectOf(price->gameObject()), eng::Padding{100, 16, 0, 0});
  price->bold = true;
  price->wrap = false;
  price->bestFit = true;
  GameObject* finger = eng::CreateUiObject(engine, "tutorialPos", &buy.object->transform());
  ui::Place(RectOf(finger), {0.5f, 0.5f}, {10, 10});

  item->m_desc = desc;
  item->m_level = level;
  item->m_price = price;
  item->m_icon = icon->GetComponent<eng::Image>();
  item->m_buyButton = buy.button;
  item->m_mulCurr = current;
  item->m_mulNext = next;
  item->tutorialPos = finger;

  // A clone of an inactive template starts inactive; the window switches each row on.
  row->SetActive(false);
  return row;
}

}  // namespace

void BuildBoostersShopWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.panelSize = {1000, 1360};
  style.panelOffset = {0, -40};
  ui::WindowParts w =
      ui::MakeWindowSkeleton(engine, uiRoot, BoostersShopWindow::kName, "Boosters", style);
  ui::ScrollParts scroll =
      ui::MakeScrollView(engine, &w.body->gameObject()->transform(), "scroll", 24.0f);

  auto* window = w.root->AddComponent<BoostersShopWindow>();
  window->container = w.container;
  window->content = scroll.content->gameObject();
  window->itemTemplate = BuildRowTemplate(engine, &w.root->transform());
  eng::Ref<BoostersShopWindow> ref(window);
  w.btnClose->onClick.AddListener([ref] {
    if (ref) ref->onCloseClick();
  });
}

}  // namespace game::scene
