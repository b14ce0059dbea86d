// Camera rig: dolly paths, the damped dolly, which virtual camera is live, following, blending,
// aiming and the nudge.
#include "engine/camera_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/camera.h"
#include "engine/camera_rig_brain.h"
#include "engine/camera_rig_path.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace camera_rig_test {

using eng::CameraBrain;
using eng::CameraPath;
using eng::Engine;
using eng::GameObject;
using eng::TrackedDolly;
using eng::VirtualCamera;

// Drives a real Engine frame by frame and checks what the camera brain does to the scene's camera.
// The path tests query a CameraPath directly, while the rig tests go through a chain: a dolly
// moves its virtual camera along a path, the brain picks the live virtual camera, and the
// resulting pose and lens land on the Camera component. State lives in the engine of the fixture,
// which gtest builds anew for each test, so order matters within a test but not between tests.
// Exact comparisons mark places where the view must match bit for bit, and tolerances mark
// computed values.
constexpr float kEps = 1e-4f;

// Compares axis by axis, so eps bounds each component and not the distance. A failure is reported
// at the lines in here, which is why callers that loop add a SCOPED_TRACE to tell which case
// failed.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// ---------------------------------------------------------------- paths

class CameraPathTest : public ::testing::Test {
 protected:
  // Waypoints are in the local space of the new path object, which starts without an offset set
  // here, so the numbers passed in read as world positions until a test moves the transform. The
  // engine owns the object, and the pointer is good as long as the fixture's engine.
  CameraPath* MakePath(std::vector<glm::vec3> points, bool smooth = false) {
    GameObject* go = engine.CreateObject("Path");
    auto* path = go->AddComponent<CameraPath>();
    path->waypoints = std::move(points);
    path->smooth = smooth;
    return path;
  }
  Engine engine;
};

