// Particle systems that fall idle (stopped, no live particles) and wake again, and where new
// particles are placed when the emitter sits under a turned and scaled parent.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/particles.h"

namespace particles_idle_test {

// Runs particle systems through real engine frames and checks what can be read back from them. The
// fixture supplies a system that emits nothing by itself: no start on awake, rate zero,
// half-second lifetimes. Each of its tests then sets a burst, rate, transform or shape and calls
// Play, Stop or Emit, with Run advancing time where ages matter. The last test needs no fixture:
// it drives two engines in lockstep, one of them told not to draw, and compares them after each
// frame.
class ParticlesIdleTest : public ::testing::Test {
 protected:
  eng::ParticleSystem* System() {
    eng::GameObject* go = engine.CreateObject("Fx");
    go->SetActive(false);  // configure before playOnAwake fires
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startLifetime = 0.5f;
    ps->emissionRate = 0.0f;
    go->SetActive(true);
    return ps;
  }
  // Steps in frames of 0.1 s. The 1e-4 slack stops rounding in the summed t from adding a frame:
  // Run(0.3f) steps at about 0, 0.1 and 0.2, then ends.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) engine.Frame(0.1f);
  }
  eng::Engine engine;
};

TEST_F(ParticlesIdleTest, AnIdleSystemWakesForEmitAndForPlay) {
  eng::ParticleSystem* ps = System();
  ps->burstCount = 3;
  ps->Play();
  // Stop without clear leaves the three burst particles alive, so they must age past 0.5 s before
  // the system counts as idle.
  ps->Stop();
  Run(1.0f);  // the burst dies out: the system is idle now
  ASSERT_EQ(ps->particleCount(), 0);
  ASSERT_FALSE(ps->isPlaying());

  ps->Emit(1);
  Run(0.2f);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].age, 0.2f, 1e-4f) << "an emitted particle is simulated";
  // Brings the particle's age to about 0.7 s, past its 0.5 s lifetime.
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);

  // burstCount is still 3, so 0.3 s of play gives 3 from the burst and 10 * 0.3 = 3 from the rate.
  // None is old enough to die, and the tolerance of 1 covers an emission that falls due right at a
  // frame's edge.
  ps->emissionRate = 10.0f;
  ps->Play();
  Run(0.3f);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_NEAR(ps->particleCount(), 3 + 3, 1) << "burst, then the rate";
  EXPECT_NEAR(ps->time(), 0.3f, 1e-4f);

  ps->Stop(/*clear=*/true);
  Run(0.2f);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  // No frame has run since Play, so the burst must come from Play itself.
  EXPECT_EQ(ps->particleCount(), 3) << "playing again after a clear bursts again";
}

TEST_F(ParticlesIdleTest, ANewParticleStartsAtTheEmitterInWorldSpace) {
  eng::GameObject* parent = engine.CreateObject("Pad");
  parent->transform().SetLocalPosition({5, 1, -2});
  parent->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  parent->transform().SetLocalScale({2, 2, 2});
  eng::ParticleSystem* ps = System();
  ps->transform()->SetParent(&parent->transform(), false);
  // Scaled by 2 and turned 90 degrees about Y, this offset becomes (0, 0, -2), which puts the
  // emitter at about (5, 1, -4) in the world.
  ps->transform()->SetLocalPosition({1, 0, 0});
  // Local +Z tilts to (0, -0.5, 0.866) and the parent's turn makes it (0.866, -0.5, 0), the
  // direction the particles must fly in.
  ps->transform()->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
  ps->shape = eng::ParticleShape::Box;
  ps->boxSize = glm::vec3(0.0f);  // every particle starts at the emitter's origin, along +Z
  ps->startSpeed = 3.0f;
  ps->Emit(2);
  ASSERT_EQ(ps->particleCount(), 2);
  const glm::vec3 origin = ps->transform()->TransformPoint(glm::vec3(0.0f));
  const glm::vec3 velocity = ps->transform()->TransformDirection({0, 0, 1}) * 3.0f;
  for (const eng::Particle& p : ps->particles()) {
    // Compared exactly: no frame has moved the particles since Emit.
    EXPECT_EQ(p.position, origin);
    EXPECT_EQ(p.velocity, velocity);
  }
}

}  // namespace

