// Camera: choosing the main camera and converting between world, viewport and screen.
#include "engine/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace camera_test {

using eng::Camera;
using eng::Engine;
using eng::GameObject;

// Checks a perspective camera's conversions between world, viewport and screen against each other,
// against plain trigonometry and against its own matrices. The fixture places one camera in a
// fresh engine, and tests change the engine's screen size or the camera's fields and then convert
// again, so nothing derived from them may go stale. Viewport and screen points carry the depth
// along the forward axis in z, and that is what makes the way back to the world possible. The last
// test builds its own scene to check how the main camera is chosen.
constexpr float kEps = 2e-3f;

float Dist(glm::vec3 a, glm::vec3 b) {
  return glm::length(a - b);
}

class CameraTest : public ::testing::Test {
 protected:
  // The camera is both raised and tilted: from (0, 8, -12) towards (0, 0, 4) it looks down by
  // about 27 degrees. Mistakes in the order of rotation and translation would stay hidden with a
  // camera at the origin.
  void SetUp() override {
    GameObject* go = engine.CreateObject("Main Camera");
    go->transform().SetLocalPosition({0, 8, -12});
    go->transform().LookAt({0, 0, 4});
    cam = go->AddComponent<Camera>();
  }
  Engine engine;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, DefaultsMatchTheUsualPerspectiveCamera) {
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(cam->nearClip, 0.3f);
  EXPECT_FLOAT_EQ(cam->farClip, 1000.0f);
  EXPECT_EQ(cam->cullingMask, eng::LayerMask::kEverything);
  // The default screen is portrait, so the aspect, width over height, is below 1. It follows a
  // later resize without the camera being told.
  EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
  engine.screen.SetSize(1920, 1080);
  EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
  EXPECT_EQ(cam->pixelWidth(), 1920);
}

TEST_F(CameraTest, WorldToScreenToWorldRoundTripsOnSeveralScreens) {
  const glm::vec3 points[] = {{0, 0, 4}, {3, -1, 10}, {-5, 2, 0}, {0.5f, 7, -8}, {40, 0, 300}};
  // The 1x1 screen makes pixel coordinates equal to viewport coordinates, so the round trip fails
  // if positions are rounded to whole pixels.
  const glm::ivec2 screens[] = {{1080, 1920}, {1920, 1080}, {720, 1600}, {1, 1}};
  for (glm::ivec2 size : screens) {
    engine.screen.SetSize(size.x, size.y);
    for (glm::vec3 p : points) {
      const glm::vec3 s = cam->WorldToScreenPoint(p);
      EXPECT_GT(s.z, 0.0f);
      const glm::vec3 back = cam->ScreenToWorldPoint(s);
      // The allowed error grows with depth, because a small error on the screen is magnified by
      // the distance. The farthest point lies about 283 units deep, which allows roughly 0.57,
      // while depths below 1 keep the plain kEps.
      EXPECT_LT(Dist(back, p), kEps * std::max(1.0f, s.z)) << size.x << "x" << size.y;
      const glm::vec3 v = cam->WorldToViewportPoint(p);
      EXPECT_LT(Dist(cam->ViewportToWorldPoint(v), p), kEps * std::max(1.0f, v.z));
      EXPECT_NEAR(v.x * size.x, s.x, 1e-2f * size.x);
      EXPECT_FLOAT_EQ(v.z, s.z);
    }
  }
}

