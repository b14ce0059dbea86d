// The game's camera: the resting view, the hand-over to a camera per castle, the release during a
// change-over, the drag along the dolly path and the field-of-view correction.
#include "engine/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/camera_rig.h"
#include "engine/camera_rig_brain.h"
#include "engine/camera_rig_path.h"
#include "engine/input.h"
#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/camera_drag.h"
#include "game/battlefield/camera_fov_fixer.h"
#include "game/battlefield/camera_manager.h"
#include "game/battlefield/castle_data.h"
#include "game/core/event_manager.h"
#include "game/game_world.h"
#include "game/scene/battlefield_builder.h"

namespace game::test {
namespace camera_test {

namespace layout = game::scene::layout;

// Every test gets its own complete game world. The helpers look objects up anew on each call,
// because a new castle replaces the live camera together with its dolly; a reference kept across
// that event would point at the retired one.
class CameraWorld : public ::testing::Test {
 protected:
  eng::Camera& MainCamera() { return *eng::Camera::main(world.engine()); }
  eng::CameraRig& Rig() { return world.engine().Sys<eng::CameraRig>(); }
  eng::VirtualCamera* Live() { return Rig().Active(); }
  // Needs a live camera with a dolly, as neither pointer is checked. Tests that can lose the
  // camera check Live() first.
  eng::TrackedDolly& Dolly() { return *Live()->Dolly(); }
  CameraDrag& Drag() { return *world.engine().FindObjectOfType<CameraDrag>(); }
  std::size_t CameraCount() {
    // Retired cameras are switched off, not destroyed. Without the inactive ones the count would
    // stay at one after each hand-over.
    return world.engine().FindObjectsOfType<eng::VirtualCamera>(/*includeInactive=*/true).size();
  }
  // Looked up by name, so it is null once the castle has no child of that name. One test renames
  // the target to get exactly that.
  eng::Transform* CastleTarget() { return world.castle()->transform()->Find(kCameraTargetName); }
  float ScreenHeight() { return static_cast<float>(world.engine().screen.height); }
  static eng::PointerEventData At(glm::vec2 position) {
    eng::PointerEventData data;
    data.position = position;
    return data;
  }
  // A point high in the sky above the castle: off the board.
  glm::vec2 SkyPoint() {
    // Screen y grows upwards, so 0.9 of the height is near the top edge.
    return {0.5f * static_cast<float>(world.engine().screen.width), 0.9f * ScreenHeight()};
  }
  // The middle of the board, on its drag plane.
  glm::vec2 BoardPoint() { return world.ScreenOf({0.0f, layout::kFloorHeight, -6.0f}); }
  // Runs the drag handlers as the input would: down at `from`, moved to `to`.
  void DragHandlers(glm::vec2 from, glm::vec2 to) {
    // Calls the handlers directly and skips the input's choice of target, so any point can be
    // tried. No release is sent: the drag stays held until the caller calls OnPointerUp.
    Drag().OnPointerDown(At(from));
    Drag().OnDrag(At(to));
  }
  // A screen point whose press the input hands to the camera's drag area, if any.
  std::optional<glm::vec2> PointTakenByDragArea() {
    auto& input = world.engine().Sys<eng::Input>();
    const float w = static_cast<float>(world.engine().screen.width);
    // Tries points near the left and right edges at middle heights and returns the first that
    // works. Every press is released again, so the caller can press the returned point afresh.
    for (float fy : {0.55f, 0.6f, 0.5f, 0.65f, 0.7f})
      for (float fx : {0.08f, 0.92f, 0.2f, 0.8f}) {
        const glm::vec2 p{fx * w, fy * ScreenHeight()};
        input.PushPointerDown(0, p);
        world.Step();
        const eng::GameObject* target = input.PressTarget();
        // Decided before the release is sent, because the press target belongs to the press still
        // being held.
        const bool taken = target && target->name == "CameraDragArea";
        // Sent for misses too, so the next candidate does not start with a finger already down.
        input.PushPointerUp(0, p);
        world.Step();
        if (taken) return p;
      }
    return std::nullopt;
  }

