// Where the portrait frame sits in windows of every shape: phones and tablets fill the window,
// wider windows get side bands, narrower ones bands above and below; never stretched.
#include "platform/sdl/frame_fit.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace sdl_frame_fit_test {

TEST(FrameFitTest, EveryWindowShapeGetsAnUnstretchedCentredFrame) {
  struct Case {
    glm::ivec2 window;
    FrameRect frame;
  };
  const Case cases[] = {
      {{540, 960}, {{0, 0}, {540, 960}}},      // 9:16
      {{444, 960}, {{0, 0}, {444, 960}}},      // 9:19.5
      {{411, 960}, {{0, 0}, {411, 960}}},      // 9:21
      {{720, 960}, {{0, 0}, {720, 960}}},      // 3:4, the widest frame
      {{1280, 720}, {{370, 0}, {540, 720}}},   // landscape: bands at the sides
      {{1280, 1024}, {{256, 0}, {768, 1024}}}, // 5:4
      {{300, 960}, {{0, 130}, {300, 700}}},    // narrower than any phone: bands above and below
      {{1, 1}, {{0, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
    const FrameRect r = FitFrame(c.window);
    EXPECT_EQ(r.origin, c.frame.origin);
    EXPECT_EQ(r.size, c.frame.size);
    const float aspect = static_cast<float>(r.size.x) / static_cast<float>(r.size.y);
    if (c.window.x > 1) {
      EXPECT_GE(aspect, kNarrowestFrame - 0.01f);
      EXPECT_LE(aspect, kWidestFrame + 0.01f);
    }
  }
}

}  // namespace
}  // namespace platform::sdl