TEST_F(CameraPathTest, PolylinePositionsAreDistancesClampedToTheEnds) {
  CameraPath* path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}});
  // The length is the sum of the straight legs, 10 + 5 = 15.
  EXPECT_FLOAT_EQ(path->MaxPosition(), 15.0f);
  struct Case {
    float position;
    glm::vec3 expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Position 12 uses up the first leg of 10 and goes 2 into the second, giving (10, 0, 2). Values
  // below 0 or above 15 stop at the ends, and NaN, which fails every ordered comparison, has to
  // come out at the start.
  const Case cases[] = {
      {0.0f, {0, 0, 0}},   {5.0f, {5, 0, 0}},  {10.0f, {10, 0, 0}}, {12.0f, {10, 0, 2}},
      {15.0f, {10, 0, 5}}, {-3.0f, {0, 0, 0}}, {99.0f, {10, 0, 5}}, {nan, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    ExpectNear(path->EvaluatePosition(c.position), c.expected);
  }
}

// Uses EXPECT_EQ on purpose: awkward fractions such as 98.3 would show the rounding of an
// interpolation that merely comes close to the end point. Straight and smooth paths must both
// pass.
TEST_F(CameraPathTest, EndsAreTheEndWaypointsBitForBit) {
  for (bool smooth : {false, true}) {
    SCOPED_TRACE(smooth);
    CameraPath* path =
        MakePath({{0.1f, 98.3f, -40.7f}, {0, 95, -12}, {0.3f, 87.1f, 45.9f}}, smooth);
    EXPECT_EQ(path->EvaluatePosition(0.0f), path->waypoints.front());
    EXPECT_EQ(path->EvaluatePosition(path->MaxPosition()), path->waypoints.back());
  }
}

TEST_F(CameraPathTest, SmoothPathRunsThroughEveryWaypointAndIsLongerThanItsChords) {
  CameraPath* path = MakePath({{0, 0, 0}, {10, 4, 0}, {20, 0, 0}, {30, 4, 0}}, true);
  // Each leg spans 10 across and 4 up or down, so its chord is sqrt(100 + 16), about 10.77, and
  // the three add up to about 32.3. A curve through the same points has to be longer.
  const float chords = 3.0f * std::sqrt(116.0f);
  EXPECT_GT(path->MaxPosition(), chords);
  // Walking the path finely, every waypoint is met on the way.
  for (const glm::vec3& w : path->waypoints) {
    // Starts far above any distance on this path, so the first sample replaces it.
    float best = 1e9f;
    for (float d = 0.0f; d <= path->MaxPosition(); d += 0.01f)
      best = std::min(best, glm::length(path->EvaluatePosition(d) - w));
    // Samples lie 0.01 apart, so the closest one misses a waypoint by a small part of that. The
    // last waypoint can be missed by nearly a whole step when the loop stops short of the end, and
    // 0.02 leaves room for both.
    EXPECT_LT(best, 0.02f);
  }
}

TEST_F(CameraPathTest, FollowsItsObjectAndMeasuresInWorldUnits) {
  CameraPath* path = MakePath({{0, 0, 0}, {0, 0, 10}});
  path->transform()->SetLocalPosition({5, 1, 0});
  path->transform()->SetLocalScale(glm::vec3(2.0f));
  // Scale 2 stretches the local length 10 to 20 world units. World distance 10 is therefore local
  // z 5, which the scale and the offset (5, 1, 0) turn into (5, 1, 10).
  EXPECT_FLOAT_EQ(path->MaxPosition(), 20.0f);
  ExpectNear(path->EvaluatePosition(10.0f), {5, 1, 10});
  // Changing the waypoints after a first use is seen at once.
  path->waypoints.push_back({0, 0, 20});
  EXPECT_FLOAT_EQ(path->MaxPosition(), 40.0f);
}

// With no leg to walk along, any position gives one fixed point: the path object's own position
// when there are no waypoints, otherwise the single waypoint.
TEST_F(CameraPathTest, EmptyAndSinglePointPathsHaveNoLength) {
  CameraPath* empty = MakePath({});
  empty->transform()->SetLocalPosition({1, 2, 3});
  EXPECT_EQ(empty->MaxPosition(), 0.0f);
  ExpectNear(empty->EvaluatePosition(4.0f), {1, 2, 3});
  CameraPath* one = MakePath({{7, 0, 0}});
  EXPECT_EQ(one->MaxPosition(), 0.0f);
  ExpectNear(one->EvaluatePosition(4.0f), {7, 0, 0});
}

// ---------------------------------------------------------------- rig fixture

class CameraRigTest : public ::testing::Test {
 protected:
  // The camera starts at a place and field of view that no virtual camera in these tests uses, so
  // a test can tell whether the brain has written to it. A blend time of one second makes a frame
  // of 1/60 s exactly one sixtieth of a blend.
  void SetUp() override {
    eng::Log::SetStderr(false);
    GameObject* go = engine.CreateObject("Main Camera");
    go->transform().SetLocalPosition({100, 100, 100});
    camera = go->AddComponent<eng::Camera>();
    camera->fieldOfView = 33.0f;
    brain = go->AddComponent<CameraBrain>();
    brain->blendTime = 1.0f;
  }

  // With equal priorities the newest virtual camera wins, so calling this while another one is
  // live also switches the view. Tests that must not switch deactivate the new object straight
  // away.
  VirtualCamera* MakeVcam(const char* name, glm::vec3 position, float fov = 60.0f) {
    GameObject* go = engine.CreateObject(name);
    go->transform().SetLocalPosition(position);
    auto* vcam = go->AddComponent<VirtualCamera>();
    vcam->fieldOfView = fov;
    return vcam;
  }

  // The path sits on an object of its own. A path follows its object, so if it shared the virtual
  // camera's object, the dolly would shift the path it is riding on. Zero damping puts the dolly
  // on the asked position within the frame.
  TrackedDolly* AddDolly(VirtualCamera* vcam, std::vector<glm::vec3> points, float damping = 0.0f) {
    GameObject* pathObject = engine.CreateObject("Path");
    auto* path = pathObject->AddComponent<CameraPath>();
    path->waypoints = std::move(points);
    auto* dolly = vcam->gameObject()->AddComponent<TrackedDolly>();
    dolly->SetPath(path);
    dolly->damping = damping;
    return dolly;
  }

  // The brain's output shows up on the camera after a frame has run, so tests change the scene
  // first and then call this. The default step makes 60 frames one second.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  glm::vec3 CameraPosition() { return camera->transform()->position(); }

  // Owns the objects behind the two raw pointers below.
  Engine engine;
  eng::Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

// ---------------------------------------------------------------- following

TEST_F(CameraRigTest, WithoutAVirtualCameraTheCameraIsLeftAlone) {
  // A rotation other than identity, so that a reset to identity would be noticed.
  camera->transform()->SetEulerAngles({10, 20, 0});
  const glm::quat before = camera->transform()->rotation();
  Frames(3);
  EXPECT_EQ(CameraPosition(), glm::vec3(100, 100, 100));
  EXPECT_EQ(camera->transform()->rotation(), before);
  EXPECT_EQ(camera->fieldOfView, 33.0f);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

// There is no earlier view to blend from, so the blend time of one second set in SetUp is not
// applied: a single frame lands exactly on the pose and field of view.
TEST_F(CameraRigTest, TheFirstVirtualCameraIsACutToItsPoseAndLens) {
  VirtualCamera* a = MakeVcam("A", {1, 2, 3}, 50.0f);
  a->transform()->SetEulerAngles({0, 90, 0});
  Frames(1);
  EXPECT_EQ(CameraPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(camera->transform()->rotation(), a->transform()->rotation());
  EXPECT_EQ(camera->fieldOfView, 50.0f);
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraRigTest, TheLiveCameraIsTheHighestPriorityThenTheMostRecentlyActivated) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  VirtualCamera* b = MakeVcam("B", {1, 0, 0});
  // No frame has run yet: the choice is worked out when asked for, from the current state, which
  // lets this test go without frames altogether.
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  // Re-activating A makes it the most recent.
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  // Deactivating the live one hands the view back.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  // A disabled component counts as inactive too.
  a->gameObject()->SetActive(true);
  a->SetEnabled(false);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  // Priority beats recency.
  a->SetEnabled(true);
  // A was enabled last and would win on recency, so B can win here through its priority alone.
  b->priority = 20;
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  // A destroyed camera is gone from the choice.
  engine.DestroyImmediate(b->gameObject());
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

// The copy is the most recently activated and so goes live. Its dolly is a separate component, so
// the two can be driven apart, while the path belongs to an object outside the cloned one and
// stays shared.
TEST_F(CameraRigTest, AClonedCameraIsLiveWithItsOwnDollyOnTheSamePath) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  TrackedDolly* dolly = AddDolly(a, {{0, 0, 0}, {0, 0, 10}});
  GameObject* copy = engine.Instantiate(a->gameObject());
  auto* b = copy->GetComponent<VirtualCamera>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  ASSERT_NE(b->Dolly(), nullptr);
  EXPECT_NE(b->Dolly(), dolly);
  EXPECT_EQ(b->Dolly()->path(), dolly->path());
}

// ---------------------------------------------------------------- dolly

TEST_F(CameraRigTest, AnUndampedDollyPutsTheCameraOnItsPathPositionClamped) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  TrackedDolly* dolly = AddDolly(a, {{0, 10, 0}, {0, 10, 20}});
  EXPECT_FLOAT_EQ(dolly->MaxPosition(), 20.0f);
  struct Case {
    float asked;
    float z;
  };
  // The path is 20 long, so asking for 35 gives z 20 and asking for -4 gives z 0. The height of 10
  // comes from the path and replaces the virtual camera's own y of 0.
  for (const Case c : {Case{0, 0}, Case{5, 5}, Case{20, 20}, Case{35, 20}, Case{-4, 0}}) {
    SCOPED_TRACE(c.asked);
    dolly->pathPosition = c.asked;
    Frames(1);
    ExpectNear(CameraPosition(), {0, 10, c.z});
    // The dolly moves the virtual camera's own transform, not just the final view.
    ExpectNear(a->transform()->position(), {0, 10, c.z});
  }
}

TEST_F(CameraRigTest, DollyDampingIsTheSameForAnyFrameSplitAndSettlesExactly) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  TrackedDolly* dolly = AddDolly(a, {{0, 0, 0}, {0, 0, 100}}, 0.5f);
  Frames(1, 0.1f);  // the first frame cuts to the camera at position 0
  dolly->pathPosition = 100.0f;
  // Other vcam to compare with: the same dolly driven in three uneven steps.
  VirtualCamera* twin = MakeVcam("Twin", {0, 0, 0});
  // Keeps A live, since the newer twin would otherwise take over, and keeps frames from moving the
  // twin's dolly, so the three Advance calls below are its whole motion.
  twin->gameObject()->SetActive(false);
  TrackedDolly* twinDolly = AddDolly(twin, {{0, 0, 0}, {0, 0, 100}}, 0.5f);
  twinDolly->pathPosition = 100.0f;
  for (float dt : {0.05f, 0.2f, 0.25f}) twinDolly->Advance(dt);

  Frames(30, 1.0f / 60.0f);  // half a second
  // Damping acts as a time constant: the remaining distance shrinks by exp(-dt / damping). Both
  // dollies get 0.5 s in total with damping 0.5, so exp(-1) of the way is left and both stand at
  // about 63.2, however the time was split.
  const float expected = 100.0f * (1.0f - std::exp(-1.0f));
  EXPECT_NEAR(dolly->CurrentPosition(), expected, 1e-3f);
  EXPECT_NEAR(twinDolly->CurrentPosition(), expected, 1e-3f);
  EXPECT_NEAR(CameraPosition().z, expected, 1e-3f);

  // Ten more seconds are twenty time constants. What is left of the 100 units is then smaller than
  // a float can resolve near 100, so the comparison can be exact.
  Frames(600);
  EXPECT_EQ(dolly->CurrentPosition(), 100.0f);
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 0, 100));
}

