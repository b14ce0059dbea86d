// The gap kept under the heads-up display for the banner advert, as the window is resized while
// the banner shows: after each resize the gap's bottom edge sits the banner's height plus the
// margin above the screen's bottom, at the new screen's size and density.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "game/game_world.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_banner_safe_area_panel.h"

namespace game::test {
namespace banner_gap_resize_test {

TEST(BannerGapResize, TheGapFollowsEveryResizeOfAWindowShowingTheBanner) {
  GameWorld w;
  eng::Engine& e = w.engine();
  for (int i = 0; i < 600 && !AdManager::Instance()->BannerIsShown(); ++i) w.Step();
  ASSERT_TRUE(AdManager::Instance()->BannerIsShown()) << "no banner after ten seconds of play";
  eng::GameObject* gap = e.FindAnyByName("BannerSafeArea");
  ASSERT_NE(gap, nullptr);
  const eng::Canvas* canvas = gap->GetComponentInParent<eng::Canvas>();
  // As the desktop window sets its screen: the phone's density scaled with the frame.
  const eng::Screen phone;
  const struct {
    int width, height;
  } kWindows[] = {{540, 960}, {720, 960}, {432, 960}, {1080, 1920}, {540, 1170}, {540, 960}};
  for (const auto& s : kWindows) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    e.screen.SetSize(s.width, s.height);
    e.screen.dpi = phone.dpi * std::min(static_cast<float>(s.width) / phone.width,
                                        static_cast<float>(s.height) / phone.height);
    w.Step(2);
    const float pixelsPerUnit = static_cast<float>(s.height) / canvas->canvasSize().y;
    const float expected = AdManager::Instance()->BannerHeight() +
                           UIBannerSafeAreaPanel::kBannerMargin * pixelsPerUnit;
    EXPECT_NEAR(gap->GetComponent<eng::RectTransform>()->ScreenRect().y, expected, 0.5f);
  }
}

}  // namespace banner_gap_resize_test
}  // namespace game::test
