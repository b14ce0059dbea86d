// SDL event translation: what the engine's input and life cycle see for each kind of event.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "platform/sdl/input_events.h"

namespace sdl_input_test {

using platform::sdl::EventCallbacks;
using platform::sdl::EventTranslator;

// Records the input state every Update sees.
class InputProbe : public eng::Component {
 public:
  struct Seen {
    bool down, up, held, back;
    glm::vec2 pos;
  };
  // Adds one entry per frame, so seen.back() is the state of the latest frame.
  void Update() override {
    auto& in = engine().Sys<eng::Input>();
    // The values fill Seen by position, so their order must match its fields.
    seen.push_back({in.GetPointerDown(), in.GetPointerUp(), in.GetPointer(), in.BackKeyDown(),
                    in.PointerPosition()});
  }
  std::vector<Seen> seen;
};

class EventTranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = engine.CreateObject("probe")->AddComponent<InputProbe>();
    // A high-dpi window: 540 × 960 points drawn on 1080 × 1920 pixels.
    tr.SetGeometry({540, 960}, {1080, 1920});
    callbacks.onPause = [this](bool p) { pauses.push_back(p); };
    callbacks.onQuit = [this] { ++quits; };
    callbacks.onToggleFullscreen = [this] { ++toggles; };
  }
  // Hands the event straight to the translator without SDL's queue, so no window or video driver
  // is needed. The result is false when the loop should end.
  bool Send(const SDL_Event& e) { return tr.Handle(e, engine, callbacks); }
  // Input is observed only through a frame: events sent since the last Step show up together in
  // the one returned here.
  InputProbe::Seen Step() {
    engine.Frame(0.016f);
    return probe->seen.back();
  }
  // SDL_Event is a union, so the member that belongs to the type must be filled. Passing
  // SDL_TOUCH_MOUSEID as which marks the event as SDL's copy of a touch.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    return e;
  }
  // Finger positions are fractions of the window from its top-left corner, not points as for the
  // mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Leaves keysym.sym at zero, so keys sent this way can be recognised only by scancode.
  static SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  eng::Engine engine;
  EventTranslator tr;
  EventCallbacks callbacks;
  InputProbe* probe = nullptr;
  std::vector<bool> pauses;
  int quits = 0, toggles = 0;
};

TEST_F(EventTranslatorTest, MouseIsScaledToPixelsWithTheOriginAtTheBottomLeft) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
  auto s = Step();
  EXPECT_TRUE(s.down);
  // Points are doubled to pixels and y is flipped: (100, 60) becomes (200, 120) from the top,
  // which is 1800 from the bottom.
  EXPECT_EQ(s.pos, glm::vec2(200.0f, 1920.0f - 120.0f));
  Send(Mouse(SDL_MOUSEMOTION, 0, 960));
  s = Step();
  EXPECT_TRUE(s.held);
  EXPECT_EQ(s.pos, glm::vec2(0.0f, 0.0f));
  Send(Mouse(SDL_MOUSEBUTTONUP, 540, 0));
  s = Step();
  EXPECT_TRUE(s.up);
  EXPECT_EQ(s.pos, glm::vec2(1080.0f, 1920.0f));
}

// A landscape window shows the portrait frame in its middle: positions are the frame's pixels,
// and a press on the backdrop beside it reaches nothing (its release neither).
TEST_F(EventTranslatorTest, InAFramedWindowPointersAreTheFramesAndTheBackdropTakesNoPress) {
  tr.SetGeometry({640, 360}, {1280, 720}, platform::sdl::FitFrame({1280, 720}));  // frame 540 x 720 at x 370
  // 100 points are 200 pixels, left of the frame's edge at 370.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));  // on the left band
  auto s = Step();
  EXPECT_FALSE(s.down);
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, 100));
  s = Step();
  EXPECT_FALSE(s.up);
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 320, 180));  // the window's middle is the frame's
  s = Step();
  EXPECT_TRUE(s.down);
  // (320, 180) is pixel (640, 360). Taking off the frame's left edge gives 640 - 370 = 270, and y
  // is 720 - 360 = 360.
  EXPECT_EQ(s.pos, glm::vec2(270.0f, 360.0f));
  Send(Mouse(SDL_MOUSEBUTTONUP, 320, 180));
  Step();
  // 0.05 of 1280 is pixel 64, again left of 370.
  Send(Finger(SDL_FINGERDOWN, 5, 0.05f, 0.5f));  // a finger on the band
  s = Step();
  EXPECT_FALSE(s.down);
  Send(Finger(SDL_FINGERUP, 5, 0.05f, 0.5f));
  s = Step();
  EXPECT_FALSE(s.up);
}

// The mouse hovers where it rests over the frame; leaving the window, or resting on the backdrop
// beside the frame, hovers nothing; a finger never hovers.
TEST_F(EventTranslatorTest, TheMouseHoversOverTheFrameOnlyAndAFingerNever) {
  tr.SetGeometry({640, 360}, {1280, 720}, platform::sdl::FitFrame({1280, 720}));
  auto& in = engine.Sys<eng::Input>();
  Send(Mouse(SDL_MOUSEMOTION, 320, 180));
  Step();
  ASSERT_TRUE(in.HoverPosition().has_value());
  EXPECT_EQ(*in.HoverPosition(), glm::vec2(270.0f, 360.0f));
  Send(Window(SDL_WINDOWEVENT_LEAVE));
  Step();
  EXPECT_FALSE(in.HoverPosition().has_value());
  // Hovering starts again on the frame first, so the empty result below is due to the move onto
  // the band and not to the earlier leave.
  Send(Mouse(SDL_MOUSEMOTION, 320, 180));
  Send(Mouse(SDL_MOUSEMOTION, 20, 180));  // onto the left band
  Step();
  EXPECT_FALSE(in.HoverPosition().has_value());
  // Both touch points, pixels 640 and 704 across, lie on the frame, which spans 370 to 910. The
  // hover stays empty because it is a finger, not because of the place.
  Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERMOTION, 5, 0.55f, 0.5f));
  Send(Finger(SDL_FINGERUP, 5, 0.55f, 0.5f));
  Step();
  EXPECT_FALSE(in.HoverPosition().has_value());
}

