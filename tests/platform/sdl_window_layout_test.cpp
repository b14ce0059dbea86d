// The game's windows as a player sees them. Each window of the built game is opened with real
// contents (the catalog's descriptions, a billion coins, a two-hour offline reward) and looked at
// in what the renderer would draw: every text must fit its box as the window build's font
// measures it, no two widgets may run into each other (a widget and the ones inside it aside),
// and nothing may stick out of the window's panel but its close button. Checked at the phone's
// 1080 x 1920 and in a 540 x 960 window, where the font's sizes round differently. The settings
// rows close up over the restore row where the game drops it, and keep it where it stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/log.h"
#include "engine/ui_rect.h"
#include "engine/ui_system.h"
#include "engine/ui_widgets.h"
#include "game/core/game_controller.h"
#include "game/services/in_app_manager.h"
#include "game/services/reward_window.h"
#include "game/ui/boosters_shop_window.h"
#include "game/ui/crystals_shop_window.h"
#include "game/ui/new_rocket_unlocked_window.h"
#include "game/ui/offline_earnings_window.h"
#include "game/ui/rate_me_dlg.h"
#include "game/ui/settings_window.h"
#include "game/ui/shop_item.h"
#include "game/ui/shop_window.h"
#include "game/ui/ui_controller.h"
#include "game/ui/upgrade_rocket_window.h"
#include "game/ui/window_transition.h"
#include "platform/sdl/text_raster.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace sdl_window_layout_test {

using platform::sdl::TextRasterizer;
using platform::sdl::TextStyle;

constexpr float kFrame = 1.0f / 60.0f;
// Rounding of fractional canvas scales; anything beyond this is a real overlap or overflow.
constexpr float kSlack = 1.5f;

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kSizes[] = {{1080, 1920}, {540, 960}};

// One graphic as drawn: its object, where its pixels land (clipped by its scroll view), and the
// box it was laid out in.
struct Drawn {
  const eng::GameObject* object = nullptr;
  eng::Rect ink;
  eng::Rect box;
  bool text = false;
};

bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  const eng::Rect i = eng::Intersection(a, b);
  return i.width > kSlack && i.height > kSlack;
}

