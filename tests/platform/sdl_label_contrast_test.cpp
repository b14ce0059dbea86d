// Every label of the heads-up display and of every window, drawn in a real window, reads against
// what is behind it: at least 4.5 : 1 in relative luminance, 3 : 1 for titles and headline
// figures. Measured from the pixels: the label is drawn once with and once without its text, the
// pixels that change are its glyphs, their colour with the text is the text's and without it
// the background's. Rich and poor games both, so the affordable and the alert price colours are
// each measured where they are shown. Labels of controls shown as unavailable (a canvas group
// fading them) are left out, as inactive controls are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui_canvas_group.h"
#include "engine/ui_widgets.h"
#include "sdl_game_session.h"
#include "support/scenario_helpers.h"

using sdl_test::PixelAt;
using sdl_test::PixelRect;
using sdl_test::WindowGame;

namespace sdl_label_contrast_test {

constexpr float kTitleSize = 68.0f;  // canvas units: titles and headline figures

double Linear(double c) {
  c /= 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(glm::dvec3 c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(glm::dvec3 a, glm::dvec3 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Measured {
  bool drawn = false;
  double ratio = 0.0;
  glm::dvec3 text{0.0}, back{0.0};
};

// The label's glyph pixels: where drawing its text changes the picture; the most changed tenth
// of them are the glyphs' cores, away from their blended edges.
Measured Measure(WindowGame& game, eng::Text* label, const platform::sdl::RgbaImage& with) {
  Measured m;
  const eng::Rect r = label->rectTransform()->ScreenRect();
  const PixelRect px = sdl_test::ToPixels(r);
  label->SetEnabled(false);
  const platform::sdl::RgbaImage without = game.Redraw();
  label->SetEnabled(true);
  struct Px {
    double change;
    glm::dvec3 with, without;
  };
  std::vector<Px> glyphs;
  for (int y = std::max(px.y, 0); y < std::min(px.y + px.h, with.height); ++y)
    for (int x = std::max(px.x, 0); x < std::min(px.x + px.w, with.width); ++x) {
      const glm::dvec3 a(PixelAt(with, x, y)), b(PixelAt(without, x, y));
      const double change = std::abs(Luminance(a) - Luminance(b)) + glm::length(a - b) / 2550.0;
      if (sdl_test::Differs(PixelAt(with, x, y), PixelAt(without, x, y), 16))
        glyphs.push_back({change, a, b});
    }
  if (glyphs.size() < 6) return m;  // clipped by its list, or covered: nothing of it is seen
  std::sort(glyphs.begin(), glyphs.end(), [](const Px& a, const Px& b) { return a.change > b.change; });
  const std::size_t core = std::max<std::size_t>(3, glyphs.size() / 10);
  for (std::size_t i = 0; i < core; ++i) {
    m.text += glyphs[i].with;
    m.back += glyphs[i].without;
  }
  m.text /= static_cast<double>(core);
  m.back /= static_cast<double>(core);
  m.ratio = Contrast(m.text, m.back);
  m.drawn = true;
  return m;
}

// Checks every label on the screen now; returns how many were measured.
int CheckLabels(WindowGame& game, const std::string& where) {
  eng::Engine& engine = game.engine();
  const platform::sdl::RgbaImage with = game.Redraw();
  int measured = 0;
  for (eng::Text* label : engine.FindObjectsOfType<eng::Text>()) {
    if (!label->enabled() || !label->gameObject()->activeInHierarchy() || label->text.empty())
      continue;
    if (eng::CanvasGroup::EffectiveAlpha(label->gameObject()) < 0.99f) continue;
    const Measured m = Measure(game, label, with);
    if (!m.drawn) continue;
    ++measured;
    const double needed = label->fontSize >= kTitleSize ? 3.0 : 4.5;
    EXPECT_GE(m.ratio, needed) << where << ": " << label->gameObject()->Path() << " \""
                               << label->text << "\" text (" << m.text.r << ", " << m.text.g
                               << ", " << m.text.b << ") on (" << m.back.r << ", " << m.back.g
                               << ", " << m.back.b << ")";
  }
  return measured;
}

void BackToPlay(WindowGame& game) {
  for (int i = 0; i < 4; ++i) {
    const tbtest::json s = game.State();
    if (s["state"] == "GamePlayState" && s["windows"].empty()) return;
    for (const auto& w : s["windows"])
      if (game.Send({{"cmd", "click"}, {"target", w.get<std::string>() + "/btnClose"}})
              .value("clicked", false))
        break;
    game.Advance(1.0);
  }
  ADD_FAILURE() << "the windows did not close";
}

void CheckEveryScreen(double coins, const std::string& tag) {
  tbtest::TempDir dir("contrast_" + tag);
  tbtest::json record = tbtest::SavedGameRecord();
  record["Coins"] = coins;
  record["CellRocket"][0] = 0;
  record["CellRocket"][1] = 0;
  tbtest::WriteSavedGame(dir.path(), record);
  WindowGame game(dir.path());
  if (!game.opened()) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment";
  tbtest::WaitForPlay(game);
  game.Advance(1.0);
  EXPECT_GT(CheckLabels(game, tag + " play"), 5);
  const char* screens[][2] = {{"btnShop", "rocket shop"},
                              {"btnUpgrade", "boosters shop"},
                              {"btnCrystalsShop", "crystal shop"},
                              {"btnSettings", "settings"}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen[1]);
    game.ClickOk(screen[0]);
    game.Advance(1.0);
    EXPECT_GT(CheckLabels(game, tag + " " + screen[1]), 2);
    if (std::string(screen[0]) == "btnSettings") {
      game.ClickOk("panelRateUs");
      game.Advance(1.0);
      EXPECT_GT(CheckLabels(game, tag + " rate me"), 1);
    }
    BackToPlay(game);
  }
}

TEST(LabelContrast, EveryLabelReadsInARichGame) { CheckEveryScreen(1.0e6, "rich"); }
TEST(LabelContrast, EveryLabelReadsInAPoorGameWithItsAlertPrices) { CheckEveryScreen(100.0, "poor"); }

}  // namespace
