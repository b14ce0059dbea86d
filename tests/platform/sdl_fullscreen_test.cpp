// Full screen toggled from the keyboard, as a desktop player does it: F11, or Alt with Enter, each
// twice over. After every toggle the game's screen is the portrait frame that fits the window's
// drawable, the picture read back is that frame whole, a mouse over a spot of the window reaches
// the game at the matching point of the frame, and leaving full screen gives the window back its
// own size. SDL's offscreen driver has no desktop to fill, so there the window keeps its size and
// only the bookkeeping is checked; under an X server the window really changes size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input.h"
#include "platform/sdl/frame_fit.h"
#include "platform/sdl_game_session.h"
#include "support/scenario_helpers.h"

namespace sdl_fullscreen_test {

using sdl_test::WindowGame;

void PushKey(unsigned window, SDL_Scancode scancode, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PushMouseAt(unsigned window, glm::ivec2 points) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window;
  e.motion.x = points.x;
  e.motion.y = points.y;
  SDL_PushEvent(&e);
}

TEST(Fullscreen, TogglingTwiceByEitherKeyKeepsTheFrameWholeAndThePointerMapped) {
  const struct {
    const char* name;
    SDL_Scancode scancode;
    Uint16 mod;
  } kKeys[] = {{"F11", SDL_SCANCODE_F11, KMOD_NONE}, {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT}};
  for (const auto& key : kKeys) {
    SCOPED_TRACE(key.name);
    tbtest::NewGameDir dir("fullscreen");
    WindowGame game(dir.path(), {}, 540, 960, /*hidden=*/false);
    if (!game.opened()) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment";
    tbtest::WaitForPlay(game);
    platform::sdl::Window& window = game.frontend().window();
    const glm::ivec2 windowed = window.size();
    for (int toggle = 1; toggle <= 4; ++toggle) {
      SCOPED_TRACE("toggle " + std::to_string(toggle));
      PushKey(window.id(), key.scancode, key.mod);
      game.Step(30);  // the window system's resize arrives over a few frames
      const bool full = toggle % 2 == 1;
      EXPECT_EQ(window.fullscreen(), full);
      if (!full) {
        EXPECT_EQ(window.size(), windowed) << "back at its own size";
      }
      const glm::ivec2 drawable = window.drawableSize();
      const platform::sdl::FrameRect frame = platform::sdl::FitFrame(drawable);
      EXPECT_EQ(game.engine().screen.width, frame.size.x);
      EXPECT_EQ(game.engine().screen.height, frame.size.y);
      const platform::sdl::RgbaImage shown = game.Frame();
      EXPECT_EQ(shown.width, frame.size.x);
      EXPECT_EQ(shown.height, frame.size.y);
      // A quarter of the way into the frame, in window points from the top-left.
      const glm::vec2 perPoint = window.pixelsPerPoint();
      const glm::vec2 target = glm::vec2(frame.size) * 0.25f;
      const glm::vec2 pixels(frame.origin.x + target.x,
                             drawable.y - (frame.origin.y + target.y));
      PushMouseAt(window.id(), glm::ivec2(glm::round(pixels / perPoint)));
      game.Step(1);
      const glm::vec2 seen = game.engine().Sys<eng::Input>().PointerPosition();
      EXPECT_NEAR(seen.x, target.x, 1.5f * perPoint.x);
      EXPECT_NEAR(seen.y, target.y, 1.5f * perPoint.y);
    }
  }
}

}  // namespace sdl_fullscreen_test