// ---------------------------------------------------------------- blending

TEST_F(CameraRigTest, AChangeOfCameraBlendsOverTheBlendTimeWithAnEaseInOut) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0}, 40.0f);
  Frames(1);
  VirtualCamera* b = MakeVcam("B", {0, 0, 10}, 80.0f);
  b->transform()->SetEulerAngles({0, 90, 0});
  (void)a;

  Frames(15);  // a quarter of the way in time: the ease-in-out is well behind a quarter
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_GT(CameraPosition().z, 0.0f);
  EXPECT_LT(CameraPosition().z, 2.5f);

  Frames(15);  // half-way: the symmetric ease is exactly half-way
  // Thirty frames give exactly one half only because the frame that notices the change already
  // counts towards the blend. Position, field of view and rotation share the same eased weight:
  // halfway between 0 and 10, 40 and 80, and 0 and 90 degrees.
  EXPECT_NEAR(CameraPosition().z, 5.0f, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-3f);
  EXPECT_NEAR(camera->transform()->eulerAngles().y, 45.0f, 0.01f);

  Frames(30);  // one second in frames of 1/60 s: the blend is over, on B exactly
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 0, 10));
  EXPECT_EQ(camera->transform()->rotation(), b->transform()->rotation());
  EXPECT_EQ(camera->fieldOfView, 80.0f);
}

