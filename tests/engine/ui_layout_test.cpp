// Layout groups and size fitting.
#include <functional>
#include <vector>

#include "ui_fixture.h"

namespace ui_layout_test {

using eng::GridLayoutGroup;
using eng::Rect;
using eng::RectTransform;
using eng::VerticalLayoutGroup;
using uitest::ExpectRect;

class LayoutTest : public uitest::UiFixture {
 protected:
  // The object must have a RectTransform, because ScreenOf dereferences the result unchecked; Box
  // objects do.
  RectTransform* RectOf(eng::GameObject* go) { return go->GetComponent<RectTransform>(); }
  Rect ScreenOf(eng::GameObject* go) { return RectOf(go)->ScreenRect(); }
};

// A 500 × 1000 list at (100, 100) (top at 1100) with rows 100, 150 and 50 high, padding
// left 10 right 20 top 30 bottom 40 and spacing 5: the inner area is 470 × 930.
class VerticalListTest : public LayoutTest {
 protected:
  VerticalListTest() {
    list = Box("list", nullptr, 100, 100, 500, 1000);
    group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    // Creation order is the order from top to bottom. The zero positions are placeholders that the
    // group replaces, while the width of 100 shows only when the group doesn't control widths.
    for (float h : {100.0f, 150.0f, 50.0f})
      rows.push_back(Box("row" + std::to_string(rows.size()), &list->transform(), 0, 0, 100, h));
  }
  eng::GameObject* list = nullptr;
  VerticalLayoutGroup* group = nullptr;
  std::vector<eng::GameObject*> rows;
};

TEST_F(VerticalListTest, PlacesRowsWithPaddingSpacingAndAlignment) {
  struct Case {
    const char* name;
    std::function<void(VerticalLayoutGroup*)> setUp;
    Rect expected[3];
  };
  // The inner top is 1100 - 30 = 1070, so by default the rows' bottoms are 1070 - 100 = 970, 970 -
  // 5 - 150 = 815 and 815 - 5 - 50 = 760.
  const Case cases[] = {
      {"defaults stretch the width",
       [](VerticalLayoutGroup*) {},
       {{110, 970, 470, 100}, {110, 815, 470, 150}, {110, 760, 470, 50}}},
      {"own widths, aligned right",
       [](VerticalLayoutGroup* g) {
         // Uncontrolled rows keep their width of 100, so right alignment puts x at 110 + 470 - 100
         // = 480.
         g->childControlWidth = false;
         g->childAlignment = eng::TextAnchor::UpperRight;
       },
       {{480, 970, 100, 100}, {480, 815, 100, 150}, {480, 760, 100, 50}}},
      {"centred block",
       [](VerticalLayoutGroup* g) {
         // Horizontally each row is centred by itself, x = 110 + (470 - 100) / 2 = 295; vertically
         // the rows move as one block.
         g->childControlWidth = false;
         g->childAlignment = eng::TextAnchor::MiddleCenter;
       },
       // 310 of 930 used: 310 above, 310 below.
       {{295, 660, 100, 100}, {295, 505, 100, 150}, {295, 450, 100, 50}}},
      {"block at the bottom",
       [](VerticalLayoutGroup* g) { g->childAlignment = eng::TextAnchor::LowerLeft; },
       {{110, 350, 470, 100}, {110, 195, 470, 150}, {110, 140, 470, 50}}},
      {"heights shared out",
       [](VerticalLayoutGroup* g) {
         // This case replaces the rows' own heights, and the loop below restores only widths. It
         // therefore comes last: a later case would not start from heights of 100, 150 and 50.
         g->childControlHeight = true;
         g->childForceExpandHeight = true;
       },
       // (930 - 2 × 5) / 3 each: rows without a preferred height split the room.
       {{110, 1070 - 306.667f, 470, 306.667f},
        {110, 1070 - 311.667f - 306.667f, 470, 306.667f},
        {110, 140, 470, 306.667f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A default-constructed group supplies the defaults, which undoes what the previous case set.
    // Padding and spacing are left out because no case changes them.
    VerticalLayoutGroup fresh;
    group->childControlWidth = fresh.childControlWidth;
    group->childControlHeight = fresh.childControlHeight;
    group->childForceExpandWidth = fresh.childForceExpandWidth;
    group->childForceExpandHeight = fresh.childForceExpandHeight;
    group->childAlignment = fresh.childAlignment;
    // The stretched cases leave rows 470 wide, so the width has to go back to 100 before a case
    // that keeps the rows' own widths.
    for (eng::GameObject* r : rows) RectOf(r)->sizeDelta.x = 100;
    c.setUp(group);
    ui().RebuildLayout();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      ExpectRect(ScreenOf(rows[i]), c.expected[i], 0.01f);
    }
  }
}

TEST_F(VerticalListTest, InactiveAndIgnoredRowsTakeNoRoom) {
  rows[1]->SetActive(false);
  Step();
  // With row 1 out, its height and one spacing go too: 1070 - 100 - 5 - 50 = 915.
  ExpectRect(ScreenOf(rows[2]), {110, 915, 470, 50});  // moved up into row 1's place

  rows[1]->SetActive(true);
  auto* free = rows[0]->AddComponent<eng::LayoutElement>();
  free->ignoreLayout = true;
  RectOf(rows[0])->anchoredPosition = {0, 0};
  // Anchors at the parent's bottom-left corner make position (0, 0) mean the list's corner at
  // (100, 100), whatever the earlier layout pass left there.
  RectOf(rows[0])->anchorMin = RectOf(rows[0])->anchorMax = glm::vec2(0.0f);
  Step();
  // The width of 470 remains from the first Step, when the group still controlled this row.
  ExpectRect(ScreenOf(rows[0]), {100, 100, 470, 100});  // left where it was put
  // Row 1 is now the first row laid out: 1070 - 150 = 920.
  ExpectRect(ScreenOf(rows[1]), {110, 920, 470, 150});
}

TEST_F(VerticalListTest, ContentSizeFitterGrowsWithTheRows) {
  auto* fitter = list->AddComponent<eng::ContentSizeFitter>();
  fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
  Step();
  EXPECT_FLOAT_EQ(RectOf(list)->size().y, 30 + 100 + 5 + 150 + 5 + 50 + 40);
  EXPECT_FLOAT_EQ(RectOf(list)->size().x, 500);  // horizontal is unconstrained

  Box("row3", &list->transform(), 0, 0, 100, 200);
  Step();
  EXPECT_FLOAT_EQ(RectOf(list)->size().y, 380 + 5 + 200);
  rows[1]->SetActive(false);
  Step();
  // Hiding a row takes away its height and one spacing, 150 + 5.
  EXPECT_FLOAT_EQ(RectOf(list)->size().y, 585 - 155);
}

TEST_F(VerticalListTest, ControlledHeightsComeFromLayoutElementsAndNestedGroups) {
  group->childControlHeight = true;
  rows[0]->AddComponent<eng::LayoutElement>()->preferredHeight = 120;
  // A nested group reports a preferred height built from its own rows, and the outer group uses it
  // in place of the 150 set on the row.
  auto* nested = rows[1]->AddComponent<VerticalLayoutGroup>();
  nested->padding.top = 5;
  nested->spacing = 10;
  Box("a", &rows[1]->transform(), 0, 0, 10, 40);
  Box("b", &rows[1]->transform(), 0, 0, 10, 40);
  auto* minOnly = rows[2]->AddComponent<eng::LayoutElement>();
  // With no preferred height the minimum decides, so the row shrinks from 50 to 30. The three rows
  // fill far less than 930, and the rest is not shared out because height expansion is not
  // switched on.
  minOnly->minHeight = 30;
  ui().RebuildLayout();
  EXPECT_FLOAT_EQ(RectOf(rows[0])->size().y, 120);
  EXPECT_FLOAT_EQ(RectOf(rows[1])->size().y, 95);  // 5 + 40 + 10 + 40
  EXPECT_FLOAT_EQ(RectOf(rows[2])->size().y, 30);
  // The nested group placed its own rows inside the width it was given.
  ExpectRect(ScreenOf(rows[1]->transform().GetChild(1)->gameObject()),
             {110, 1070 - 120 - 5 - 95, 470, 40});
}

TEST_F(LayoutTest, HorizontalListKeepsWidthsAndFillsTheHeight) {
  eng::GameObject* bar = Box("bar", nullptr, 0, 0, 600, 200);
  // Here the stretched axis is the height, from 20 to 200, while widths stay: the second box
  // starts at 100 + 10 = 110.
  bar->AddComponent<eng::HorizontalLayoutGroup>()->spacing = 10;
  eng::GameObject* a = Box("a", &bar->transform(), 0, 0, 100, 20);
  eng::GameObject* b = Box("b", &bar->transform(), 0, 0, 150, 20);
  ui().RebuildLayout();
  ExpectRect(ScreenOf(a), {0, 0, 100, 200});
  ExpectRect(ScreenOf(b), {110, 0, 150, 200});
}

// A 1080 × 1000 grid at the origin (top at 1000), cells 100 × 80 with spacing 10 × 20,
// padding left 5 and top 7, three columns, seven cells.
class GridTest : public LayoutTest {
 protected:
  GridTest() {
    panel = Box("grid", nullptr, 0, 0, 1080, 1000);
    grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 20};
    grid->padding.left = 5;
    grid->padding.top = 7;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    // Cells start at 1 × 1, so the 100 × 80 seen in the tests can only come from cellSize.
    for (int i = 0; i < 7; ++i)
      cells.push_back(Box("cell" + std::to_string(i), &panel->transform(), 0, 0, 1, 1));
  }
  // Screen rect of the cell at (column, row) counted from the top-left.
  static Rect Slot(int col, int row) { return {5.0f + col * 110, 913.0f - row * 100, 100, 80}; }

  eng::GameObject* panel = nullptr;
  GridLayoutGroup* grid = nullptr;
  std::vector<eng::GameObject*> cells;
};

TEST_F(GridTest, FillsRowsFromTheStartCorner) {
  struct Case {
    GridLayoutGroup::Corner corner;
    int col[7], row[7];
  };
  using C = GridLayoutGroup::Corner;
  // Entry i of col and row is the slot of cell i. The start corner mirrors the order inside the 3
  // × 3 block, but the block stays at the panel's upper left: from UpperRight the first cell is at
  // x = 225, not at the panel's right edge.
  const Case cases[] = {
      {C::UpperLeft, {0, 1, 2, 0, 1, 2, 0}, {0, 0, 0, 1, 1, 1, 2}},
      {C::UpperRight, {2, 1, 0, 2, 1, 0, 2}, {0, 0, 0, 1, 1, 1, 2}},
      {C::LowerLeft, {0, 1, 2, 0, 1, 2, 0}, {2, 2, 2, 1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.corner));
    grid->startCorner = c.corner;
    ui().RebuildLayout();
    for (int i = 0; i < 7; ++i) {
      SCOPED_TRACE(i);
      ExpectRect(ScreenOf(cells[i]), Slot(c.col[i], c.row[i]));
    }
  }
  EXPECT_EQ(grid->GridShape(7), glm::ivec2(3, 3));
  // The shape is (columns, rows), and fewer cells than constraintCount give fewer columns.
  EXPECT_EQ(grid->GridShape(2), glm::ivec2(2, 1));
}

TEST_F(GridTest, SkipsInactiveCellsAndReportsItsPreferredSize) {
  cells[1]->SetActive(false);
  ui().RebuildLayout();
  // Slots are counted over active cells only, so cell 2 becomes the second and cell 4 the fourth,
  // which opens row 1.
  ExpectRect(ScreenOf(cells[2]), Slot(1, 0));
  ExpectRect(ScreenOf(cells[4]), Slot(0, 1));
  // Six cells in three columns: two rows.
  EXPECT_EQ(grid->PreferredSize(), glm::vec2(5 + 320, 7 + 2 * 80 + 20));

  cells[1]->SetActive(true);
  auto* fitter = panel->AddComponent<eng::ContentSizeFitter>();
  fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
  Step();
  // Seven active cells again need three rows, so the panel shrinks from 1000 to 287.
  EXPECT_FLOAT_EQ(RectOf(panel)->size().y, 7 + 3 * 80 + 2 * 20);
}

TEST_F(GridTest, FlexibleConstraintFitsAsManyColumnsAsTheWidthAllows) {
  grid->constraint = GridLayoutGroup::Constraint::Flexible;
  // Four cells need 5 + 4 × 100 + 3 × 10 = 435 of these 445, and a fifth would need 545.
  RectOf(panel)->sizeDelta.x = 5 + 4 * 110;  // room for four cells and their spacing
  ui().RebuildLayout();
  EXPECT_EQ(grid->GridShape(7), glm::ivec2(4, 2));
  ExpectRect(ScreenOf(cells[4]), Slot(0, 1));

  grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  // With the rows fixed, the columns follow by rounding up: 7 / 2 gives 4.
  grid->constraintCount = 2;
  EXPECT_EQ(grid->GridShape(7), glm::ivec2(4, 2));
}

}  // namespace