bool IsWithin(const eng::GameObject* object, const eng::GameObject* ancestor) {
  for (const eng::Transform* t = &object->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

bool Related(const eng::GameObject* a, const eng::GameObject* b) {
  return IsWithin(a, b) || IsWithin(b, a);
}

std::string PathOf(const eng::GameObject* object, const eng::GameObject* root) {
  std::string path = object->name;
  for (const eng::Transform* t = object->transform().parent(); t && t->gameObject() != root;
       t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

std::string Describe(const eng::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
         std::to_string(static_cast<int>(r.y)) + ") " + std::to_string(static_cast<int>(r.width)) +
         " x " + std::to_string(static_cast<int>(r.height));
}

class WindowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    if (!raster_.Init()) GTEST_SKIP() << "the UI font " TB_FONT_FILE " cannot be opened";
  }
  void TearDown() override {
    if (app_) app_->Shutdown();
  }

  // A game two hours after its last save, with a rocket on a pad (so there is an offline
  // reward), a billion coins (long prices) and the best rocket at level 9 (every kind of offer
  // in the rocket shop), on `platform`.
  void StartGame(const std::string& platform = "Android") {
    tbtest::json record = tbtest::SavedGameRecord("2026-05-01T10:00:00Z");
    record["Coins"] = 1234567890.0;
    record["currLevel"] = 9;
    record["Crystals"] = 5;
    record["CellRocket"][0] = 9;
    record["CellRocket"][1] = 8;
    record["LauncherCell"][0] = 0;
    tbtest::WriteSavedGame(dir_.path(), record);
    app::AppOptions options;
    options.headless = true;
    options.dataDir = dir_.str();
    options.now = tbtest::kStartTime;
    options.seed = 7;
    app_ = std::make_unique<app::GameApp>(options);
    ASSERT_TRUE(app_->Start());
    app_->engine().app.platform = platform;
    Step(120);
    ASSERT_NE(game::UIController::Instance(), nullptr);
    ASSERT_NE(game::GameController::Instance(), nullptr);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) app_->Step(kFrame);
  }
  eng::Engine& engine() { return app_->engine(); }
  game::UIController& ui() { return *game::UIController::Instance(); }
  game::GameController& gc() { return *game::GameController::Instance(); }

  // The pixel size the renderer gives `text` in a box of `box` pixels: its own size, or for a
  // best-fit text the largest size in its range whose block fits (the smallest when none does).
  int PixelSize(const eng::Text& text, const eng::Rect& box, float unitsToPixels) {
    if (!text.bestFit) return static_cast<int>(std::lround(text.fontSize * unitsToPixels));
    const int lo = std::max(4, static_cast<int>(std::floor(text.minFontSize * unitsToPixels)));
    const int hi = std::max(lo, static_cast<int>(std::floor(text.maxFontSize * unitsToPixels)));
    for (int size = hi; size > lo; --size) {
      const auto [w, h] = raster_.MeasureBlock(text.text, StyleOf(text, size, box));
      if (w <= std::ceil(box.width) && h <= std::ceil(box.height)) return size;
    }
    return lo;
  }
  static TextStyle StyleOf(const eng::Text& text, int pixelSize, const eng::Rect& box) {
    TextStyle style;
    style.pixelSize = std::clamp(pixelSize, 4, 512);
    style.bold = text.bold;
    style.wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(box.width))) : 0;
    return style;
  }

  // What the renderer draws of `window`, its full-screen container and the dim in it aside.
  std::vector<Drawn> DrawnOf(const game::UIBaseWindow& window) {
    std::vector<Drawn> out;
    for (const eng::UiDrawItem& item : engine().Sys<eng::UiSystem>().BuildDrawList()) {
      const eng::GameObject* object = item.graphic->gameObject();
      if (!IsWithin(object, window.gameObject()) || object == window.container.get()) continue;
      if (object->name == "dim" && object->transform().parent() == &window.container->transform())
        continue;
      if (item.color.a <= 0.01f) continue;
      Drawn d{object, item.rect, item.rect, false};
      if (const auto* text = dynamic_cast<const eng::Text*>(item.graphic)) {
        if (text->text.empty()) continue;
        const int size = PixelSize(*text, item.rect, item.pixelsPerUnit.y);
        const auto [w, h] = raster_.MeasureBlock(text->text, StyleOf(*text, size, item.rect));
        const glm::vec2 anchor = eng::AnchorFraction(text->alignment);
        d.ink = {item.rect.x + (item.rect.width - w) * anchor.x,
                 item.rect.y + (item.rect.height - h) * anchor.y, static_cast<float>(w),
                 static_cast<float>(h)};
        d.text = true;
      }
      if (item.clipped) {
        d.ink = eng::Intersection(d.ink, item.clip);
        if (d.ink.width <= 0.0f || d.ink.height <= 0.0f) continue;  // scrolled out of view
      }
      out.push_back(d);
    }
    return out;
  }

  // The look of `window` as it stands, at every screen size: texts in their boxes, widgets apart
  // and inside the panel.
  void ExpectTidy(const game::UIBaseWindow& window) {
    const eng::GameObject* root = window.gameObject();
    const eng::Transform* panelT = window.container->transform().Find("panel");
    ASSERT_NE(panelT, nullptr);
    // By path: a window may wire its close button itself rather than through `btnClose`.
    const eng::Transform* closeT = panelT->Find("btnClose");
    const eng::GameObject* closeButton = closeT ? closeT->gameObject() : nullptr;
    const eng::Transform* band = panelT->Find("titleBand");
    for (const ScreenSize& size : kSizes) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
      engine().screen.SetSize(size.width, size.height);
      const std::vector<Drawn> drawn = DrawnOf(window);
      ASSERT_FALSE(drawn.empty());
      const eng::Rect panel =
          panelT->gameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& a = drawn[i];
        const bool onClose = closeButton && IsWithin(a.object, closeButton);
        if (a.text) {
          EXPECT_TRUE(Inside(a.ink, a.box))
              << PathOf(a.object, root) << ": \"" << a.object->GetComponent<eng::Text>()->text
              << "\" needs " << Describe(a.ink) << " in its box " << Describe(a.box);
        }
        if (!onClose) {
          EXPECT_TRUE(Inside(a.ink, panel)) << PathOf(a.object, root) << " at " << Describe(a.ink)
                                            << " sticks out of the panel " << Describe(panel);
        }
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
          const Drawn& b = drawn[j];
          if (Related(a.object, b.object)) continue;
          // The close button sits on the title band's corner on purpose.
          const bool closeOnBand =
              band && closeButton &&
              ((onClose && IsWithin(b.object, band->gameObject())) ||
               (IsWithin(b.object, closeButton) && IsWithin(a.object, band->gameObject())));
          if (closeOnBand) continue;
          EXPECT_FALSE(Overlap(a.ink, b.ink))
              << PathOf(a.object, root) << " at " << Describe(a.ink) << " runs into "
              << PathOf(b.object, root) << " at " << Describe(b.ink);
        }
      }
    }
    engine().screen.SetSize(1080, 1920);
  }

  template <class W>
  W& Open() {
    W* window = ui().GetWindow<W>();
    EXPECT_NE(window, nullptr);
    ui().ShowWindow<W>();
    Step(3);  // first frames of the window's parts: rows fill, a dropped row goes
    // Its look once it is drawn whole (the level-complete window holds back its opening).
    const auto* opening =
        window ? window->template GetComponent<game::WindowTransition>() : nullptr;
    for (int i = 0; i < 120 && opening && opening->opening(); ++i) Step(1);
    return *window;
  }
  template <class W>
  void Shut() {
    ui().CloseWindow<W>();
    Step(2);
  }
  // Opens window W, checks its look (ExpectTidy, or `check` instead) and closes it again.
  template <class W>
  void Look(const char* what, const std::function<void(W&)>& check = {}) {
    SCOPED_TRACE(what);
    W& window = Open<W>();
    if (check)
      check(window);
    else
      ExpectTidy(window);
    Shut<W>();
  }

  tbtest::TempDir dir_{"window_layout"};
  std::unique_ptr<app::GameApp> app_;
  TextRasterizer raster_;
};