TEST_F(CameraRigTest, BlendEndsAfterTheBlendTimeWhateverTheFrames) {
  MakeVcam("A", {0, 0, 0});
  Frames(1);
  MakeVcam("B", {0, 0, 10});
  // The steps are uneven and most have no exact float value, so the end of the blend must not
  // depend on the sum hitting 1.0 to the last bit.
  for (float dt : {0.3f, 0.05f, 0.25f, 0.1f, 0.3f}) engine.Frame(dt);  // 1.0 s in all
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 0, 10));
}

TEST_F(CameraRigTest, AChangeInMidBlendStartsFromWhereTheViewIs) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  Frames(1);
  VirtualCamera* b = MakeVcam("B", {0, 0, 10});
  Frames(30);
  const glm::vec3 midway = CameraPosition();
  // The view stands near z 5 here. A new blend has to start from that point and not from B's pose,
  // and its first frame moves the view by less than 0.1.
  b->gameObject()->SetActive(false);  // back to A
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  Frames(1);
  EXPECT_LT(glm::length(CameraPosition() - midway), 0.1f) << "no jump back to A";
  Frames(60);
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 0, 0));
}

TEST_F(CameraRigTest, ABlendTimeOfZeroCuts) {
  // Zero must not be used as a divisor for the blend progress: the frame after the change shows B
  // in full.
  brain->blendTime = 0.0f;
  MakeVcam("A", {0, 0, 0});
  Frames(1);
  MakeVcam("B", {0, 0, 10});
  Frames(1);
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 0, 10));
}

