// The driver's "screenshot" command: a PNG of the last presented frame, at the caller's path, or
// ok:false with the reason (no window, nothing presented yet, a path that cannot be written).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/app_log_ids.h"
#include "platform/sdl_game_session.h"
#include "support/scenario_helpers.h"

namespace sdl_screenshot_test {

using nlohmann::json;
using sdl_test::WindowGame;
namespace fs = std::filesystem;

std::vector<unsigned char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t BigEndianAt(const std::vector<unsigned char>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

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
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  EXPECT_EQ(BigEndianAt(bytes, 16), 270u);
  EXPECT_EQ(BigEndianAt(bytes, 20), 480u);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "no temporary file left behind";

  // The same path again replaces the picture; no frame runs for a screenshot.
  const auto frame = game.State()["frame"];
  EXPECT_TRUE(Shot(game, file.string()).value("ok", false));
  EXPECT_EQ(game.State()["frame"], frame);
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
