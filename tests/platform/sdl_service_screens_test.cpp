// The simulated services' screens in a window steered by the automation driver: a rewarded
// advert opened from the ad boost button and the purchase sheet opened from the crystal shop are
// in the presented frame, and so in the screenshot the driver writes; presses on them belong to
// them and never reach the game; and after an app restart the screens are the new services'
// (the old ones are gone, and nothing may still point at them).
//
// Where the screens stand is read from the overlay's own layout, and each picture is compared
// with the frame just before the screen came up, so colours and sizes of the style can change.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_log_ids.h"
#include "platform/sdl/image.h"
#include "platform/sdl/overlay_model.h"
#include "platform/sdl_game_session.h"
#include "support/scenario_helpers.h"

namespace sdl_service_screens_test {

using nlohmann::json;
using platform::sdl::OverlayAction;
using platform::sdl::OverlayScene;
using platform::sdl::RgbaImage;
using sdl_test::PixelRect;
using sdl_test::WindowGame;
namespace fs = std::filesystem;

#define SKIP_WITHOUT_WINDOW(game) \
  if (!(game).opened()) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment"

// A left press and release at a pixel of the frame (origin bottom-left), as SDL delivers a
// player's click to the window; each half is handled by the next frame the driver runs.
void PressAt(WindowGame& game, glm::vec2 pixel) {
  auto& window = game.frontend().window();
  const glm::ivec2 points = window.size(), pixels = window.drawableSize();
  const int x = static_cast<int>(pixel.x * points.x / pixels.x);
  const int y = static_cast<int>((pixels.y - pixel.y) * points.y / pixels.y);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window.id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    game.Step(1);
  }
  game.Step(1);
}

// The picture the driver's screenshot command writes: the presented frame, made opaque.
RgbaImage Screenshot(WindowGame& game, const fs::path& file) {
  const json a = game.Send({{"cmd", "screenshot"}, {"path", file.string()}});
  EXPECT_TRUE(a.value("ok", false)) << a.dump();
  RgbaImage frame = game.Frame();
  for (std::size_t i = 3; i < frame.pixels.size(); i += 4) frame.pixels[i] = 255;
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_TRUE(bytes == platform::sdl::EncodePng(frame)) << "the file is the presented frame";
  return frame;
}

double Luminance(const sdl_test::RegionStats& s) {
  return 0.299 * s.mean.r + 0.587 * s.mean.g + 0.114 * s.mean.b;
}

// The screenshot the driver takes now shows the modal screen titled `title` over the game that
// `before` showed: its panel covers its place and the game above it is dimmed. Gives the place
// of the screen's button for `action`, or nothing when the screen is not up.
std::optional<eng::Rect> ExpectModalScreenInScreenshot(WindowGame& game, const RgbaImage& before,
                                                       const std::string& title,
                                                       OverlayAction action, const fs::path& file) {
  const OverlayScene scene = game.frontend().overlays().Build(game.engine());
  EXPECT_TRUE(scene.modal);
  EXPECT_TRUE(scene.FindText(title)) << title;
  const platform::sdl::OverlayButton* button = nullptr;
  for (const auto& b : scene.buttons)
    if (b.action == action) button = &b;
  if (!scene.modal || !button || scene.shapes.size() < 2) {
    ADD_FAILURE() << "the screen with its button is not up";
    return std::nullopt;
  }
  const RgbaImage shot = Screenshot(game, file);
  const PixelRect place = sdl_test::ToPixels(scene.shapes[1].rect);  // [0] is the backdrop
  EXPECT_GT(sdl_test::ChangedInside(before, shot, place), 0.8) << "the panel is drawn";
  const int above = std::min(place.y + place.h, shot.height);
  EXPECT_LT(above, shot.height - 20) << "the panel leaves some of the game in view";
  const PixelRect rest{0, above, shot.width, shot.height - above};
  // A dark veil over the game: darker, and its detail flattened.
  const sdl_test::RegionStats was = sdl_test::StatsOf(before, rest);
  const sdl_test::RegionStats now = sdl_test::StatsOf(shot, rest);
  EXPECT_GT(was.spread, 8.0) << "the game before shows some detail there";
  EXPECT_LT(Luminance(now), Luminance(was)) << "the game is dimmed";
  EXPECT_LT(now.spread, 0.4 * was.spread) << "the game is dimmed";
  return button->rect;
}

