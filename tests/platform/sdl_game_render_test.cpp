// The whole game drawn in a 540 × 960 window and steered through the automation driver: the first
// frame has a picture, the HUD's texts and the castle are drawn where the layout puts them, a
// window opened by a click shows, clicks and drags land at the window's size, and the window's
// events (a restart, a close) are handled between and during frames.
//
// Places are never hard-coded: the layout (RectTransform) and the camera say where an element
// is, and the picture is compared with the same picture drawn without that element, so a change
// of colours or sizes in the game's style does not break the checks, but drawing in the wrong
// place, or not at all, does.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/camera_rig.h"
#include "engine/render.h"
#include "engine/ui_widgets.h"
#include "platform/sdl_game_session.h"
#include "support/scenario_helpers.h"

namespace sdl_game_render_test {

using nlohmann::json;
using sdl_test::ChangedInside;
using sdl_test::ChangedOutside;
using sdl_test::PixelRect;
using sdl_test::StatsOf;
using sdl_test::WindowGame;

#define SKIP_WITHOUT_WINDOW(game) \
  if (!(game).opened()) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment"

TEST(GameRender, TheFirstPresentedFrameShowsAPictureAtTheWindowSize) {
  tbtest::NewGameDir dir("render_first");
  WindowGame game(dir.path());
  SKIP_WITHOUT_WINDOW(game);
  EXPECT_EQ(game.session().framesPresented(), 0u);
  game.Step(1);
  EXPECT_EQ(game.session().framesPresented(), 1u);
  const auto img = game.Frame();
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  const auto whole = StatsOf(img, {0, 0, img.width, img.height});
  EXPECT_GT(whole.spread, 8.0) << "one flat colour is no picture";
  EXPECT_GT(whole.mean.r + whole.mean.g + whole.mean.b, 60.0) << "nearly black";
  // Sky above, ground and board below: the top and the bottom quarter are not alike.
  const auto top = StatsOf(img, {0, img.height * 3 / 4, img.width, img.height / 4});
  const auto bottom = StatsOf(img, {0, 0, img.width, img.height / 4});
  EXPECT_GT(glm::length(top.mean - bottom.mean), 20.0);
}

// Each element drawn (or not) in the same frame: what changes must be inside the element's place
// and fill a good part of it; for a text, the changed pixels carry its colour.
TEST(GameRender, TheHudTextsTheBuyButtonAndTheCastleAreWhereTheLayoutPutsThem) {
  tbtest::NewGameDir dir("render_places");
  WindowGame game(dir.path());
  SKIP_WITHOUT_WINDOW(game);
  tbtest::WaitForPlay(game);
  game.Advance(1.0);

  struct Case {
    const char* what;
    const char* target;  // UI object, or "castle"
    bool text;           // hide only its Text (the label inside it)
    double minInside;    // share of its rectangle that must change
  };
  const Case cases[] = {
      {"coins label", "coinsBar", true, 0.04},
      {"buy button price", "btnBuyRocket/rocketPriceLabel", true, 0.04},
      {"buy button", "btnBuyRocket", false, 0.5},
      {"castle", "castle", false, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GameObject* hide = nullptr;
    std::optional<PixelRect> place;
    glm::vec4 textColour(0.0f);
    if (std::string(c.target) == "castle") {
      ASSERT_NE(game.Castle(), nullptr);
      hide = game.Castle()->gameObject();
      place = game.CastleScreenRect();
    } else {
      std::string error;
      eng::GameObject* go = app::ResolveObject(game.engine(), c.target, error);
      ASSERT_NE(go, nullptr) << error;
      hide = go;
      if (c.text) {
        auto* text = go->GetComponentInChildren<eng::Text>();
        ASSERT_NE(text, nullptr);
        ASSERT_FALSE(text->text.empty());
        hide = text->gameObject();
        textColour = text->color;
      }
      place = game.ScreenRectOf(hide->Path());
    }
    ASSERT_TRUE(place.has_value());
    ASSERT_GT(place->w, 4);
    ASSERT_GT(place->h, 4);
    EXPECT_TRUE(place->x + place->w > 0 && place->x < 540 && place->y + place->h > 0 &&
                place->y < 960)
        << "on screen";

    const auto with = game.Redraw();
    hide->SetActive(false);
    const auto without = game.Redraw();
    hide->SetActive(true);
    EXPECT_GT(ChangedInside(with, without, *place), c.minInside);
    // A few pixels of slack for anti-aliased edges and the castle's bounding box.
    EXPECT_LT(ChangedOutside(with, without, place->Grown(4)), 0.002);

    if (c.text) {
      // The label's own colour is among the changed pixels (the shader tints its coverage).
      const glm::ivec3 want(glm::round(glm::vec3(textColour) * 255.0f));
      int best = 1 << 20;
      for (int y = place->y; y < place->y + place->h; ++y)
        for (int x = place->x; x < place->x + place->w; ++x) {
          const glm::ivec3 p = sdl_test::PixelAt(with, x, y);
          const glm::ivec3 d = glm::abs(p - want);
          best = std::min(best, std::max({d.r, d.g, d.b}));
        }
      EXPECT_LT(best, 40) << "no pixel of the text's colour";
    }
  }
}

TEST(GameRender, TheRocketShopOpenedByAClickCoversItsPlaceAndGoesAgainOnClose) {
  tbtest::NewGameDir dir("render_shop");
  WindowGame game(dir.path());
  SKIP_WITHOUT_WINDOW(game);
  tbtest::WaitForPlay(game);
  game.Advance(0.5);
  const auto before = game.Redraw();

  game.ClickOk("btnShop");
  game.Advance(1.0);  // the opening animation
  const json s = game.State();
  ASSERT_EQ(s["state"], "ShopState");
  const auto open = game.Redraw();
  const auto place = game.ScreenRectOf("ShopWindow");
  ASSERT_TRUE(place.has_value());
  // The window's own panel covers the board and the HUD where it stands.
  EXPECT_GT(ChangedInside(before, open, *place), 0.5);
  const auto panel = StatsOf(open, *place);
  EXPECT_GT(panel.spread, 5.0) << "rows, prices and buttons, not one flat colour";

  game.ClickOk("ShopWindow/btnClose");
  game.Advance(1.0);
  EXPECT_EQ(game.State()["state"], "GamePlayState");
  const auto closed = game.Redraw();
  EXPECT_LT(ChangedInside(before, closed, *place), 0.1) << "the play screen is back";
}

TEST(GameRender, ClicksAndDragsLandAtTheWindowSize) {
  tbtest::NewGameDir dir("render_input");
  WindowGame game(dir.path());
  SKIP_WITHOUT_WINDOW(game);
  tbtest::WaitForPlay(game);
  EXPECT_EQ(game.engine().screen.width, 540);
  EXPECT_EQ(game.engine().screen.height, 960);
  // The window is the phone at half scale, so sizes in inches keep their share of the screen.
  EXPECT_FLOAT_EQ(game.engine().screen.dpi, 210.0f);

  game.ClickOk("btnBuyRocket");
  json s = game.State();
  ASSERT_EQ(tbtest::CellsWith(s, 0).size(), 2u) << s["cells"].dump();
  game.Drag("cell:0", "cell:1", 20);
  s = game.StepUntil([](const json& st) { return !tbtest::CellsWith(st, 1).empty(); }, 2.0);
  EXPECT_TRUE(tbtest::CellsWith(s, 0).empty()) << "the two merged: " << s["cells"].dump();

  // The new rocket's window is closed by its button, then the merged rocket goes onto a pad.
  if (game.State()["state"] == "ShowNewRocketState") game.ClickOk("NewRocketUnlockedWindow/btnOk");
  game.StepUntil([](const json& st) { return st["windows"].empty() && st["pending"].is_null(); },
                 5.0);
  const int cell = tbtest::CellsWith(game.State(), 1).at(0);
  game.Drag("cell:" + std::to_string(cell), "pad:0", 20);
  s = game.StepUntil([](const json& st) { return st["pads"][0]["rocket"] == 1; }, 2.0);
  EXPECT_EQ(s["pads"][0]["rocket"], 1);
}

// The scenery's parts the renderer leaves out (the drum under the ground, the hills' feet behind
// the drum, the stage's top inside the deck) are never seen: the picture is the same with them drawn, at the narrowest, the
// widest and the usual screen and at both ends of the camera's path.
TEST(GameRender, TheSceneryLeftOutUnseenChangesNoPixel) {
  const glm::ivec2 shapes[] = {{540, 960}, {411, 960}, {720, 960}};
  for (const glm::ivec2 shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
    tbtest::NewGameDir dir("render_unseen_" + std::to_string(shape.x));
    WindowGame game(dir.path(), {}, shape.x, shape.y);
    SKIP_WITHOUT_WINDOW(game);
    tbtest::WaitForPlay(game);
    constexpr float kAll = std::numeric_limits<float>::infinity();
    struct Cut {
      eng::MeshRenderer* renderer;
      float below, above;
    };
    std::vector<Cut> cuts;
    for (eng::MeshRenderer* r : game.engine().FindObjectsOfType<eng::MeshRenderer>())
      if (r->unseenBelow > -kAll || r->unseenAbove < kAll)
        cuts.push_back({r, r->unseenBelow, r->unseenAbove});
    ASSERT_GE(cuts.size(), 3u) << "the drum, the hills and the stage";
    auto* dolly = game.engine().FindObjectOfType<eng::TrackedDolly>();
    ASSERT_NE(dolly, nullptr);
    for (const float along : {0.0f, 1.0f}) {
      SCOPED_TRACE(along);
      dolly->pathPosition = along * dolly->MaxPosition();
      dolly->SnapToTarget();
      game.Step(2);
      const auto cut = game.Redraw();
      for (const Cut& c : cuts) {
        c.renderer->unseenBelow = -kAll;
        c.renderer->unseenAbove = kAll;
      }
      const auto whole = game.Redraw();
      for (const Cut& c : cuts) {
        c.renderer->unseenBelow = c.below;
        c.renderer->unseenAbove = c.above;
      }
      ASSERT_EQ(cut.width, whole.width);
      int differing = 0;
      for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x)
          differing += sdl_test::PixelAt(cut, x, y) != sdl_test::PixelAt(whole, x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST(GameRender, ARestartKeepsTheScreenAtTheWindowSize) {
  tbtest::NewGameDir dir("render_restart");
  WindowGame game(dir.path());
  SKIP_WITHOUT_WINDOW(game);
  tbtest::WaitForPlay(game);
  game.Restart();
  game.Step(1);
  EXPECT_EQ(game.engine().screen.width, 540);
  EXPECT_EQ(game.engine().screen.height, 960);
  tbtest::WaitForPlay(game);
  game.ClickOk("btnBuyRocket");
}

TEST(GameRender, ClosingTheWindowDuringAStepQuitsTheGameWhichSaves) {
  tbtest::NewGameDir dir("render_close");
  WindowGame game(dir.path());
  SKIP_WITHOUT_WINDOW(game);
  tbtest::WaitForPlay(game);
  // A rocket on a pad earns coins from its hits, which only the save on quit records.
  game.Drag("cell:0", "pad:0", 20);
  game.Advance(6.0);
  const float coins = game.State()["coins"].get<float>();
  ASSERT_GT(coins, 10000.0f);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  const json a = game.Send({{"cmd", "step"}, {"frames", 30}});
  EXPECT_TRUE(a.value("ok", false)) << a.dump();
  EXPECT_EQ(a.value("quit", false), true) << a.dump();
  EXPECT_EQ(a.value("frames", -1), 0) << "no frame runs once the window is closed";
  const json saved = tbtest::ReadSavedGame(dir.path());
  ASSERT_TRUE(saved.is_object());
  EXPECT_FLOAT_EQ(saved["Coins"].get<float>(), coins);
  EXPECT_FALSE(game.Send({{"cmd", "step"}}).value("ok", true)) << "the session is over";
}

}  // namespace
