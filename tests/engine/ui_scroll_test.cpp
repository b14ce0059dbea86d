// Scroll views: normalized position, drags that become scrolls, clipping and clamping.
#include <cmath>
#include <vector>

#include "engine/log_ids.h"
#include "ui_fixture.h"

namespace ui_scroll_test {

using eng::Button;
using eng::RectTransform;
using eng::ScrollRect;

// A 600 × 800 list at (240, 560) whose viewport top is at y = 1360, with ten 200-high rows:
// 2000 units of content, 1200 of travel.
class ScrollTest : public uitest::UiFixture {
 protected:
  ScrollTest() {
    eng::GameObject* view = Box("scroll", nullptr, 240, 560, 600, 800);
    scroll = view->AddComponent<ScrollRect>();
    eng::GameObject* vp = eng::CreateUiObject(engine, "viewport", &view->transform());
    vp->GetComponent<RectTransform>()->Stretch();
    vp->AddComponent<eng::RectMask2D>();
    vp->AddComponent<eng::Image>();  // catches drags between rows
    eng::GameObject* c = eng::CreateUiObject(engine, "content", &vp->transform());
    content = c->GetComponent<RectTransform>();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    c->AddComponent<eng::VerticalLayoutGroup>();
    c->AddComponent<eng::ContentSizeFitter>()->verticalFit =
        eng::ContentSizeFitter::FitMode::PreferredSize;
    scroll->viewport = vp->GetComponent<RectTransform>();
    scroll->content = content;
    for (int i = 0; i < 10; ++i) AddRow();
    ui().RebuildLayout();
  }

  Button* AddRow() {
    Button* b =
        ButtonBox("row" + std::to_string(rows.size()), content->transform(), 0, 0, 100, 200);
    rows.push_back(b);
    clicks.push_back(uitest::CountClicks(b));
    return b;
  }
  int TotalClicks() const {
    int n = 0;
    for (const auto& c : clicks) n += *c;
    return n;
  }
  float ContentBottom() { return content->ScreenRect().y; }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<Button*> rows;
  std::vector<std::shared_ptr<int>> clicks;
};

TEST_F(ScrollTest, RowsStartAtTheTopOfTheViewport) {
  uitest::ExpectRect(content->ScreenRect(), {240, -640, 600, 2000});
  uitest::ExpectRect(rows[0]->GetComponent<RectTransform>()->ScreenRect(), {240, 1160, 600, 200});
  uitest::ExpectRect(rows[3]->GetComponent<RectTransform>()->ScreenRect(), {240, 560, 600, 200});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollTest, NormalizedPositionIsClampedAndMovesTheContent) {
  const struct {
    float set, read, contentBottom;
  } cases[] = {
      {0.0f, 0.0f, 560},  {0.25f, 0.25f, 260}, {1.0f, 1.0f, -640},
      {-3.0f, 0.0f, 560}, {5.0f, 1.0f, -640},  {0.5f, 0.5f, -40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    scroll->SetVerticalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.read, 1e-5);
    EXPECT_NEAR(ContentBottom(), c.contentBottom, 1e-3);
    Step();  // the per-frame clamp leaves a valid position alone
    EXPECT_NEAR(ContentBottom(), c.contentBottom, 1e-3);
  }
  scroll->SetVerticalNormalizedPosition(NAN);
  EXPECT_NEAR(ContentBottom(), -40, 1e-3);
  EXPECT_TRUE(eng::Log::Contains(eng::UiLog::ScrollNotANumber));
}

TEST_F(ScrollTest, DraggingScrollsTheContentAndDoesNotClick) {
  Down({540, 1060});  // on row 1
  EXPECT_TRUE(rows[1]->IsPressed());
  Move({540, 1160});
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_FALSE(rows[1]->IsPressed());
  Move({540, 1360});
  Up({540, 1360});
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_EQ(TotalClicks(), 0);
  // The content followed the pointer all the way from the press point.
  EXPECT_NEAR(ContentBottom(), -640 + 300, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5);
}

TEST_F(ScrollTest, AWobbleBelowTheThresholdStillClicks) {
  const float small = ui().DragThresholdPixels() - 1.0f;
  Down({540, 1060});
  Move({540, 1060 + small});
  Up({540, 1060 + small});
  EXPECT_EQ(*clicks[1], 1);
  EXPECT_EQ(TotalClicks(), 1);
  EXPECT_NEAR(ContentBottom(), -640, 1e-3);
}

TEST_F(ScrollTest, DragsStopAtTheEnds) {
  Down({540, 1000});
  Move({540, 500});  // pulling the list down at the top: nothing above to show
  Up({540, 500});
  EXPECT_NEAR(ContentBottom(), -640, 1e-3);

  Down({540, 700});
  Move({540, 5000});  // far past the last row
  EXPECT_NEAR(ContentBottom(), 560, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5);
  Move({540, 4900});  // turning back moves at once; no slack was stored up
  Up({540, 4900});
  EXPECT_NEAR(ContentBottom(), 460, 1e-3);
}

TEST_F(ScrollTest, RowsOutsideTheViewportCannotBeHit) {
  // Row 5 lies at y 160..360, below the viewport: the tap there reaches nothing.
  Tap({540, 260});
  EXPECT_EQ(TotalClicks(), 0);
  EXPECT_FALSE(ui().IsPointerOverUI({540, 260}));
  EXPECT_FALSE(ui().ButtonCenter(rows[5]).has_value());

  // Scrolled into view it clicks.
  scroll->SetVerticalNormalizedPosition(0.5f);  // row 5 now at 760..960
  const auto center = ui().ButtonCenter(rows[5]);
  ASSERT_TRUE(center.has_value());
  Tap(*center);
  EXPECT_EQ(*clicks[5], 1);
}

TEST_F(ScrollTest, ShrinkingContentIsPulledBackInRange) {
  scroll->SetVerticalNormalizedPosition(0.0f);
  for (int i = 5; i < 10; ++i) rows[i]->gameObject()->SetActive(false);
  Step();
  EXPECT_NEAR(content->size().y, 1000, 1e-3);  // inactive rows take no room
  EXPECT_NEAR(ContentBottom(), 560, 1e-3);     // no gap below the last row
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5);