TEST_F(CameraTest, DepthIsTheDistanceAlongForwardAndBehindIsNegative) {
  const glm::vec3 pos = cam->transform()->position();
  const glm::vec3 fwd = cam->transform()->forward();
  // The point lies straight ahead, so its depth equals its distance from the camera position, not
  // from the near plane.
  EXPECT_NEAR(cam->WorldToScreenPoint(pos + fwd * 7.0f).z, 7.0f, 1e-4f);
  EXPECT_NEAR(cam->WorldToScreenPoint(pos - fwd * 3.0f).z, -3.0f, 1e-4f);
  // A point in the camera's own plane stays finite.
  const glm::vec3 side = cam->WorldToScreenPoint(pos + cam->transform()->right());
  // Depth is zero there, and an unguarded perspective division would give infinity or NaN.
  EXPECT_TRUE(std::isfinite(side.x) && std::isfinite(side.y));
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftWithRightAndUpIncreasing) {
  const glm::vec3 pos = cam->transform()->position();
  const glm::vec3 fwd = cam->transform()->forward();
  const glm::vec3 centre = cam->WorldToScreenPoint(pos + fwd * 10.0f);
  // The centre of the default 1080 by 1920 screen. Moving along the camera's own right or up axis
  // must change one screen coordinate and leave the other alone.
  EXPECT_NEAR(centre.x, 540.0f, 0.01f);
  EXPECT_NEAR(centre.y, 960.0f, 0.01f);
  const glm::vec3 right = cam->WorldToScreenPoint(pos + fwd * 10.0f + cam->transform()->right());
  const glm::vec3 up = cam->WorldToScreenPoint(pos + fwd * 10.0f + cam->transform()->up());
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, 0.01f);
  EXPECT_GT(up.y, centre.y);
  EXPECT_NEAR(up.x, centre.x, 0.01f);
}

