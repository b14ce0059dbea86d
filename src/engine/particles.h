// ParticleSystem: a particle effect as engine state, with a small CPU simulation to draw from.
//
// The component holds what a renderer needs — start colour, size, lifetime and speed, emission
// rate, a burst at the start of every cycle, the emitter shape (sphere, cone, box) and a gravity
// modifier — and simulates its particles in world space every frame (in Update, with the frame
// time), so the renderer only draws `particles()` as billboards. Spawn positions and directions
// come from engine.random(), so runs are repeatable.
//
// Play/Stop follow the common engine rules: Play starts a cycle (burst first, then the rate) and
// does nothing while the system is emitting; a non-looping system stops emitting after `duration`
// and stays isPlaying() until its last particle dies; Stop ends emission at once (isPlaying turns
// false) and lets the live particles run out; Clear removes the particles. `playOnAwake` plays
// whenever the component becomes enabled. A system on an inactive object is not simulated.
//
// Bounded: never more than min(maxParticles, kMaxParticlesLimit) particles; emission beyond that
// is dropped, not queued. Bad parameters (non-finite, negative) are treated as zero or the
// smallest sensible value, never as a fault. Main thread only.
//
// A system that is not playing and has no live particles leaves the engine's Update list until
// Play or Emit gives it something to simulate, so the many idle effects of a scene cost nothing.
// When the engine draws no frames (Application::drawsFrames false) particles keep only their age
// and lifetime: they are born, counted and die on the same frames and take the same random
// numbers, so everything but their drawn look (position, velocity, colour, size) is unchanged.
#pragma once

#include <glm/glm.hpp>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/component.h"

namespace eng {

enum class ParticleShape { Sphere, Cone, Box };

struct Particle {
  glm::vec3 position{0.0f};  // world space
  glm::vec3 velocity{0.0f};  // world units per second
  glm::vec4 color{1.0f};
  float size = 1.0f;
  float age = 0.0f;  // seconds since birth
  float lifetime = 1.0f;
};

class ParticleSystem : public Cloneable<ParticleSystem> {
 public:
  static constexpr int kMaxParticlesLimit = 10000;
  static constexpr float kGravity = 9.81f;

  // Main.
  float duration = 5.0f;  // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  glm::vec4 startColor{1.0f};
  float gravityModifier = 0.0f;  // × kGravity, pulling along world -Y
  int maxParticles = 1000;
  // Emission.
  float emissionRate = 10.0f;  // particles per second while emitting
  int burstCount = 0;          // particles at the start of every cycle
  // Shape (local space of the object; the cone and box emit along local +Z).
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1.0f;  // sphere radius, cone base radius
  float coneAngle = 25.0f;   // degrees from the cone's axis
  glm::vec3 boxSize{1.0f};

  void Play();
  // Ends emission; with `clear` also removes the live particles.
  void Stop(bool clear = false);
  void Clear();
  // Emits `count` particles now (bounded), whether playing or not.
  void Emit(int count);
  // Advances the simulation by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);

  bool isPlaying() const { return run_.playing; }
  bool isEmitting() const { return run_.emitting; }
  // Seconds into the current cycle.
  float time() const { return run_.cycleTime; }
  int particleCount() const {
    return static_cast<int>(run_.particles.size()) + run_.undrawnCount;
  }
  const std::vector<Particle>& particles() const { return run_.particles; }
  int capacity() const;

  void OnEnable() override;
  void Update() override;

 private:
  // Per-instance simulation state; a clone starts empty and stopped.
  struct Runtime {
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0.0f;
    double pending = 0.0;  // fractional particles owed by the rate
    std::vector<Particle> particles;
    // While no frame is drawn `particles` stays empty and these count the particles instead:
    // particles born together age alike, so each batch of one Emit is one entry, oldest first.
    struct Batch {
      float age = 0.0f;  // kept up only while the frames are not steady
      float lifetime = 0.0f;
      int count = 0;
      std::uint64_t bornAt = 0;  // `steps` when it was born
    };
    std::vector<Batch> undrawn;
    std::size_t undrawnHead = 0;  // batches before it have died
    int undrawnCount = 0;
    // Steady frames: while every step since the oldest live batch was born took the same time
    // and all batches share one lifetime, a batch's age is the same float sum for all of them,
    // ages[steps - bornAt], and they die oldest first, so a step looks at the oldest only.
    bool steady = true;
    float steadyDt = 0.0f;  // 0: no step taken yet
    std::uint64_t steps = 0;
    std::vector<float> ages{0.0f};
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };
  // One particle, placed with the object's world matrix and rotation (taken once per Emit).
  void Spawn(const glm::mat4& toWorld, const glm::quat& rotation);
  // `count` particles with only their lifetime, for an engine that draws no frames.
  void SpawnUndrawn(int count);
  // Ages those particles and drops the dead ones.
  void AgeUndrawn(float dt);
  // Gives every undrawn batch its own age and leaves steady frames.
  void LeaveSteady();
  void ClearUndrawn();
  // Leaves or rejoins the Update list as the system has work or not.
  void RefreshIdle();

  Runtime run_;
};

}  // namespace eng
