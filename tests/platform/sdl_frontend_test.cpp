// Frontend: the app's per-frame calls — events in, frame out — on a hidden window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "platform/sdl/frontend.h"
#include "platform/sdl/window.h"

namespace sdl_frontend_test {

// Runs a real Frontend against a real Engine through the calls an app makes per frame: PumpEvents,
// Frame, then Render. The fixture opens the window, and Push puts made-up events on SDL's queue,
// where they wait for the next PumpEvents. Results are read from the engine's screen, the rendered
// pixels, the callbacks and PauseProbe, which logs each pause change a component is told about.
// Pause tests pump once and clear their log before pushing, because opening the window may queue
// events too.
class PauseProbe : public eng::Component {
 public:
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  std::vector<bool> seen;
};

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // Init, since SDL reads the variable when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::sdl::FrontendOptions o;
    o.window.hidden = true;
    o.paceFrames = false;
    o.audio = false;
    // A skip here also keeps the test body from running, so the tests can rely on an open window.
    if (!frontend.Init(o)) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment";
    platform::sdl::PinLoadedLibraries();
  }
  void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.windowID = frontend.window().id();
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  }
  platform::sdl::Frontend frontend;
};

TEST_F(FrontendTest, KeepsTheEngineScreenAtTheDrawableSizeAndDrawsFrames) {
  eng::Engine engine;
  // A deliberately wrong size, so the checks below can pass only if PumpEvents sets it.
  engine.screen.SetSize(1, 1);
  ASSERT_TRUE(frontend.PumpEvents(engine));
  const glm::ivec2 d = frontend.window().drawableSize();
  EXPECT_EQ(engine.screen.width, d.x);
  EXPECT_EQ(engine.screen.height, d.y);
  EXPECT_EQ(d.x * 16, d.y * 9) << "portrait 540 x 960 by default";

  engine.CreateObject("Main Camera")->transform().SetLocalPosition({0, 0, -4});
  engine.FindAnyByName("Main Camera")->AddComponent<eng::Camera>();
  engine.CreateObject("box")->AddComponent<eng::MeshRenderer>(eng::MeshShape::Box,
                                                              glm::vec4(0, 0, 1, 1));
  engine.Frame(0.016f);
  frontend.Render(engine);
  EXPECT_EQ(frontend.renderer().stats().scene.meshesDrawn, 1);
  // Blue and red are checked against bounds rather than exact values, which leaves room for
  // shading.
  auto centre = frontend.renderer().ReadPixels(d.x / 2, d.y / 2, 1, 1).At(0, 0);
  EXPECT_GT(centre[2], 90);
  EXPECT_LT(centre[0], 10);

  const auto path = std::filesystem::temp_directory_path() /
                    ("tb_frontend_shot_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(frontend.Screenshot(path.string()));
  // The PNG stores its pixels uncompressed, so the file must exceed 540 * 960 * 4 = 2073600 bytes.
  EXPECT_GT(std::filesystem::file_size(path), static_cast<std::uintmax_t>(d.x * d.y * 4));
  std::filesystem::remove(path);
}

TEST_F(FrontendTest, FocusLossPausesTheApplicationAndAQuitEndsTheLoop) {
  eng::Engine engine;
  auto* probe = engine.CreateObject("probe")->AddComponent<PauseProbe>();
  ASSERT_TRUE(frontend.PumpEvents(engine));
  probe->seen.clear();  // whatever the driver said at start-up
  // Two reasons to pause arrive in one pump but must give a single true.
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(frontend.PumpEvents(engine));
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(frontend.PumpEvents(engine));
  EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));

  int quits = 0;
  frontend.onQuit = [&] { ++quits; };
  Push(SDL_QUIT);
  EXPECT_FALSE(frontend.PumpEvents(engine));
  EXPECT_EQ(quits, 1);
  // No second quit event is queued, so this false comes from remembered state.
  EXPECT_FALSE(frontend.PumpEvents(engine)) << "a closed frontend stays closed";
}

TEST_F(FrontendTest, TheGameAskingToQuitEndsTheLoopAndTheAppCanTakeOverPausing) {
  eng::Engine engine;
  std::vector<bool> pauses;
  frontend.onPause = [&](bool p) { pauses.push_back(p); };
  ASSERT_TRUE(frontend.PumpEvents(engine));
  pauses.clear();
  Push(SDL_APP_WILLENTERBACKGROUND);
  Push(SDL_APP_DIDENTERFOREGROUND);
  EXPECT_TRUE(frontend.PumpEvents(engine));
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  // No SDL event is pushed here: PumpEvents has to notice the engine's own request.
  engine.Quit();
  EXPECT_FALSE(frontend.PumpEvents(engine));
}

}  // namespace