// Blending between equal poses must not add rounding noise, which would show as a tiny jitter at
// positions like these. The 70 frames cover the 60 of the blend and some after it.
TEST_F(CameraRigTest, SwitchingBetweenTwoCamerasWithTheSamePoseKeepsTheViewExact) {
  VirtualCamera* a = MakeVcam("A", {0.3f, 98.1f, -40.7f});
  a->transform()->LookAt({0, 45, 125});
  Frames(1);
  const glm::vec3 p = CameraPosition();
  const glm::quat q = camera->transform()->rotation();
  // The clone is made while A is still active, so there is a successor at the moment A goes.
  engine.Instantiate(a->gameObject());
  a->gameObject()->SetActive(false);
  for (int i = 0; i < 70; ++i) {
    engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(CameraPosition(), p);
    ASSERT_EQ(camera->transform()->rotation(), q);
  }
}

// ---------------------------------------------------------------- aim

TEST_F(CameraRigTest, WithoutADeadZoneTheCameraLooksStraightAtItsTarget) {
  VirtualCamera* a = MakeVcam("A", {0, 10, 0});
  GameObject* target = engine.CreateObject("Target");
  target->transform().SetLocalPosition({30, 0, 40});
  a->SetLookAt(&target->transform());
  Frames(1);
  // The target minus the camera position is (30, 0 - 10, 40).
  ExpectNear(camera->transform()->forward(), glm::normalize(glm::vec3(30, -10, 40)));
  EXPECT_NEAR(camera->transform()->right().y, 0.0f, kEps) << "no roll";
}

TEST_F(CameraRigTest, ATargetInsideTheDeadZoneLeavesTheCameraItsOwnRotation) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  // The zone spans 0.25 to 0.75 of the view on both axes. At depth 50 with a 60 degree field of
  // view and the default portrait screen, the target appears at about (0.59, 0.57), well inside,
  // so the rotation is not touched at all.
  a->deadZone = {0.5f, 0.5f};
  GameObject* target = engine.CreateObject("Target");
  target->transform().SetLocalPosition({3, 4, 50});
  a->SetLookAt(&target->transform());
  Frames(1);
  EXPECT_EQ(camera->transform()->rotation(), a->transform()->rotation());
}

TEST_F(CameraRigTest, ATargetOutsideTheDeadZoneIsTurnedOntoItsNearestEdge) {
  struct Case {
    glm::vec3 target;
    glm::vec2 viewport;  // where the target must end up
  };
  // Zone 0.4 × 0.5 of the view: viewport x in 0.3..0.7, y in 0.25..0.75.
  const Case cases[] = {
      {{0, 60, 50}, {0.5f, 0.75f}},   // far above: onto the top edge
      {{0, -60, 50}, {0.5f, 0.25f}},  // far below
      {{-80, 0, 50}, {0.3f, 0.5f}},   // far left
      {{80, 70, 50}, {0.7f, 0.75f}},  // up and right: the corner
  };
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  a->deadZone = {0.4f, 0.5f};
  GameObject* target = engine.CreateObject("Target");
  a->SetLookAt(&target->transform());
  // One virtual camera serves all cases, and a single frame completes the turn. Aiming starts
  // afresh from its own rotation: were the downward pitch of the second case kept, the target on
  // the left would not come out at mid-height.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
    target->transform().SetLocalPosition(c.target);
    Frames(1);
    // Measured through the real camera, so the field of view and aspect used for aiming must agree
    // with those used for projecting.
    const glm::vec3 v = camera->WorldToViewportPoint(c.target);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-3f);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-3f);
    EXPECT_NEAR(camera->transform()->right().y, 0.0f, kEps) << "no roll";
  }
}