int RocketsOnTheBoard(const json& state) {
  int n = 0;
  for (const json& id : state["cells"]) n += id.get<int>() >= 0 ? 1 : 0;
  return n;
}

// In play with a rewarded advert loaded: the damage boost button is usable.
void PlayWithRewardedReady(WindowGame& game) {
  game.Ads({{"action", "ready"}, {"unit", "rewarded"}});
  tbtest::WaitForPlay(game);
  game.StepUntil([](const json& s) { return s["adBoosts"]["damage"]["alpha"] == 1.0; }, 10.0);
}

TEST(ServiceScreens, ARewardedAdvertIsInTheScreenshotAndTakesThePressesAcrossARestart) {
  tbtest::NewGameDir dir("screens_advert");
  WindowGame game(dir.path());
  SKIP_WITHOUT_WINDOW(game);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first run" : "after a restart");
    if (round == 1) game.Restart();
    PlayWithRewardedReady(game);
    game.Step(1);
    const RgbaImage before = game.Frame();

    game.ClickOk("btnDamageBoost");
    game.Step(1);
    const json ads = game.Ads({{"action", "status"}});
    ASSERT_TRUE(ads["showing"].is_object()) << ads.dump();
    EXPECT_EQ(ads["showing"]["format"], "rewarded");
    const auto close = ExpectModalScreenInScreenshot(
        game, before, "Advertisement", OverlayAction::CloseAdvert, dir.path() / "advert.png");
    ASSERT_TRUE(close.has_value());

    // The buy button lies under the advert: a press there is the advert's, not the game's.
    const json played = game.State();
    const auto buy = game.ScreenRectOf("btnBuyRocket");
    ASSERT_TRUE(buy.has_value());
    PressAt(game, {buy->x + buy->w * 0.5f, buy->y + buy->h * 0.5f});
    json s = game.State();
    EXPECT_EQ(RocketsOnTheBoard(s), RocketsOnTheBoard(played)) << "no rocket was bought";
    EXPECT_EQ(s["coins"], played["coins"]);
    ASSERT_TRUE(game.Ads({{"action", "status"}})["showing"].is_object());

    // Its Close ends it early, on the services of this run: no boost.
    const std::uint64_t mark = game.LogMark();
    PressAt(game, eng::Center(*close));
    EXPECT_TRUE(game.Ads({{"action", "status"}})["showing"].is_null());
    game.Step(3);
    EXPECT_EQ(game.State()["damageBoost"]["on"], false);
    const std::vector<std::string> log = game.LogSince(mark);
    EXPECT_NE(std::find(log.begin(), log.end(), "OVERLAY: the player closed the advert"),
              log.end());
  }
}

TEST(ServiceScreens, ThePurchaseSheetIsInTheScreenshotAndItsCancelFailsThePurchase) {
  tbtest::NewGameDir dir("screens_sheet");
  WindowGame game(dir.path());
  SKIP_WITHOUT_WINDOW(game);
  tbtest::WaitForPlay(game);
  game.StepUntil(
      [&game](const json&) {
        return !game.Ok({{"cmd", "store"}, {"action", "state"}})["initializing"].get<bool>();
      },
      10.0);
  game.ClickOk("btnCrystalsShop");
  ASSERT_EQ(game.State()["state"], "CrystalsShopState");
  game.Advance(1.0);  // the window's opening animation
  const RgbaImage before = game.Frame();

  game.ClickOk("CrystalsShopWindow/row:0/btnBuy");
  game.Step(1);
  const json store = game.Ok({{"cmd", "store"}, {"action", "state"}});
  ASSERT_TRUE(store["pending"].is_object()) << store.dump();
  const auto cancel = ExpectModalScreenInScreenshot(
      game, before, "Confirm purchase", OverlayAction::CancelPurchase, dir.path() / "sheet.png");
  ASSERT_TRUE(cancel.has_value());

  const std::uint64_t mark = game.LogMark();
  const json crystals = game.State()["crystals"];
  PressAt(game, eng::Center(*cancel));
  EXPECT_TRUE(game.Ok({{"cmd", "store"}, {"action", "state"}})["pending"].is_null());
  game.Step(3);
  EXPECT_EQ(game.State()["crystals"], crystals) << "a cancelled purchase pays nothing";
  EXPECT_EQ(game.CountLogged(mark, platform::OverlayLog::PurchaseCancelled), 1);
}

}  // namespace