  GameWorld world;
};

// ---------------------------------------------------------------- the resting view

TEST_F(CameraWorld, AtRestTheRigShowsTheBoardsFixedFramingExactly) {
  world.StepSeconds(2.0f);
  eng::Camera& cam = MainCamera();
  EXPECT_EQ(cam.transform()->position(), layout::kCameraPosition);
  // The expected rotation is worked out by the engine's own LookAt from the same position, which
  // is why exact equality can be asked for instead of a tolerance.
  eng::GameObject* probe = world.engine().CreateObject("Probe", nullptr);
  probe->transform().SetLocalPosition(layout::kCameraPosition);
  probe->transform().LookAt(layout::kCameraLookAt);
  EXPECT_EQ(cam.transform()->rotation(), probe->transform().rotation());
  EXPECT_EQ(cam.fieldOfView, layout::kCameraFieldOfView);
  // This is where the dolly actually is, as opposed to pathPosition, which is where it has been
  // asked to go.
  EXPECT_EQ(Dolly().CurrentPosition(), 0.0f);
}

TEST_F(CameraWorld, TheFirstCastleHasItsOwnCameraAimedAtItsTarget) {
  ASSERT_NE(Live(), nullptr);
  EXPECT_EQ(Rig().Enabled().size(), 1u);
  EXPECT_EQ(CameraCount(), 2u) << "the scene's camera, retired, and the first castle's";
  EXPECT_EQ(Live()->LookAt(), CastleTarget());
  EXPECT_TRUE(world.gc().allowCameraDrag);
}

// ---------------------------------------------------------------- hand-over and release

TEST_F(CameraWorld, EachNewCastleEventMakesExactlyOneNewCamera) {
  // Several rounds are needed because from the second on, the camera being replaced was itself
  // made by a hand-over.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const std::size_t before = CameraCount();
    // Still usable after the event, because the old camera is only deactivated.
    eng::VirtualCamera* previous = Live();
    EventManager::TriggerEvent(GameEvent::NEW_CASTLE);
    EXPECT_EQ(CameraCount(), before + 1);
    ASSERT_EQ(Rig().Enabled().size(), 1u);
    EXPECT_NE(Live(), previous);
    EXPECT_FALSE(previous->gameObject()->activeSelf());
    // The new camera has to sit under the same parent as the one it replaces.
    EXPECT_EQ(Live()->gameObject()->transform().parent(),
              previous->gameObject()->transform().parent());
    EXPECT_EQ(Live()->LookAt(), CastleTarget());
    world.Step();
  }
}

TEST_F(CameraWorld, CastleDestroyedForbidsDraggingAndStopsFollowingTheCastle) {
  ASSERT_TRUE(world.gc().allowCameraDrag);
  EventManager::TriggerEvent(GameEvent::CASTLE_DESTROYED);
  EXPECT_FALSE(world.gc().allowCameraDrag);
  // The event is handled within the trigger call, so the effect is visible without running a
  // frame.
  EXPECT_EQ(Live()->LookAt(), nullptr);
  // Letting go of the castle makes no camera; that waits for the new castle.
  EXPECT_EQ(CameraCount(), 2u);
}

TEST_F(CameraWorld, AWholeChangeOverReleasesTheCameraAndHandsItToTheNextCastle) {
  CastleManager& castles = *world.gc().GetCastleManager();
  const std::size_t before = CameraCount();
  castles.NextCastle();
  // The change does not have to begin at once, so frames run until it does. The limits here and
  // below make a change that never starts or ends fail at the assertion instead of hanging the
  // test.
  for (int i = 0; i < 600 && !castles.IsChanging(); ++i) world.Step();
  ASSERT_TRUE(castles.IsChanging());
  EXPECT_FALSE(world.gc().allowCameraDrag);
  EXPECT_EQ(Live()->LookAt(), nullptr);
  for (int i = 0; i < 900 && castles.IsChanging(); ++i) world.Step();
  ASSERT_FALSE(castles.IsChanging());
  // The whole change-over adds one camera, the same as a single new-castle event.
  EXPECT_EQ(CameraCount(), before + 1);
  EXPECT_EQ(Rig().Enabled().size(), 1u);
  EXPECT_EQ(Live()->LookAt(), CastleTarget());
  EXPECT_TRUE(world.gc().allowCameraDrag);
}

TEST_F(CameraWorld, ANewCastleDuringTheFirstTutorialStepLeavesDraggingForbidden) {
  ASSERT_TRUE(world.gc().ChangeStateByName(CameraManager::kFirstTutorialState));
  // Lets the state change take effect before the state is checked.
  world.Settle();
  ASSERT_EQ(world.State(), CameraManager::kFirstTutorialState);
  // Set by hand, so that a hand-over that allowed dragging again would show. Outside this state a
  // finished change-over does allow it.
  world.gc().allowCameraDrag = false;
  EventManager::TriggerEvent(GameEvent::NEW_CASTLE);
  EXPECT_FALSE(world.gc().allowCameraDrag);
  EXPECT_EQ(Live()->LookAt(), CastleTarget()) << "the hand-over itself still happens";
}

TEST_F(CameraWorld, ACastleWithoutATargetGivesACameraWithoutOne) {
  eng::Transform* target = CastleTarget();
  ASSERT_NE(target, nullptr);
  // Renaming the object hides it from the lookup by name while the castle itself stays complete.
  target->gameObject()->name = "Elsewhere";
  // Taken before the event, so only messages logged from here on are counted.
  const std::uint64_t mark = eng::Log::NextSeq();
  EventManager::TriggerEvent(GameEvent::NEW_CASTLE);
  EXPECT_EQ(Live()->LookAt(), nullptr);
  EXPECT_EQ(eng::Log::CountSince(mark, GameCameraLog::NoCameraTarget), 1);
  world.StepSeconds(1.5f);
  // With nothing to aim at, the camera must still come to rest at the usual position.
  EXPECT_EQ(MainCamera().transform()->position(), layout::kCameraPosition);
}

// ---------------------------------------------------------------- drag

TEST_F(CameraWorld, ADragThatStartsOnTheBoardNeverMovesTheCamera) {
  const glm::vec2 board = BoardPoint();
  // Down on the drag plane, then far down and up, beyond the board both ways.
  for (float to : {-0.6f, 0.6f, -2.0f}) {
    SCOPED_TRACE(to);
    // The factors are fractions of the screen height. Off the board, -0.6 would already run the
    // dolly to the end of its path, so staying at 0 shows that the starting point decides.
    DragHandlers(board, board + glm::vec2(0.0f, to * ScreenHeight()));
    EXPECT_FALSE(Drag().canDrag);
    EXPECT_EQ(Dolly().pathPosition, 0.0f);
    Drag().OnPointerUp(At(board));
  }
  // Through the input, the board keeps its own presses: the drag area never gets them.
  auto& input = world.engine().Sys<eng::Input>();
  // Repeats the check through the real input, since the handler calls above do not show who
  // receives the press. Either no target or another object is acceptable, and the null test comes
  // first to guard the name lookup.
  input.PushPointerDown(0, board);
  world.Step();
  EXPECT_TRUE(input.PressTarget() == nullptr || input.PressTarget()->name != "CameraDragArea");
  input.PushPointerMove(0, board - glm::vec2(0.0f, 0.5f * ScreenHeight()));
  // Thirty frames give a wrongly started movement time to show in the camera's position.
  world.Step(30);
  EXPECT_EQ(Dolly().pathPosition, 0.0f);
  EXPECT_EQ(MainCamera().transform()->position(), layout::kCameraPosition);
  input.PushPointerUp(0, board - glm::vec2(0.0f, 0.5f * ScreenHeight()));
  world.Step();
}

TEST_F(CameraWorld, DragFollowsTheFingerAlongThePathClampedToItsEnds) {
  const float maxPos = Dolly().MaxPosition();
  // With a path of length 0, every expected value below would be 0 and the cases would prove
  // nothing.
  ASSERT_GT(maxPos, 0.0f);
  struct Case {
    float dy;  // finger movement, fractions of the screen height (negative: down)
    float expected;
  };
  // The cases follow -2 * dy * maxPos, limited to 0 and maxPos. So -0.125 gives a quarter of the
  // path, and -0.8 would give 1.6 paths and stops at one.
  const Case cases[] = {
      {0.3f, 0.0f},               // up from the start keeps 0
      {-0.125f, 0.25f * maxPos},  // a quarter of the path per eighth of a screen
      {-0.25f, 0.5f * maxPos},
      {-0.5f, maxPos},  // half a screen covers the whole path
      {-0.8f, maxPos},  // and more stops at its end
  };
  const glm::vec2 sky = SkyPoint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    DragHandlers(sky, sky + glm::vec2(0.0f, c.dy * ScreenHeight()));
    EXPECT_TRUE(Drag().canDrag);
    EXPECT_NEAR(Dolly().pathPosition, c.expected, 1e-3f);
    Drag().OnPointerUp(At(sky));
    // The release sets the asked position to 0 at once, so each case starts from the beginning of
    // the path.
    EXPECT_EQ(Dolly().pathPosition, 0.0f);
  }
}