namespace particles_idle_test {

// Without frames to draw, particles keep only their ages; everything else anyone can read must
// be as with frames: counts, playing, emission stopping at capacity, and the random numbers left
// for everyone else.
TEST(ParticlesUndrawn, CountsPlayingAndRandomNumbersMatchADrawnRun) {
  struct Setup {
    const char* what;
    eng::ParticleShape shape;
    bool loop;
    float rate;
    int burst;
    int max;
    int hitchesFrom;  // from this frame on every 7th frame takes twice as long
  };
  const Setup setups[] = {
      {"a looping cone trail", eng::ParticleShape::Cone, true, 40.0f, 0, 48, 0},
      {"a one-off sphere burst", eng::ParticleShape::Sphere, false, 0.0f, 24, 24, 0},
      {"a box kept at capacity", eng::ParticleShape::Box, true, 90.0f, 5, 12, 0},
      {"a looping cone trail at a steady frame rate", eng::ParticleShape::Cone, true, 40.0f, 0,
       400, 1000},
      {"a box at capacity at a steady rate", eng::ParticleShape::Box, true, 90.0f, 5, 12, 1000},
      {"a steady trail that starts to hitch", eng::ParticleShape::Cone, true, 120.0f, 2, 400, 30},
  };
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.what);
    struct Run {
      eng::Engine engine{std::make_unique<eng::ManualClock>(), 7};
      eng::ParticleSystem* ps = nullptr;
    };
    // Both engines are built from the same arguments and share nothing, so their random numbers
    // can be compared draw by draw.
    Run drawn, undrawn;
    undrawn.engine.app.drawsFrames = false;
    for (Run* r : {&drawn, &undrawn}) {
      eng::GameObject* go = r->engine.CreateObject("Fx");
      go->SetActive(false);
      r->ps = go->AddComponent<eng::ParticleSystem>();
      r->ps->playOnAwake = false;
      r->ps->shape = s.shape;
      r->ps->loop = s.loop;
      r->ps->duration = 0.4f;
      r->ps->startLifetime = 0.35f;
      r->ps->emissionRate = s.rate;
      r->ps->burstCount = s.burst;
      r->ps->maxParticles = s.max;
      go->SetActive(true);
      r->ps->Play();
    }
    for (int frame = 0; frame < 90; ++frame) {
      // With hitchesFrom 30 the first long frame is 35, the next multiple of 7. A value of 1000
      // lies beyond the 90 frames, so that run stays steady.
      const float dt = frame >= s.hitchesFrom && frame % 7 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f;
      drawn.engine.Frame(dt);
      undrawn.engine.Frame(dt);
      if (frame == 50) {
        drawn.ps->startLifetime = undrawn.ps->startLifetime = 0.2f;
        drawn.ps->Emit(3);
        undrawn.ps->Emit(3);
      }
      // The 19 frames left last at least 0.31 s, longer than the 0.2 s lifetime set at frame 50,
      // so the systems can die out before the loop ends.
      if (frame == 70) {
        drawn.ps->Stop();
        undrawn.ps->Stop();
      }
      ASSERT_EQ(undrawn.ps->particleCount(), drawn.ps->particleCount()) << "frame " << frame;
      ASSERT_EQ(undrawn.ps->isPlaying(), drawn.ps->isPlaying()) << "frame " << frame;
      // Takes one number from each engine, so the two stay in step for the next frame's
      // comparison.
      ASSERT_EQ(undrawn.engine.random().NextU64(), drawn.engine.random().NextU64())
          << "frame " << frame;
    }
    EXPECT_TRUE(undrawn.ps->particles().empty()) << "no looks are kept";
    EXPECT_FALSE(undrawn.ps->isPlaying()) << "stopped and died out";
  }
}

}  // namespace
