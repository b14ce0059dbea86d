// RectTransform placement: anchors, pivot, size and scale to screen rectangles.
#include <cmath>
#include <functional>

#include "engine/log_ids.h"
#include "ui_fixture.h"

namespace ui_rect_test {

using eng::Rect;
using eng::RectTransform;
using uitest::ExpectRect;

// Element coordinates here are canvas units with y pointing up, while ScreenRect() answers in
// pixels. The expectations without a SetSize call rely on a 1080 × 1920 screen where one unit is
// one pixel. No test steps a frame before reading, so a rectangle has to follow the fields as soon
// as they are written.
class RectTransformTest : public uitest::UiFixture {
 protected:
  // A null parent means the canvas root. Several tests lean on what a fresh element starts with:
  // anchors and pivot at the centre of the parent.
  RectTransform* Element(eng::Transform* parent = nullptr) {
    return eng::CreateUiObject(engine, "e", parent ? parent : root())
        ->GetComponent<RectTransform>();
  }
};

// The input fields feed straight into the element. The expected rectangle is a function because
// stretched and edge-anchored cases depend on the canvas size, which differs between the two
// screens.
struct PlacementCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  // Expected rectangle in canvas units for a canvas of W × H units.
  std::function<Rect(float W, float H)> expected;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheScreenRectOnTwoScreens) {
  const PlacementCase cases[] = {
      {"centred",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {200, 100},
       {0, 0},
       [](float W, float H) {
         return Rect{W / 2 - 100, H / 2 - 50, 200, 100};
       }},
      {"centred anchor, top-left pivot, moved",
       {.5f, .5f},
       {.5f, .5f},
       {0, 1},
       {200, 100},
       {10, -20},
       [](float W, float H) {
         // The pivot lands at (W/2 + 10, H/2 - 20). It is the top-left corner, so the bottom edge
         // lies another 100 lower, at H/2 - 120.
         return Rect{W / 2 + 10, H / 2 - 120, 200, 100};
       }},
      {"stretched with insets",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {-30, -70},
       {-5, -5},
       [](float W, float H) {
         // With stretched anchors sizeDelta is added to the parent's size. The centred pivot
         // splits it into insets of 15 and 35, then the move by -5 leaves 10 on the left and 30 at
         // the bottom.
         return Rect{10, 30, W - 30, H - 70};
       }},
      {"top-left corner",
       {0, 1},
       {0, 1},
       {0, 1},
       {300, 150},
       {50, -60},
       [](float, float H) {
         // The top edge is at H - 60, and taking off the height of 150 gives H - 210.
         return Rect{50, H - 210, 300, 150};
       }},
      {"bottom-right corner",
       {1, 0},
       {1, 0},
       {1, 0},
       {100, 100},
       {-10, 10},
       [](float W, float) {
         return Rect{W - 110, 10, 100, 100};
       }},
      {"top bar",
       {0, 1},
       {1, 1},
       {.5f, 1},
       {-40, 200},
       {0, -100},
       [](float W, float H) {
         // The two axes mix: x stretches and loses 20 on each side, while y has a fixed height of
         // 200 hanging from H - 100.
         return Rect{20, H - 300, W - 40, 200};
       }},
      {"right half",
       {.5f, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {0, 0},
       [](float W, float H) {
         return Rect{W / 2, 0, W / 2, H};
       }},
  };
  struct ScreenCase {
    int w, h;
  };
  // The first screen gives a scale of 1. The second gives sqrt(2340 / 1920), about 1.104, so the
  // canvas is about 978 × 2120 units: narrower than 1080 although the screen is just as wide.
  for (const ScreenCase screen : {ScreenCase{1080, 1920}, ScreenCase{1080, 2340}}) {
    engine.screen.SetSize(screen.w, screen.h);
    // Match 0.5 is the geometric mean of the two ratios.
    const float sf = std::sqrt((screen.w / 1080.0f) * (screen.h / 1920.0f));
    for (const PlacementCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(screen.h));
      // Elements of earlier cases stay on the canvas. That does no harm, because siblings do not
      // influence each other's placement without a layout group.
      RectTransform* rt = Element();
      rt->anchorMin = c.anchorMin;
      rt->anchorMax = c.anchorMax;
      rt->pivot = c.pivot;
      rt->sizeDelta = c.sizeDelta;
      rt->anchoredPosition = c.anchoredPosition;
      const Rect u = c.expected(screen.w / sf, screen.h / sf);
      ExpectRect(rt->ScreenRect(), Rect{u.x * sf, u.y * sf, u.width * sf, u.height * sf}, 0.05f);
      // size() stays in canvas units, so it is compared without the factor sf that the screen
      // rectangle needs.
      EXPECT_NEAR(rt->size().x, u.width, 0.01f);
      EXPECT_NEAR(rt->size().y, u.height, 0.01f);
    }
  }
}