TEST_F(CameraWorld, ASecondDragStartsFromWhereTheDollyIsAsked) {
  const float maxPos = Dolly().MaxPosition();
  const glm::vec2 sky = SkyPoint();
  Dolly().pathPosition = 0.5f * maxPos;  // as if a drag were still held
  DragHandlers(sky, sky + glm::vec2(0.0f, 0.1f * ScreenHeight()));
  // The drag adds to the position found at the press: 0.5 minus 2 * 0.1 for moving up leaves 0.3
  // of the path.
  EXPECT_NEAR(Dolly().pathPosition, 0.3f * maxPos, 1e-3f);
}

TEST_F(CameraWorld, DraggingDownCarriesTheCameraForwardAndReleaseBringsItBack) {
  const std::optional<glm::vec2> start = PointTakenByDragArea();
  ASSERT_TRUE(start.has_value()) << "no point off the board reaches the drag area";
  auto& input = world.engine().Sys<eng::Input>();
  // A quarter of the screen downwards asks for half the path. The candidate points lie at 0.5 of
  // the height or more, so the end point is still on the screen.
  const glm::vec2 down = *start - glm::vec2(0.0f, 0.25f * ScreenHeight());
  input.PushPointerDown(0, *start);
  world.Step();
  input.PushPointerMove(0, down);
  // The asked position is set by the drag itself, but the camera needs time to travel there.
  world.StepSeconds(2.0f);
  EXPECT_NEAR(Dolly().pathPosition, 0.5f * Dolly().MaxPosition(), 1e-3f);
  const glm::vec3 moved = MainCamera().transform()->position();
  EXPECT_GT(moved.z, layout::kCameraPosition.z + 10.0f) << "forward, towards the castle";
  EXPECT_LT(moved.y, layout::kCameraPosition.y);
  // The castle is still in view.
  const glm::vec3 v = MainCamera().WorldToViewportPoint(world.CastlePoint());
  // A positive z means in front of the camera, and x and y between 0 and 1 mean inside the
  // picture.
  EXPECT_GT(v.z, 0.0f);
  EXPECT_GT(v.x, 0.0f);
  EXPECT_LT(v.x, 1.0f);
  EXPECT_GT(v.y, 0.0f);
  EXPECT_LT(v.y, 1.0f);

  input.PushPointerUp(0, down);
  // Exact equality with the resting position is asked below, so the way back has to finish and not
  // merely come close.
  world.StepSeconds(5.0f);
  EXPECT_EQ(Dolly().pathPosition, 0.0f);
  EXPECT_EQ(MainCamera().transform()->position(), layout::kCameraPosition);
}

