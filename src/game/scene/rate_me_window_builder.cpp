// The rate-me dialog: a question and a row of five star buttons ("star1".."star5").
#include <string>

#include "game/scene/ui_factory.h"
#include "game/scene/window_builders.h"
#include "game/ui/rate_me_dlg.h"

namespace game::scene {

namespace {
using ui::RectOf;
namespace palette = ui::palette;
namespace font = ui::font;
constexpr int kStars = 5;
}  // namespace

void BuildRateMeWindow(eng::Engine& engine, eng::Transform* uiRoot) {
  ui::WindowStyle style;
  style.panelSize = {900, 700};
  ui::WindowParts w = ui::MakeWindowSkeleton(engine, uiRoot, RateMeDlg::kName, "Rate us", style);
  eng::Transform* body = &w.body->gameObject()->transform();
  eng::Text* ask =
      ui::Label(engine, body, "question", "Do you enjoy the game?", font::kBody, palette::kText);
  ui::Place(RectOf(ask->gameObject()), {0.5f, 1}, {0.5f, 1}, {800, 140}, {0, -40});

  // Added before the loop, which appends every star's button to this component's list.
  auto* dlg = ui::AddWindow<RateMeDlg>(w);
  for (int i = 0; i < kStars; ++i) {
    ui::ButtonParts star = ui::MakeIconButton(engine, body, "star" + std::to_string(i + 1), "star",
                                              palette::kCoin, 140.0f);
    // Centres the row on the body: for five stars the offsets are -320, -160, 0, 160 and 320,
    // leaving 20 units between stars 140 wide. Dividing by 2.0f keeps halves, so an even count
    // would stay centred too.
    ui::Place(RectOf(star.object), {0.5f, 0}, {0.5f, 0}, {140, 140},
              {(i - (kStars - 1) / 2.0f) * 160.0f, 80});
    // Appended from left to right, so index 0 holds "star1" and index 4 holds "star5".
    dlg->btnStars.emplace_back(star.button);
  }
}

}  // namespace game::scene