TEST_F(RectTransformTest, LocalScaleScalesAroundThePivotAndCarriesToChildren) {
  RectTransform* centred = Element();
  centred->sizeDelta = {400, 400};
  centred->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
  // 400 units at half scale are 200 pixels around the centre (540, 960), hence 440 and 860.
  ExpectRect(centred->ScreenRect(), {440, 860, 200, 200});
  RectTransform* filler = Element(centred->transform());
  filler->Stretch();
  // The child fills the parent's unscaled 400 units and is then shrunk with it, so both cover the
  // same pixels.
  ExpectRect(filler->ScreenRect(), {440, 860, 200, 200});

  // Pivot at the bottom-left: the element grows up and to the right from there.
  RectTransform* corner = Element();
  corner->anchorMin = corner->anchorMax = corner->pivot = glm::vec2(0.0f);
  corner->anchoredPosition = {100, 100};
  corner->sizeDelta = {200, 100};
  corner->transform()->SetLocalScale({2, 2, 1});
  ExpectRect(corner->ScreenRect(), {100, 100, 400, 200});
  RectTransform* inner = Element(corner->transform());
  inner->anchorMin = inner->anchorMax = inner->pivot = glm::vec2(0.0f);
  inner->anchoredPosition = {10, 10};
  inner->sizeDelta = {50, 50};
  // The parent's scale doubles the child's offset as well as its size: 100 + 2 × 10 = 120, and 2 ×
  // 50 = 100.
  ExpectRect(inner->ScreenRect(), {120, 120, 100, 100});

  // A mirrored element still covers a box of positive size.
  corner->transform()->SetLocalScale({-1, 1, 1});
  // The pivot stays at x = 100 and the 200 units now run left from it to -100. The rectangle is
  // reordered so that its width stays positive.
  ExpectRect(corner->ScreenRect(), {-100, 100, 200, 100});
}

TEST_F(RectTransformTest, RectIsRelativeToThePivot) {
  RectTransform* rt = Element();
  rt->pivot = {0.25f, 1.0f};
  rt->sizeDelta = {200, 100};
  // The origin is the pivot, so the left edge is at -0.25 × 200 and the bottom edge at -1 × 100.
  ExpectRect(rt->rect(), {-50, -100, 200, 100});
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
  RectTransform* rt = Element();
  rt->Stretch();
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectRect(rt->ScreenRect(), {10, 20, 1080 - 40, 1920 - 60});
  EXPECT_EQ(rt->offsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(rt->offsetMax(), glm::vec2(-30, -40));

  rt->SetOffsetMin({0, 0});  // only the bottom-left edge moves back
  // The top-right offset of (-30, -40) survives, so moving one corner has to correct both size and
  // position.
  ExpectRect(rt->ScreenRect(), {0, 0, 1080 - 30, 1920 - 40});
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsAccountsForStretching) {
  RectTransform* rt = Element();
  rt->anchorMin = {0.25f, 0.5f};
  rt->anchorMax = {0.75f, 0.5f};
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, 60);  // 600 - half of 1080
  EXPECT_FLOAT_EQ(rt->size().x, 600);
  EXPECT_FLOAT_EQ(rt->size().y, 80);

  // A size that is not a number is refused and logged, and the height of 80 set before stays.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, NAN);
  EXPECT_FLOAT_EQ(rt->size().y, 80);
  EXPECT_TRUE(eng::Log::Contains(eng::UiLog::SizeRefused));
}

TEST_F(RectTransformTest, SetScreenPositionPutsThePivotThereUnderAScaledParent) {
  RectTransform* parent = Element();
  parent->sizeDelta = {300, 300};
  parent->transform()->SetLocalScale({2, 2, 1});
  RectTransform* child = Element(parent->transform());
  child->sizeDelta = {10, 20};
  child->SetScreenPosition({700, 1200});
  EXPECT_NEAR(child->ScreenPosition().x, 700, 1e-3);
  EXPECT_NEAR(child->ScreenPosition().y, 1200, 1e-3);
  // The setter has to undo the parent's scale: 160 pixels right of the parent's centre are 80 of
  // the child's units.
  EXPECT_NEAR(child->anchoredPosition.x, (700 - 540) / 2.0f, 1e-3);

  glm::vec2 c[4];
  child->GetScreenCorners(c);
  // The child covers 20 × 40 pixels, twice its own size, centred on (700, 1200). Corners run
  // clockwise from the bottom-left.
  EXPECT_EQ(c[0], glm::vec2(690, 1180));  // bottom-left
  EXPECT_EQ(c[1], glm::vec2(690, 1220));  // top-left
  EXPECT_EQ(c[2], glm::vec2(710, 1220));  // top-right
  EXPECT_EQ(c[3], glm::vec2(710, 1180));  // bottom-right
}

TEST_F(RectTransformTest, ParentsWithoutARectAndRectsOutsideACanvas) {
  engine.screen.SetSize(540, 960);  // canvas scale factor 0.5
  // A plain object between the canvas and an element takes no room of its own.
  eng::GameObject* group = engine.CreateObject("group", root());
  RectTransform* under = Element(&group->transform());
  under->Stretch();
  ExpectRect(under->ScreenRect(), {0, 0, 540, 960});
  under->sizeDelta = {-200, -200};  // 100 canvas units in from each edge, 50 pixels
  ExpectRect(under->ScreenRect(), {50, 50, 440, 860});

  // Without any canvas a rectangle is laid out in screen pixels.
  RectTransform* loose = eng::CreateUiObject(engine, "loose")->GetComponent<RectTransform>();
  loose->Stretch();
  loose->sizeDelta = {-200, -200};
  // One unit is one pixel here, so the same sizeDelta that gave 50 pixels per side under the
  // canvas now gives 100.
  ExpectRect(loose->ScreenRect(), {100, 100, 340, 760});
}

TEST_F(RectTransformTest, CreateUiObjectPutsTheObjectOnTheUiLayer) {
  eng::GameObject* go = eng::CreateUiObject(engine, "x", root());
  EXPECT_EQ(go->layer, 5);
  EXPECT_NE(go->GetComponent<RectTransform>(), nullptr);
  EXPECT_EQ(eng::RequireRect(go), go->GetComponent<RectTransform>());
  // RequireRect ran just before this, so a count of one also shows that it returned the existing
  // component and added none.
  EXPECT_EQ(go->components().size(), 1u);
}

}  // namespace