TEST_F(CameraTest, TheFrustumEdgesFollowTheVerticalFieldOfViewAndTheAspect) {
  // At depth z the top edge is z * tan(30 deg) above the axis; the side edge that times aspect.
  cam->transform()->SetLocalPosition({0, 0, 0});
  // Identity, as glm's constructor takes w first. World axes and camera axes now coincide, so edge
  // points can be written down directly.
  cam->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
  const float z = 10.0f;
  const float halfH = z * std::tan(glm::radians(30.0f));
  for (glm::ivec2 size : {glm::ivec2{1080, 1920}, glm::ivec2{1920, 1080}}) {
    engine.screen.SetSize(size.x, size.y);
    // At depth 10 the half height is about 5.77 on both screens, while the half width goes from
    // about 3.25 in portrait to about 10.26 in landscape. The field of view is thus vertical, and
    // the width follows from it.
    const float halfW = halfH * cam->aspect();
    EXPECT_NEAR(cam->WorldToViewportPoint({0, halfH, z}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(cam->WorldToViewportPoint({halfW, 0, z}).x, 1.0f, 1e-5f);
    EXPECT_NEAR(cam->WorldToViewportPoint({-halfW, -halfH, z}).x, 0.0f, 1e-5f);
    const glm::vec3 corner = cam->ViewportToWorldPoint({1, 1, z});
    EXPECT_LT(Dist(corner, {halfW, halfH, z}), 1e-4f);
  }
  cam->fieldOfView = 90.0f;
  // The tangent of 45 degrees is 1, so at depth 5 a height of 5 touches the top edge.
  EXPECT_NEAR(cam->WorldToViewportPoint({0, 5, 5}).y, 1.0f, 1e-5f);
}

TEST_F(CameraTest, TheRayThroughTheScreenCentreIsForwardFromTheNearPlane) {
  for (glm::ivec2 size : {glm::ivec2{1080, 1920}, glm::ivec2{1920, 1080}}) {
    engine.screen.SetSize(size.x, size.y);
    const eng::Ray ray = cam->ScreenPointToRay({size.x * 0.5f, size.y * 0.5f});
    EXPECT_LT(Dist(ray.direction, cam->transform()->forward()), 1e-5f);
    // The ray starts on the near plane and not at the camera position, here 0.3 ahead, which is
    // the default nearClip.
    EXPECT_LT(Dist(ray.origin, cam->transform()->position() + cam->transform()->forward() * 0.3f),
              1e-4f);
  }
  // Any other ray passes through the world point that the same pixel shows.
  const glm::vec3 target{2, 1, 6};
  const glm::vec3 s = cam->WorldToScreenPoint(target);
  const eng::Ray ray = cam->ScreenPointToRay({s.x, s.y});
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  // With a unit direction the dot product gives the distance along the ray to its point nearest
  // the target, so the check that follows measures how far the ray misses it sideways.
  const float along = glm::dot(target - ray.origin, ray.direction);
  EXPECT_LT(Dist(ray.GetPoint(along), target), 1e-3f);
  EXPECT_LT(Dist(cam->ViewportPointToRay({0.5f, 0.5f}).direction, cam->transform()->forward()),
            1e-5f);
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
  engine.screen.SetSize(720, 1280);
  // Column vectors: the view matrix applies first, then the projection.
  const glm::mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
  for (glm::vec3 p : {glm::vec3{0, 0, 4}, glm::vec3{3, -1, 10}, glm::vec3{-6, 3, 1}}) {
    const glm::vec4 clip = vp * glm::vec4(p, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const glm::vec3 v = cam->WorldToViewportPoint(p);
    // Clip space runs from -1 to 1 after the division by w, the viewport from 0 to 1, hence the
    // shift and the halving.
    EXPECT_NEAR((ndc.x + 1) * 0.5f, v.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f, v.y, 1e-4f);
    EXPECT_NEAR(clip.w, v.z, 1e-3f);  // OpenGL w is the eye depth
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
  // The near and far planes map to -1 and +1.
  const glm::vec3 pos = cam->transform()->position(), fwd = cam->transform()->forward();
  // Gives the normalised depth of a point d units straight ahead, for the default clip distances
  // 0.3 and 1000.
  auto depth = [&](float d) {
    const glm::vec4 c = vp * glm::vec4(pos + fwd * d, 1.0f);
    return c.z / c.w;
  };
  EXPECT_NEAR(depth(0.3f), -1.0f, 1e-4f);
  EXPECT_NEAR(depth(1000.0f), 1.0f, 1e-3f);
}

TEST_F(CameraTest, BadSettingsAreLoggedOnceAndTheMathsStaysFinite) {
  engine.screen.SetSize(0, 0);
  cam->fieldOfView = 0.0f;
  cam->nearClip = -1.0f;
  // Marks the log after the bad values are set, so the records counted below come from the
  // conversions themselves.
  const std::uint64_t before = eng::Log::NextSeq();
  const glm::vec3 s = cam->WorldToScreenPoint({1, 2, 3});
  const eng::Ray r = cam->ScreenPointToRay({10, 10});
  const glm::mat4 p = cam->ProjectionMatrix();
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
  EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.origin.z));
  EXPECT_TRUE(std::isfinite(p[0][0]) && std::isfinite(p[2][2]) && std::isfinite(p[3][2]));
  // Three calls run into the same bad settings, yet one record is all they may leave; logging on
  // each call would flood the log at frame rate.
  EXPECT_EQ(eng::Log::Since(before).size(), 1u);
  EXPECT_TRUE(eng::Log::Contains(eng::CameraLog::FieldOfViewOutOfRange));
}

TEST(CameraMainTest, NamedOrTaggedCameraWinsElseTheFirstEnabledOne) {
  Engine engine;
  EXPECT_EQ(Camera::main(engine), nullptr);
  // With neither the name nor the tag, this camera is the fallback.
  auto* other = engine.CreateObject("Preview")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), other);
  GameObject* mainGo = engine.CreateObject("Main Camera");
  auto* named = mainGo->AddComponent<Camera>();
  // The name wins over creation order, since the other camera came first.
  EXPECT_EQ(Camera::main(engine), named);

  named->SetEnabled(false);
  EXPECT_EQ(Camera::main(engine), other);
  named->SetEnabled(true);
  mainGo->SetActive(false);
  // An inactive object rules its camera out just as a disabled component does.
  EXPECT_EQ(Camera::main(engine), other);

  GameObject* taggedGo = engine.CreateObject("Rig");
  taggedGo->tag = "MainCamera";
  auto* tagged = taggedGo->AddComponent<Camera>();
  // The named camera's object is still inactive here, so the tag is what beats the older untagged
  // camera.
  EXPECT_EQ(Camera::main(engine), tagged);
  mainGo->SetActive(true);
  EXPECT_EQ(Camera::main(engine), named);  // the earlier of the two qualifying cameras

  other->SetEnabled(false);
  named->SetEnabled(false);
  tagged->SetEnabled(false);
  // Name and tag do not help a disabled camera, so the result is null and callers have to be ready
  // for it.
  EXPECT_EQ(Camera::main(engine), nullptr);
}

}  // namespace
