/*
 * Runs a particle effect on the CPU. Update passes the frame time to Simulate, which first ages
 * what is alive and then emits what the rate and the cycle bursts owe, so room freed by deaths can
 * be filled in the same step. Emit clips to capacity, then either spawns full particles or, when
 * no frames are drawn, records one batch for the whole call. Both stores count towards
 * particleCount(), which together with the playing flag decides whether the component wants
 * updates.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinDuration = 0.05f;  // a shorter cycle would burst every frame

float Sane(float v, float lo = 0.0f) {
  return std::isfinite(v) ? std::max(v, lo) : lo;
}

}  // namespace

int ParticleSystem::capacity() const {
  return std::clamp(maxParticles, 0, kMaxParticlesLimit);
}

void ParticleSystem::Play() {
  if (run_.emitting) return;
  run_.playing = true;
  run_.emitting = true;
  run_.cycleTime = 0.0f;
  run_.pending = 0.0;
  Emit(burstCount);
  RefreshIdle();
}

void ParticleSystem::Stop(bool clear) {
  run_.playing = false;
  run_.emitting = false;
  // Drops the owed fraction; cycleTime is kept, so time() stands still until the next Play.
  run_.pending = 0.0;
  if (clear) Clear();
  RefreshIdle();
}

void ParticleSystem::Clear() {
  run_.particles.clear();
  ClearUndrawn();
  RefreshIdle();
}

void ParticleSystem::RefreshIdle() {
  SetWantsUpdate(run_.playing || particleCount() > 0);
}

void ParticleSystem::Emit(int count) {
  if (!gameObject()) return;
  // With 990 of 1000 alive, Emit(25) spawns 10. A negative count or a full system gives n <= 0 and
  // ends below.
  const int n = std::min(count, capacity() - particleCount());
  if (n <= 0) return;
  if (!engine().app.drawsFrames) {
    SpawnUndrawn(n);
    RefreshIdle();
    return;
  }
  const glm::mat4 toWorld = transform()->LocalToWorld();
  const glm::quat rotation = transform()->rotation();
  for (int i = 0; i < n; ++i) Spawn(toWorld, rotation);
  RefreshIdle();
}

void ParticleSystem::Spawn(const glm::mat4& toWorld, const glm::quat& rotation) {
  Random& rng = engine().random();
  const float radius = Sane(shapeRadius);
  glm::vec3 pos{0.0f};
  glm::vec3 dir{0.0f, 0.0f, 1.0f};
  switch (shape) {
    case ParticleShape::Sphere: {
      const float z = rng.Range(-1.0f, 1.0f);
      const float phi = rng.Range(0.0f, 2.0f * kPi);
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {r * std::cos(phi), r * std::sin(phi), z};
      // The cube root keeps the density even through the volume: a draw of 0.125 lands at half the
      // radius, which encloses an eighth of the sphere.
      pos = dir * (radius * std::cbrt(rng.Value()));
      break;
    }
    case ParticleShape::Cone: {
      // Spread over the base disc; particles further out lean further from the axis.
      const float frac = std::sqrt(rng.Value());
      const float phi = rng.Range(0.0f, 2.0f * kPi);
      const float theta = std::clamp(Sane(coneAngle), 0.0f, 90.0f) * frac * kPi / 180.0f;
      const glm::vec2 around{std::cos(phi), std::sin(phi)};
      pos = glm::vec3(around * (radius * frac), 0.0f);
      dir = {std::sin(theta) * around.x, std::sin(theta) * around.y, std::cos(theta)};
      break;
    }
    case ParticleShape::Box: {
      const glm::vec3 half = glm::abs(boxSize) * 0.5f;
      pos = {rng.Range(-half.x, half.x), rng.Range(-half.y, half.y), rng.Range(-half.z, half.z)};
      break;
    }
  }
  Particle p;
  // Transform::TransformPoint and TransformDirection, without rebuilding the matrix each time.
  p.position = glm::vec3(toWorld * glm::vec4(pos, 1.0f));
  // Only the rotation is applied, so the object's scale moves the spawn point but not the speed. A
  // negative startSpeed is kept and fires backwards.
  p.velocity = (rotation * dir) * (std::isfinite(startSpeed) ? startSpeed : 0.0f);
  p.color = startColor;
  p.size = Sane(startSize);
  p.lifetime = Sane(startLifetime, 0.001f);
  run_.particles.push_back(p);
}

void ParticleSystem::SpawnUndrawn(int count) {
  // The random numbers Spawn takes for this shape, so later draws see the same sequence.
  const int draws = shape == ParticleShape::Cone ? 2 : 3;
  Random& rng = engine().random();
  for (int i = 0; i < count * draws; ++i) rng.NextU64();
  const float lifetime = Sane(startLifetime, 0.001f);
  if (run_.undrawnHead == run_.undrawn.size()) {
    // None alive: steady from here, whatever came before.
    ClearUndrawn();
  } else if (run_.steady && run_.undrawn.back().lifetime != lifetime) {
    LeaveSteady();  // a different lifetime may die before older batches
  }
  run_.undrawn.push_back({0.0f, lifetime, count, run_.steps});
  run_.undrawnCount += count;
}

void ParticleSystem::ClearUndrawn() {
  run_.undrawn.clear();
  run_.undrawnHead = 0;
  run_.undrawnCount = 0;
  run_.steady = true;
  run_.steadyDt = 0.0f;
  run_.steps = 0;
  // Entry 0 is the age of a batch born at the current step, so the table must never be empty.
  run_.ages.assign(1, 0.0f);
}

// Must run before the current step is counted: it stores the ages up to the previous step, and the
// per-batch loop in AgeUndrawn then adds the new dt.
void ParticleSystem::LeaveSteady() {
  if (!run_.steady) return;
  for (std::size_t i = run_.undrawnHead; i < run_.undrawn.size(); ++i) {
    Runtime::Batch& b = run_.undrawn[i];
    b.age = run_.ages[run_.steps - b.bornAt];
  }
  run_.steady = false;
}

void ParticleSystem::AgeUndrawn(float dt) {
  auto& batches = run_.undrawn;
  if (run_.undrawnHead == batches.size()) return;
  if (run_.steady && run_.steadyDt != 0.0f && run_.steadyDt != dt) LeaveSteady();
  if (run_.steady) {
    run_.steadyDt = dt;
    // The oldest batch needs the highest index, and that grows by at most one per step, so one
    // push is enough. Born at step 3 and now at step 5, it reads ages[2].
    ++run_.steps;
    // The same sums the batches would each have made, taken once.
    if (run_.ages.size() <= run_.steps - batches[run_.undrawnHead].bornAt)
      run_.ages.push_back(run_.ages.back() + dt);
    while (run_.undrawnHead < batches.size()) {
      const Runtime::Batch& b = batches[run_.undrawnHead];
      if (run_.ages[run_.steps - b.bornAt] < b.lifetime) break;
      run_.undrawnCount -= b.count;
      ++run_.undrawnHead;
    }
    if (run_.undrawnHead == batches.size()) {
      ClearUndrawn();
    } else if (run_.undrawnHead >= 64 && run_.undrawnHead * 2 >= batches.size()) {
      // Waiting for 64 dead that make up half the list keeps the erase cost small per batch.
      // bornAt holds a step number, not an index, so shifting the entries is harmless.
      batches.erase(batches.begin(), batches.begin() + static_cast<std::ptrdiff_t>(run_.undrawnHead));
      run_.undrawnHead = 0;
    }
    return;
  }
  // Lifetimes may differ here, so every batch is checked. Survivors move to the front, over the
  // dead prefix too; kept never passes i, so no unread batch is overwritten.
  std::size_t kept = 0;
  for (std::size_t i = run_.undrawnHead; i < batches.size(); ++i) {
    Runtime::Batch b = batches[i];
    b.age += dt;
    if (b.age >= b.lifetime) {
      run_.undrawnCount -= b.count;
      continue;
    }
    batches[kept++] = b;
  }
  batches.resize(kept);
  run_.undrawnHead = 0;
  if (batches.empty()) ClearUndrawn();
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt <= 0.0f) return;
  const glm::vec3 gravity{
      0.0f, -kGravity * (std::isfinite(gravityModifier) ? gravityModifier : 0.0f), 0.0f};
  auto& ps = run_.particles;
  // Advance and drop the dead in one pass, keeping the survivors in order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    Particle& p = ps[i];
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    if (p.age >= p.lifetime) continue;
    if (kept != i) ps[kept] = p;
    ++kept;
  }
  ps.resize(kept);
  AgeUndrawn(dt);

  if (run_.emitting) {
    const float cycle = std::max(Sane(duration), kMinDuration);
    run_.cycleTime += dt;
    // At rate 10 and dt 0.25 this adds 2.5: two particles go out, 0.5 stays, and the next step
    // emits three.
    run_.pending += static_cast<double>(Sane(emissionRate)) * dt;
    const int owed =
        static_cast<int>(std::min(run_.pending, static_cast<double>(kMaxParticlesLimit)));
    run_.pending -= owed;
    if (owed > 0) Emit(owed);
    // What found no room is dropped, not owed (below 1 the remainder is the value itself).
    if (run_.pending >= 1.0) run_.pending = std::fmod(run_.pending, 1.0);
    if (run_.cycleTime >= cycle) {
      if (loop) {
        // The overshoot carries into the next cycle. A step spanning several cycles still bursts
        // once: cycle 2 at time 7 continues from 1.
        run_.cycleTime = std::fmod(run_.cycleTime, cycle);
        Emit(burstCount);
      } else {
        run_.emitting = false;
        run_.cycleTime = cycle;
      }
    }
  }
  // Outside the emitting block because the last particles usually die after emission has ended.
  if (!run_.emitting && particleCount() == 0) {
    run_.playing = false;
    RefreshIdle();
  }
}

void ParticleSystem::OnEnable() {
  // Nothing here stops the system on disable, so one still emitting resumes mid-cycle without a
  // new burst.
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(engine().time().deltaTime);
}

}  // namespace eng