TEST_F(WindowLayoutTest, EveryWindowKeepsItsTextsInTheirBoxesAndItsWidgetsApart) {
  StartGame();
  ASSERT_GT(gc().offlineReward, 0.0f) << "the offline earnings have a reward to show";
  Look<game::OfflineEarningsWindow>("offline earnings");
  Look<game::ShopWindow>("rocket shop", [&](game::ShopWindow& w) {
    // Every row in turn at the top of the list: a row is only seen in full inside the list.
    ASSERT_FALSE(w.ItemList().empty());
    for (const auto& row : w.ItemList()) {
      ASSERT_TRUE(row);
      SCOPED_TRACE("row " + std::to_string(row->index));
      const eng::RectTransform* r = row->gameObject()->GetComponent<eng::RectTransform>();
      const float top = -r->anchoredPosition.y - r->size().y * (1.0f - r->pivot.y);
      w.content->GetComponent<eng::RectTransform>()->anchoredPosition.y = top;
      ExpectTidy(w);
    }
  });
  Look<game::BoostersShopWindow>("boosters shop", [&](game::BoostersShopWindow& w) {
    ASSERT_FALSE(w.tmpContainer.empty());
    ExpectTidy(w);
  });
  Look<game::CrystalsShopWindow>("crystal shop");
  gc().RocketToUpgradeLevel = 3;
  Look<game::UpgradeRocketWindow>("upgrade offer");
  Look<game::NewRocketUnlockedWindow>("new rocket");
  Look<game::SettingsWindow>("settings");
  Look<game::RateMeDlg>("rate me");
  Look<game::LevelCompleteWindow>("level complete");
  // The biggest pack: the longest amount in "You got N crystals!".
  game::InAppManager* store = gc().GetInAppManager();
  ASSERT_TRUE(store && !store->inAppsData.empty());
  gc().InAppPurchasedId =
      std::max_element(store->inAppsData.begin(), store->inAppsData.end(),
                       [](const auto& a, const auto& b) { return a.amount < b.amount; })
          ->id;
  Look<game::InAppPurchaseResultWindow>("purchase result");
}