  for (int i = 3; i < 5; ++i) rows[i]->gameObject()->SetActive(false);
  Step();  // shorter than the viewport: it sits at the top
  uitest::ExpectRect(content->ScreenRect(), {240, 760, 600, 600});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(ContentBottom(), 760, 1e-3);
}

TEST_F(ScrollTest, SettingThePositionRightAfterAddingRowsUsesTheNewSize) {
  AddRow();
  AddRow();  // 2400 units now, laid out only at the end of the frame...
  scroll->SetVerticalNormalizedPosition(0.0f);  // ...but the setter lays out first
  EXPECT_NEAR(content->size().y, 2400, 1e-3);
  EXPECT_NEAR(ContentBottom(), 560, 1e-3);
}

TEST_F(ScrollTest, HorizontalScrolling) {
  scroll->horizontal = true;
  scroll->vertical = false;
  content->GetComponent<eng::VerticalLayoutGroup>()->SetEnabled(false);
  content->GetComponent<eng::ContentSizeFitter>()->SetEnabled(false);
  content->anchorMin = content->anchorMax = {0, 1};
  content->pivot = {0, 1};
  content->sizeDelta = {1800, 800};
  content->anchoredPosition = {0, 0};
  scroll->SetHorizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(content->ScreenRect().x, 240 - 1200, 1e-3);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-5);
  scroll->SetHorizontalNormalizedPosition(0.0f);
  Down({700, 900});
  Move({400, 1200});  // drags follow only the scrolling axis
  Up({400, 1200});
  EXPECT_NEAR(content->ScreenRect().x, 240 - 300, 1e-3);
  EXPECT_NEAR(content->ScreenRect().y, 560, 1e-3);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-5);
}

}  // namespace

namespace ui_scroll_test {

// The wheel and the keyboard reach the list under the pointer, as a drag of the same distance
// would; anywhere else (off the list, off every graphic) nothing scrolls.
TEST_F(ScrollTest, AScrollAtAPointMovesTheListThereAndNothingElsewhere) {
  const float bottom = ContentBottom();
  EXPECT_TRUE(ui().ScrollAt({500, 900}, {0, 300}));
  ui().RebuildLayout();
  EXPECT_FLOAT_EQ(ContentBottom(), bottom + 300.0f) << "later rows come up";
  EXPECT_TRUE(ui().ScrollAt({500, 900}, {0, -5000}));
  ui().RebuildLayout();
  EXPECT_FLOAT_EQ(ContentBottom(), bottom) << "clamped at the top";
  EXPECT_FALSE(ui().ScrollAt({50, 50}, {0, 300})) << "off the list";
  ui().RebuildLayout();
  EXPECT_FLOAT_EQ(ContentBottom(), bottom);
}

}  // namespace
