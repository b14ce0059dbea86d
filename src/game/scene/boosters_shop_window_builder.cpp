// The boosters shop: a window with one list of rows, and the row template they are cloned from
// (kept inactive under the window object, outside the list).
//
// Row layout (900 × 330): the booster's icon on the left with its level caption "m_level" under
// it; beside them the description "m_desc" on top and, at the bottom, the values "m_mulCurr" >
// "m_mulNext" left of the buy button "btnBuy" (coin icon and price "m_price", a CanvasGroup for
// its transparency) with the tutorial finger's anchor "tutorialPos" on its centre.
//
// The window's close button calls onCloseClick (not the base close action, which would leave a
// tutorial step for play).
#include <string>

#include "engine/game_object.h"
#include "engine/ui_canvas_group.h"
#include "game/scene/icon_names.h"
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
constexpr glm::vec2 kBuySize{300, 120};
constexpr glm::vec2 kBuyPos{-30, 30};  // from the row's bottom-right corner
constexpr float kTextLeft = 230.0f;
constexpr float kTextWidth = kRowSize.x - kTextLeft - 30;
// The values share the buy button's centre line and the room left of it.
constexpr float kValuesLine = kBuyPos.y + kBuySize.y / 2;
constexpr float kValuesWidth = kRowSize.x + kBuyPos.x - kBuySize.x - 24 - kTextLeft;
constexpr float kArrowWidth = 50.0f;
constexpr float kValueWidth = (kValuesWidth - kArrowWidth) / 2;

// A text in the row with its box's top-left corner at `pos` from the row's top-left.
eng::Text* RowText(eng::Engine& engine, Transform* row, const std::string& name, float size,
                   glm::vec4 color, eng::TextAnchor alignment, glm::vec2 box, glm::vec2 pos,
                   const std::string& caption = "") {
  eng::Text* text = ui::Label(engine, row, name, caption, size, color, alignment);
  ui::Place(RectOf(text->gameObject()), {0, 1}, {0, 1}, box, pos);
  return text;
}

// One of the values on the buy button's line, `x` from the row's left edge.
eng::Text* ValueText(eng::Engine& engine, Transform* row, const std::string& name, glm::vec4 color,
                     eng::TextAnchor alignment, float width, float x,
                     const std::string& caption = "") {
  eng::Text* text = ui::OneLineLabel(engine, row, name, caption, font::kBody, color, alignment);
  ui::Place(RectOf(text->gameObject()), {0, 0}, {0, 0.5f}, {width, 70}, {x, kValuesLine});
  return text;
}

GameObject* BuildRowTemplate(eng::Engine& engine, Transform* windowRoot) {
  GameObject* row = ui::MakeRowTemplate(engine, windowRoot, kRowSize);
  Transform* r = &row->transform();
  auto* item = row->AddComponent<BoosterItem>();

  eng::Image* icon = ui::Icon(engine, r, "m_icon", palette::kTextLight, icons::kBoosters[0],
                              kIconSize, {0, 1}, {40, -40});
  eng::Text* level = RowText(engine, r, "m_level", font::kSmall, palette::kText,
                             eng::TextAnchor::MiddleCenter, {190, 60}, {20, -205});
  ui::OneLine(level);

  eng::Text* desc = RowText(engine, r, "m_desc", font::kSmall, palette::kText,
                            eng::TextAnchor::UpperLeft, {kTextWidth, 110}, {kTextLeft, -30});
  ui::FitBlock(desc);
  eng::Text* current = ValueText(engine, r, "m_mulCurr", palette::kTextMuted,
                                 eng::TextAnchor::MiddleLeft, kValueWidth, kTextLeft);
  ValueText(engine, r, "arrow", palette::kTextMuted, eng::TextAnchor::MiddleCenter, kArrowWidth,
            kTextLeft + kValueWidth, ">");
  eng::Text* next =
      ValueText(engine, r, "m_mulNext", palette::kTextGood, eng::TextAnchor::MiddleLeft,
                kValueWidth, kTextLeft + kValueWidth + kArrowWidth);

  // The price carries the affordable / alert colour, so it sits on a cream face inside the rim.
  ui::PriceButtonParts buy =
      ui::MakeCoinPriceButton(engine, r, "btnBuy", "m_price", "icon", palette::kAction, kBuySize);
  GameObject* button = buy.button->gameObject();
  ui::Place(RectOf(button), {1, 0}, {1, 0}, kBuySize, kBuyPos);
  button->AddComponent<eng::CanvasGroup>();
  GameObject* finger = eng::CreateUiObject(engine, "tutorialPos", &button->transform());
  ui::Place(RectOf(finger), {0.5f, 0.5f}, {10, 10});

  item->m_desc = desc;
  item->m_level = level;
  item->m_price = buy.price;
  item->m_icon = icon;
  item->m_buyButton = buy.button;
  item->m_mulCurr = current;
  item->m_mulNext = next;
  item->tutorialPos = finger;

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