TEST_F(EventTranslatorTest, TouchesUseTheDrawableSizeAndTheirSynthesisedMiceAreDropped) {
  Send(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
  // Were this copy let through, the position would be (2, 1918) instead of the finger's (270,
  // 480).
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));  // SDL's copy of the same touch
  auto s = Step();
  EXPECT_TRUE(s.down);
  EXPECT_EQ(s.pos, glm::vec2(270.0f, 480.0f));
  Send(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
  Send(Mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID));
  s = Step();
  EXPECT_EQ(s.pos, glm::vec2(540.0f, 960.0f));
  Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  Send(Mouse(SDL_MOUSEBUTTONUP, 1, 1, SDL_TOUCH_MOUSEID));
  s = Step();
  EXPECT_TRUE(s.up);
  EXPECT_FALSE(s.held);
}

TEST_F(EventTranslatorTest, EscapeAndAndroidBackAreTheBackKeyWithoutRepeats) {
  for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    Send(Key(SDL_KEYDOWN, sc));
    EXPECT_TRUE(Step().back) << sc;
    // The repeat flag is what marks this as the same press; the key has not been released yet.
    Send(Key(SDL_KEYDOWN, sc, /*repeat=*/1));
    EXPECT_FALSE(Step().back) << "a held key is one press";
    Send(Key(SDL_KEYUP, sc));
    EXPECT_FALSE(Step().back);
  }
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
  EXPECT_FALSE(Step().back);
}

TEST_F(EventTranslatorTest, FocusAndMinimisePauseOnceAndResumeOnce) {
  Send(Window(SDL_WINDOWEVENT_SHOWN));  // not paused yet: nothing to resume
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(tr.paused());
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  // Four events but two entries: the callback runs when the paused state changes, not once per
  // event.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

  // The translator was resumed above, so a paused state here could come only from this focus loss.
  tr.SetPauseOnFocusLoss(false);
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(tr.paused());
}

TEST_F(EventTranslatorTest, PausingReleasesAHeldPointerSoNoDragStaysStuck) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  EXPECT_TRUE(Step().held);
  // No button-up is sent before the Step below: the release it sees comes from the pause itself.
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  auto s = Step();
  EXPECT_TRUE(s.up);
  EXPECT_FALSE(s.held);
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  Send(Mouse(SDL_MOUSEBUTTONUP, 10, 10));  // the release after the fact changes nothing
  EXPECT_FALSE(Step().up);
}

TEST_F(EventTranslatorTest, CloseAndQuitStopTheLoopAndFullscreenKeysAskForASwitch) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(Send(quit));
  EXPECT_FALSE(Send(Window(SDL_WINDOWEVENT_CLOSE)));
  // Each closing event calls onQuit, as the translator does not remember an earlier one.
  EXPECT_EQ(quits, 2);
  EXPECT_TRUE(Send(Key(SDL_KEYDOWN, SDL_SCANCODE_F11)));
  EXPECT_TRUE(Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0, KMOD_LALT)));
  // Return without Alt is an ordinary key, so only the two sends before it count as toggles.
  EXPECT_TRUE(Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)));
  EXPECT_EQ(toggles, 2);
}

TEST_F(EventTranslatorTest, LetterKeysGoDownOnceWithoutRepeatsOrChords) {
  class KeyProbe : public eng::Component {
   public:
    void Update() override { seen.push_back(engine().Sys<eng::Input>().GetKeyDown('s')); }
    std::vector<bool> seen;
  };
  auto* keys = engine.CreateObject("keys")->AddComponent<KeyProbe>();
  // Letters need keysym.sym as well, which Key leaves unset.
  auto letter = [](Uint8 repeat, Uint16 mod) {
    SDL_Event e = Key(SDL_KEYDOWN, SDL_SCANCODE_S, repeat, mod);
    e.key.keysym.sym = SDLK_s;
    return e;
  };
  struct Case {
    const char* name;
    SDL_Event event;
    bool down;
  };
  // No key-up is sent between the cases. The shifted press still counts after the first one, so it
  // is the event's repeat flag that decides, not a memory of keys held. Ctrl and Alt suppress the
  // letter, Shift does not.
  const Case cases[] = {
      {"press", letter(0, KMOD_NONE), true},      {"with shift", letter(0, KMOD_LSHIFT), true},
      {"repeat", letter(1, KMOD_NONE), false},    {"ctrl chord", letter(0, KMOD_LCTRL), false},
      {"alt chord", letter(0, KMOD_LALT), false},
  };
  for (const Case& c : cases) {
    // Ignored keys return true as well, since false is kept for ending the loop.
    EXPECT_TRUE(Send(c.event));
    Step();
    EXPECT_EQ(keys->seen.back(), c.down) << c.name;
  }
}

}  // namespace