TEST_F(CameraWorld, WhileDraggingIsForbiddenPressAndDragDoNothingButReleaseStillSnapsBack) {
  const glm::vec2 sky = SkyPoint();
  const float maxPos = Dolly().MaxPosition();
  // Forbidden from the press: nothing is taken, not even canDrag.
  Drag().canDrag = true;
  world.gc().allowCameraDrag = false;
  // A permitted press on the board would set canDrag to false. That it stays true shows the press
  // was ignored altogether.
  Drag().OnPointerDown(At(BoardPoint()));
  EXPECT_TRUE(Drag().canDrag);
  Drag().OnDrag(At(sky - glm::vec2(0.0f, 0.25f * ScreenHeight())));
  EXPECT_EQ(Dolly().pathPosition, 0.0f);

  // Forbidden in the middle of a drag: the next steps are ignored, the release snaps to 0.
  world.gc().allowCameraDrag = true;
  DragHandlers(sky, sky - glm::vec2(0.0f, 0.1f * ScreenHeight()));
  EXPECT_NEAR(Dolly().pathPosition, 0.2f * maxPos, 1e-3f);
  world.gc().allowCameraDrag = false;
  // If it were obeyed, this step would ask for 0.8 of the path; the position has to stay at the
  // 0.2 reached before the ban.
  Drag().OnDrag(At(sky - glm::vec2(0.0f, 0.4f * ScreenHeight())));
  EXPECT_NEAR(Dolly().pathPosition, 0.2f * maxPos, 1e-3f);
  // The release works in spite of the ban, because otherwise the camera would be left part of the
  // way along its path.
  Drag().OnPointerUp(At(sky));
  EXPECT_EQ(Dolly().pathPosition, 0.0f);
}

