// Every modal window, open on every screen shape the game is drawn at, lies whole on the screen:
// its panel and its close button inside its edges, below the header's counters (the income
// under the coins included), nothing cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/ui_rect.h"
#include "game/game_world.h"
#include "game/services/ad_manager.h"
#include "game/ui/fit_to_canvas.h"

namespace game::test {
namespace window_fit_test {

struct Shape {
  const char* name;
  int width;
  int height;
};
const Shape kShapes[] = {{"9:16", 540, 960}, {"9:19.5", 444, 960}, {"9:20", 432, 960},
                         {"9:21", 411, 960}, {"3:4", 720, 960}};

TEST(WindowFitTest, EveryWindowLiesWholeOnEveryScreenShape) {
  GameWorld w;
  AdManager::Instance()->SetDisableNonRewardedAd(true);  // no banner measured on another screen
  const auto panels = w.engine().FindObjectsOfType<FitToCanvas>(true);
  ASSERT_GE(panels.size(), 8u) << "every window's panel fits itself";
  for (const Shape& shape : kShapes) {
    w.engine().screen.SetSize(shape.width, shape.height);
    for (FitToCanvas* fit : panels) {
      eng::GameObject* container = fit->transform()->parent()->gameObject();
      const std::string window = container->transform().parent()->gameObject()->name;
      SCOPED_TRACE(std::string(shape.name) + " " + window);
      const bool wasShown = container->activeSelf();
      container->SetActive(true);
      w.Step(2);
      // The lowest of the header's counters: the income under the coins.
      float headerBottom = static_cast<float>(shape.height);
      for (const char* counter : {"coinsBar", "dpsBar"})
        headerBottom = std::min(headerBottom, w.engine()
                                                  .FindAnyByName(counter)
                                                  ->GetComponent<eng::RectTransform>()
                                                  ->ScreenRect()
                                                  .y);
      for (const char* part : {"panel", "btnClose"}) {
        eng::GameObject* go =
            std::string(part) == "panel" ? fit->gameObject() : nullptr;
        if (!go)
          for (eng::Transform* child : fit->transform()->children())
            if (child->gameObject()->name == part) go = child->gameObject();
        if (!go) continue;  // a window without a close button
        const eng::Rect r = go->GetComponent<eng::RectTransform>()->ScreenRect();
        EXPECT_GE(r.x, 0.0f) << part;
        EXPECT_LE(r.x + r.width, static_cast<float>(shape.width)) << part;
        EXPECT_GE(r.y, 0.0f) << part;
        // Below the header's counters, which stay shown over the shops.
        EXPECT_LE(r.y + r.height, headerBottom) << part;
      }
      container->SetActive(wasShown);
    }
  }
}

}  // namespace
}  // namespace game::test
