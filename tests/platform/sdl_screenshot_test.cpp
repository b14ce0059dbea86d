// The driver's "screenshot" command: a PNG of the last presented frame, at the caller's path, or
// ok:false with the reason (no window, nothing presented yet, a path that cannot be written).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "app/app_log_ids.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl_game_session.h"
#include "support/scenario_helpers.h"

namespace sdl_screenshot_test {

using nlohmann::json;
using sdl_test::WindowGame;
namespace fs = std::filesystem;

// Sends the screenshot command to windowed and headless sessions and checks both the JSON reply
// and what ends up on disk. Shot builds the command and hands back the reply; the success test
// then loads the file with ReadBytes and takes the picture size from its header with BigEndianAt.
// Each test works in its own game directory, and the windowed ones skip when no window opens.
std::vector<unsigned char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// PNG stores its integers with the most significant byte first, so bytes 0, 0, 1, 14 give 256 + 14
// = 270. Nothing is range-checked here: the caller must know that at + 3 lies inside the buffer.
std::uint32_t BigEndianAt(const std::vector<unsigned char>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// A null path leaves the key out of the command altogether, which is how the "no path" case is
// made.
json Shot(tbtest::GameSession& game, const json& path) {
  json c{{"cmd", "screenshot"}};
  if (!path.is_null()) c["path"] = path;
  return game.Send(c);
}

TEST(Screenshot, WritesThePresentedFrameAsAPngAtTheWindowSize) {
  tbtest::NewGameDir dir("shot_ok");
  WindowGame game(dir.path(), {}, 270, 480);
  if (!game.opened()) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment";
  tbtest::WaitForPlay(game);
  const fs::path file = dir.path() / "play.png";
  const json a = Shot(game, file.string());
  ASSERT_TRUE(a.value("ok", false)) << a.dump();
  EXPECT_EQ(a["path"], file.string());
  EXPECT_EQ(a["width"], 270);
  EXPECT_EQ(a["height"], 480);
  const auto bytes = ReadBytes(file);
  // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes; stopping here keeps the fixed
  // offsets below in range.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  // Width follows the signature (8), the chunk length (4) and the chunk type (4), hence offset 16;
  // height is the next four bytes.
  EXPECT_EQ(BigEndianAt(bytes, 16), 270u);
  EXPECT_EQ(BigEndianAt(bytes, 20), 480u);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "no temporary file left behind";

  // The same path again replaces the picture; no frame runs for a screenshot.
  const auto frame = game.State()["frame"];
  EXPECT_TRUE(Shot(game, file.string()).value("ok", false));
  EXPECT_EQ(game.State()["frame"], frame);
}

platform::sdl::RgbaImage Opaque(platform::sdl::RgbaImage image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

// The window's back buffer in the frame's place (pixels from the bottom-left), rows top-down.
platform::sdl::RgbaImage WindowRegion(int x, int y, int w, int h) {
  platform::sdl::RgbaImage image;
  image.width = w;
  image.height = h;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int r = 0; r < h; ++r)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(r * row), row,
                image.pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - r) * row));
  return Opaque(std::move(image));
}

// A landscape window shows the portrait frame in the middle. The frame is drawn off-screen and
// copied to the window; a screenshot taken right after it is presented must wait for the whole
// frame (a software driver still rasterising the UI gave pictures with the sky or the board
// alone), and it is the picture the window got.
TEST(Screenshot, AtALandscapeWindowEveryShotIsTheWholePresentedFrame) {
  tbtest::NewGameDir dir("shot_landscape");
  WindowGame game(dir.path(), {}, 1280, 720);
  if (!game.opened()) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment";
  tbtest::WaitForPlay(game);
  const fs::path file = dir.path() / "still.png";
  // Each round's first reading races the driver; a dozen make a missed wait all but certain.
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    game.Step(1);
    const json a = Shot(game, file.string());
    ASSERT_TRUE(a.value("ok", false)) << a.dump();
    ASSERT_EQ(a["width"], 540);
    ASSERT_EQ(a["height"], 720);
    const auto shot = ReadBytes(file);
    const platform::sdl::RgbaImage again = Opaque(game.Frame());
    ASSERT_TRUE(shot == platform::sdl::EncodePng(again)) << "two shots of a still game differ";
  }

  // The window holds that very frame, centred (a one-to-one copy at this height).
  const platform::sdl::RgbaImage frame = Opaque(game.Frame());
  ASSERT_TRUE(game.frontend().renderer().PresentAgain(1280, 720));
  EXPECT_TRUE(WindowRegion((1280 - 540) / 2, 0, 540, 720).pixels == frame.pixels);

  // The lower rows hold the UI: the buy button is drawn in its place.
  const auto place = game.ScreenRectOf("btnBuyRocket");
  ASSERT_TRUE(place.has_value());
  EXPECT_LT(place->y, 720 / 4) << "the buy button sits low on the screen";
  eng::GameObject* button = game.engine().FindAnyByName("btnBuyRocket");
  ASSERT_NE(button, nullptr);
  const auto with = game.Redraw();
  button->SetActive(false);
  const auto without = game.Redraw();
  button->SetActive(true);
  EXPECT_GT(sdl_test::ChangedInside(with, without, *place), 0.5);
}

TEST(Screenshot, RefusesWhatItCannotWriteAndSaysWhy) {
  tbtest::NewGameDir dir("shot_bad");
  WindowGame game(dir.path(), {}, 270, 480);
  if (!game.opened()) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment";
  const fs::path good = dir.path() / "early.png";
  json a = Shot(game, good.string());
  EXPECT_FALSE(a.value("ok", true)) << "nothing presented yet";
  EXPECT_NE(a.value("error", "").find("step first"), std::string::npos) << a.dump();
  game.Step(1);

  fs::create_directory(dir.path() / "folder");
  const struct {
    const char* what;
    json path;
    const char* says;
  } cases[] = {
      {"no path", nullptr, "'path'"},
      {"an empty path", "", "'path'"},
      {"a number", 5, "'path'"},
      {"a missing folder", (dir.path() / "no" / "such" / "x.png").string(), "does not exist"},
      {"a folder", (dir.path() / "folder").string(), "is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    a = Shot(game, c.path);
    EXPECT_FALSE(a.value("ok", true)) << a.dump();
    EXPECT_NE(a.value("error", "").find(c.says), std::string::npos) << a.dump();
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder")) << "a folder is never replaced";
  // The refusals are in the log, and the game goes on.
  EXPECT_GT(game.CountLogged(0, app::AutomationLog::ScreenshotNotTaken), 0);
  EXPECT_TRUE(Shot(game, good.string()).value("ok", false));
}

TEST(Screenshot, AHeadlessSessionHasNoPictureToGive) {
  tbtest::NewGameDir dir("shot_headless");
  tbtest::InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  game.Step(2);
  const fs::path file = dir.path() / "x.png";
  const json a = Shot(game, file.string());
  EXPECT_FALSE(a.value("ok", true));
  EXPECT_NE(a.value("error", "").find("no window"), std::string::npos) << a.dump();
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