// The rows of the settings window stand one spacing apart, whichever of them are there, and the
// panel ends one margin under the version text.
class SettingsRowsTest : public WindowLayoutTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsRowsTest, RowsCloseUpOverADroppedRowAndThePanelFitsThem) {
  StartGame(GetParam());
  auto& w = Open<game::SettingsWindow>();
  const bool apple = std::string(GetParam()) == "iOS";
  EXPECT_EQ(static_cast<bool>(w.panelRestorePurchase), apple);

  std::vector<const eng::GameObject*> stack = {w.panelSounds.get(), w.panelVibro.get()};
  if (apple) stack.push_back(w.panelRestorePurchase.get());
  stack.push_back(w.panelRateUs.get());
  stack.push_back(w.txtVersion->gameObject());
  auto rectOf = [](const eng::GameObject* o) {
    return o->GetComponent<eng::RectTransform>()->ScreenRect();
  };
  engine().Sys<eng::UiSystem>().RebuildLayout();
  const eng::Rect first = rectOf(stack[0]), second = rectOf(stack[1]);
  const float spacing = first.y - (second.y + second.height);
  EXPECT_GT(spacing, 0.0f);
  for (std::size_t i = 1; i < stack.size(); ++i) {
    SCOPED_TRACE(stack[i]->name);
    const eng::Rect above = rectOf(stack[i - 1]), below = rectOf(stack[i]);
    EXPECT_NEAR(above.y - (below.y + below.height), spacing, 0.5f);
  }
  const eng::Transform* panelT = w.container->transform().Find("panel");
  const eng::Rect panel = rectOf(panelT->gameObject());
  const eng::Rect band = rectOf(panelT->Find("titleBand")->gameObject());
  const eng::Rect version = rectOf(stack.back());
  const eng::Rect top = rectOf(stack.front());
  const float margin = version.y - panel.y;
  EXPECT_GT(margin, 0.0f);
  EXPECT_LT(margin, 2 * spacing + 1.0f) << "no empty room left under the rows";
  const float underBand = band.y - (top.y + top.height);
  EXPECT_GT(underBand, 0.0f);
  EXPECT_LT(underBand, 2 * spacing + 1.0f) << "the first row sits just under the title band";

  // A row switched off at run time closes up the same way.
  w.panelVibro->SetActive(false);
  engine().Sys<eng::UiSystem>().RebuildLayout();
  const eng::Rect next = rectOf(stack[2]);
  EXPECT_NEAR(rectOf(stack[0]).y - (next.y + next.height), spacing, 0.5f);
  ExpectTidy(w);
}

INSTANTIATE_TEST_SUITE_P(Platforms, SettingsRowsTest, ::testing::Values("Android", "iOS"));

// A rocket beyond the player's level shows the locked picture with its mark; one within it shows
// its model and nothing of the locked picture, mark included.
TEST_F(WindowLayoutTest, TheLockedPictureAndItsMarkShowTogether) {
  StartGame();
  auto& shop = Open<game::ShopWindow>();
  const std::vector<eng::UiDrawItem> items = engine().Sys<eng::UiSystem>().BuildDrawList();
  for (const auto& row : shop.ItemList()) {
    ASSERT_TRUE(row && row->lockedRocketImage);
    SCOPED_TRACE("row " + std::to_string(row->index));
    const bool locked = gc().Level() < row->index;
    EXPECT_EQ(row->lockedRocketImage->enabled(), locked);
    bool markDrawn = false;
    for (const eng::UiDrawItem& item : items)
      markDrawn =
          markDrawn || (item.graphic->gameObject() != row->lockedRocketImage->gameObject() &&
                        IsWithin(item.graphic->gameObject(), row->lockedRocketImage->gameObject()));
    EXPECT_EQ(markDrawn, locked);
  }
}

}  // namespace