TEST_F(CameraWorld, ADragToANonFinitePointIsIgnoredWithAnError) {
  const glm::vec2 sky = SkyPoint();
  const std::uint64_t mark = eng::Log::NextSeq();
  // Comparisons with NaN are false, so limiting the position to the ends of the path could not be
  // relied on to stop it. The drag has to be dropped, with exactly one error logged.
  DragHandlers(sky, {sky.x, std::nanf("")});
  EXPECT_EQ(Dolly().pathPosition, 0.0f);
  EXPECT_EQ(eng::Log::CountSince(mark, GameCameraLog::DragNotFinite), 1);
}

// ---------------------------------------------------------------- field of view

TEST(FOVFixer, WidensBothViewsOnNarrowerScreensWithTheLensAtLeast70) {
  struct Case {
    int width, height;
    float cameraFov, lens;
    float expectedCamera, expectedLens;
  };
  const float r195 = 0.5625f / (1080.0f / 2340.0f);  // 9:19.5, ≈ 1.219
  // Both views are multiplied by 0.5625 / (width / height), and then the lens is raised to at
  // least 70. For 1200x1600 the factor is 0.75: the camera falls from 60 to 45, as it has no lower
  // limit, and the lens goes from 80 to 60 and back up to 70.
  const Case cases[] = {
      {1080, 1920, 70.0f, 70.0f, 70.0f, 70.0f},                // 9:16 keeps both
      {1080, 1920, 60.0f, 50.0f, 60.0f, 70.0f},                // but the lens is never < 70
      {1080, 2340, 70.0f, 70.0f, 70.0f * r195, 70.0f * r195},  // 9:19.5 grows both
      {1080, 2340, 60.0f, 50.0f, 60.0f * r195, 70.0f},         // 50 × 1.219 is still < 70
      {1200, 1600, 60.0f, 80.0f, 60.0f * 0.75f, 70.0f},        // wider than 9:16 narrows
  };
  EXPECT_NEAR(r195, 1.219f, 1e-3f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " lens " << c.lens);
    // Each case gets a new engine, so a correction made for one screen size is not applied on top
    // of another.
    eng::Engine engine;
    engine.screen.SetSize(c.width, c.height);
    eng::GameObject* camObject = engine.CreateObject("Main Camera");
    auto* cam = camObject->AddComponent<eng::Camera>();
    cam->fieldOfView = c.cameraFov;
    camObject->AddComponent<FOVFixer>();
    // Created after the fixer was added and still corrected, so the fixer has to look for virtual
    // cameras when the frame runs, not when it is added.
    auto* vcam = engine.CreateObject("VirtualCamera")->AddComponent<eng::VirtualCamera>();
    vcam->fieldOfView = c.lens;
    engine.Frame(1.0f / 60.0f);
    EXPECT_NEAR(cam->fieldOfView, c.expectedCamera, 1e-3f);
    EXPECT_NEAR(vcam->fieldOfView, c.expectedLens, 1e-3f);
  }
}

TEST(FOVFixer, WithTheBrainTheCameraShowsTheCorrectedLens) {
  eng::Engine engine;
  engine.screen.SetSize(1080, 2340);
  eng::GameObject* camObject = engine.CreateObject("Main Camera");
  auto* cam = camObject->AddComponent<eng::Camera>();
  cam->fieldOfView = 70.0f;
  camObject->AddComponent<eng::CameraBrain>();
  camObject->AddComponent<FOVFixer>();
  engine.CreateObject("VirtualCamera")->AddComponent<eng::VirtualCamera>()->fieldOfView = 70.0f;
  engine.Frame(1.0f / 60.0f);
  // The factor must count once: 70 * 1.21875 is about 85.3. Correcting the lens and then the
  // camera that shows it would give about 104.
  EXPECT_NEAR(cam->fieldOfView, 70.0f * 1.21875f, 1e-3f);
}

}  // namespace
}  // namespace game::test