TEST_F(CameraRigTest, ATargetBehindTheCameraIsLookedAtAndADestroyedOneIsForgotten) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  a->deadZone = {0.5f, 0.5f};
  GameObject* target = engine.CreateObject("Target");
  // A point behind the camera has no usable place in the viewport, so the dead zone cannot apply
  // and the camera turns to face it directly.
  target->transform().SetLocalPosition({0, 0, -20});
  a->SetLookAt(&target->transform());
  Frames(1);
  ExpectNear(camera->transform()->forward(), {0, 0, -1});
  engine.DestroyImmediate(target);
  // The virtual camera must not hold on to a transform that is gone. With no target left, the view
  // returns to the virtual camera's own rotation.
  EXPECT_EQ(a->LookAt(), nullptr);
  Frames(70);
  EXPECT_EQ(camera->transform()->rotation(), a->transform()->rotation());
}

// ---------------------------------------------------------------- nudge

TEST_F(CameraRigTest, ANudgeShakesTheViewBrieflyAndLeavesItWhereItWas) {
  MakeVcam("A", {0, 0, 0});
  Frames(1);
  brain->Nudge(0.5f);
  float largest = 0.0f;
  // One frame more than the nudge lasts, so the last position read in the loop is free of it.
  const int frames = static_cast<int>(std::ceil(CameraBrain::kNudgeDuration * 60.0f)) + 1;
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    largest = std::max(largest, glm::length(CameraPosition()));
    // The virtual camera is at the origin, so the length of the position is the shake offset
    // itself. The bound allows for two axes that each reach the full strength, 0.5 * sqrt(2) or
    // about 0.71.
    EXPECT_LE(glm::length(CameraPosition()), 0.5f * std::sqrt(2.0f) + kEps);
  }
  EXPECT_GT(largest, 0.1f);
  // Exactly zero: the offset is laid over the pose and must not build up from frame to frame.
  EXPECT_EQ(CameraPosition(), glm::vec3(0.0f));
}

TEST_F(CameraRigTest, StrongerNudgesShakeMoreAndBadStrengthsAreIgnored) {
  MakeVcam("A", {0, 0, 0});
  Frames(1);
  // Runs half a second per strength. That has to outlast a nudge, or the tail of the 0.2 one would
  // leak into the later call that expects a peak of 0.
  auto peak = [&](float strength) {
    brain->Nudge(strength);
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      largest = std::max(largest, glm::length(CameraPosition()));
    }
    return largest;
  };
  EXPECT_LT(peak(0.05f), peak(0.2f));
  EXPECT_EQ(peak(0.0f), 0.0f);
  EXPECT_EQ(peak(-1.0f), 0.0f);
  // Taken after the zero and negative strengths, so the record found below can only stem from the
  // NaN call.
  const std::uint64_t mark = eng::Log::NextSeq();
  EXPECT_EQ(peak(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_FALSE(eng::Log::Since(mark).empty());
}

TEST_F(CameraRigTest, ANudgeIsTakenBackWhenTheLastVirtualCameraGoes) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0});
  Frames(1);
  brain->Nudge(1.0f);
  Frames(2);
  // Makes sure the nudge is still under way, otherwise the check at the end would prove nothing.
  ASSERT_NE(CameraPosition(), glm::vec3(0.0f));
  // With no virtual camera the brain leaves the camera alone, so an offset still applied at this
  // moment would stay as a lasting shift. It has to be taken out again, which is checked here to
  // within rounding.
  a->gameObject()->SetActive(false);
  Frames(1);
  ExpectNear(CameraPosition(), glm::vec3(0.0f), 1e-5f);
}

}  // namespace
