// Canvas scale factor and root rectangle.
#include <cmath>

#include "ui_fixture.h"

namespace ui_canvas_test {

using eng::Canvas;
using eng::Screen;

// A match of 0 takes the width ratio, 1 the height ratio, and values between interpolate their
// logarithms. For 2160 × 1920 at 0.5 the ratios are 2 and 1, giving sqrt(2), where a plain average
// would give 1.5.
TEST(CanvasScale, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
  struct Case {
    int w, h;
    float match;
    float expected;
  };
  const Case cases[] = {
      {1080, 1920, 0.5f, 1.0f},
      {540, 960, 0.5f, 0.5f},
      {2160, 3840, 0.0f, 2.0f},
      {1080, 2340, 0.0f, 1.0f},                          // width only
      {1080, 2340, 1.0f, 2340.0f / 1920.0f},             // height only
      {1080, 2340, 0.5f, std::sqrt(2340.0f / 1920.0f)},  // geometric mean
      {2160, 1920, 0.5f, std::sqrt(2.0f)},
      {1080, 1920 * 16, 0.25f, 2.0f},         // 2^(0.25 * log2 16)
      {1080, 2340, 7.0f, 2340.0f / 1920.0f},  // match clamped to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " +
                 std::to_string(c.match));
    Screen s;
    s.SetSize(c.w, c.h);
    EXPECT_NEAR(Canvas::ComputeScaleFactor(s, {1080, 1920}, c.match), c.expected, 1e-5);
  }
}

TEST(CanvasScale, DegenerateScreensGiveAUsableFactor) {
  Screen s;
  s.SetSize(0, 0);
  // Both size ratios are zero here, where a logarithm has no finite value, and the match is NaN as
  // well. The test asks only for a finite, positive factor, since canvas sizes are divided by it.
  const float sf = Canvas::ComputeScaleFactor(s, {1080, 1920}, NAN);
  EXPECT_TRUE(std::isfinite(sf));
  EXPECT_GT(sf, 0.0f);
  s.SetSize(1080, 1920);
  EXPECT_EQ(Canvas::ComputeScaleFactor(s, {0, 1920}, 0.5f), 1.0f);
}

class CanvasTest : public uitest::UiFixture {};

TEST_F(CanvasTest, RootRectCoversTheScreenInCanvasUnits) {
  engine.screen.SetSize(1080, 2340);
  // The factor is read from the canvas after the resize, so the expectations below hold whichever
  // match the canvas uses.
  const float sf = canvas->scaleFactor();
  auto* rt = canvasObject->GetComponent<eng::RectTransform>();
  // Whatever the RectTransform says, a root canvas is the screen.
  rt->sizeDelta = {5, 5};
  rt->anchoredPosition = {300, 300};
  uitest::ExpectRect(rt->ScreenRect(), {0, 0, 1080, 2340});
  EXPECT_NEAR(rt->size().x, 1080 / sf, 1e-3);
  EXPECT_NEAR(rt->size().y, 2340 / sf, 1e-3);
  EXPECT_NEAR(canvas->canvasSize().y, 2340 / sf, 1e-3);

  // No frame runs between this switch and the check, so size() has to follow the new mode at once:
  // 1080 / 2 = 540.
  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas->constantScaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(rt->size().x, 540);
}

TEST_F(CanvasTest, OnlyTheTopCanvasIsARoot) {
  eng::GameObject* nested = Box("nested", root(), 100, 100, 200, 300);
  auto* inner = nested->AddComponent<Canvas>();
  EXPECT_TRUE(canvas->isRootCanvas());
  EXPECT_FALSE(inner->isRootCanvas());
  // A nested canvas is laid out like any rectangle.
  uitest::ExpectRect(nested->GetComponent<eng::RectTransform>()->ScreenRect(),
                     {100, 100, 200, 300});
}

TEST_F(CanvasTest, AddingACanvasBringsUpTheUiSystemAndInput) {
  // Nothing here calls the fixture's ui() or input() first, so finding the systems owes nothing to
  // those helpers.
  EXPECT_NE(engine.FindSys<eng::UiSystem>(), nullptr);
  EXPECT_NE(engine.FindSys<eng::Input>(), nullptr);
  // A canvas added to a bare object gets its rectangle.
  eng::GameObject* bare = engine.CreateObject("bare");
  bare->AddComponent<Canvas>();
  EXPECT_NE(bare->GetComponent<eng::RectTransform>(), nullptr);
}

}  // namespace
