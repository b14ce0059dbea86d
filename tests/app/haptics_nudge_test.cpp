// Haptics nudge: impacts nudge the camera only where the window run connects them.
#include "app/haptics_nudge.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "game/game_world.h"
#include "game/scene/battlefield_builder.h"

namespace {

using platform::HapticImpact;

TEST(HapticsNudge, HeavierImpactsNudgeHarder) {
  EXPECT_GT(app::NudgeStrength(HapticImpact::Light), 0.0f);
  EXPECT_LT(app::NudgeStrength(HapticImpact::Light), app::NudgeStrength(HapticImpact::Medium));
  EXPECT_LT(app::NudgeStrength(HapticImpact::Medium), app::NudgeStrength(HapticImpact::Heavy));
}

TEST(HapticsNudge, OnlyAConnectedRunShakesTheCameraAndItSettlesBack) {
  game::test::GameWorld world;
  const glm::vec3 rest = game::scene::layout::kCameraPosition;
  auto cameraPosition = [&] { return eng::Camera::main(world.engine())->transform()->position(); };
  platform::Haptics& haptics = world.app->services().haptics();

  haptics.Heavy();
  world.Step(3);
  EXPECT_EQ(cameraPosition(), rest) << "a headless run never nudges";

  app::ConnectHapticsNudge(*world.app);
  haptics.Heavy();
  world.Step(3);
  EXPECT_NE(cameraPosition(), rest);
  world.StepSeconds(1.0f);
  EXPECT_EQ(cameraPosition(), rest);
}

}  // namespace
