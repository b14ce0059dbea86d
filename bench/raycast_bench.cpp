// Ray casts as the board and the laser use them: one batch is 500 rays against 50 colliders
// (boxes and spheres, some turned and scaled, on two layers). Reported time is per batch;
// ns_per_ray divides it by the 500 rays.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/physics.h"

namespace {

constexpr int kRays = 500;
constexpr int kColliders = 50;

struct Scene {
  eng::Engine engine;
  std::vector<eng::Ray> rays;
  // Both layers used below, 0 and 8, stay in play, so the mask rules out no collider.
  int mask = eng::LayerMask::kEverything;

  Scene() {
    eng::Random& rnd = engine.random();
    for (int i = 0; i < kColliders; ++i) {
      eng::GameObject* go = engine.CreateObject("C" + std::to_string(i));
      go->transform().SetLocalPosition(
          {rnd.Range(-10.0f, 10.0f), rnd.Range(-2.0f, 2.0f), rnd.Range(5.0f, 60.0f)});
      go->transform().SetLocalEulerAngles({0, rnd.Range(0.0f, 90.0f), 0});
      go->transform().SetLocalScale(glm::vec3(rnd.Range(0.5f, 2.0f)));
      // Indices 0, 5, ... 45 go to layer 8: 10 of the 50 colliders.
      go->layer = i % 5 == 0 ? 8 : 0;
      // Indices 0, 3, ... 48 become spheres, 17 in all; the other 33 are boxes.
      if (i % 3 == 0)
        go->AddComponent<eng::SphereCollider>()->radius = rnd.Range(0.3f, 1.5f);
      else
        go->AddComponent<eng::BoxCollider>()->size = {rnd.Range(0.5f, 3.0f), 1.0f, 1.0f};
    }
    for (int i = 0; i < kRays; ++i) {
      // Targets share the colliders' x and y range on the plane z = 30. The origin lies 40 units
      // behind that plane, so the difference is never zero and can be normalised.
      const glm::vec3 target{rnd.Range(-10.0f, 10.0f), rnd.Range(-2.0f, 2.0f), 30.0f};
      const glm::vec3 origin{0, 8, -10};
      rays.push_back({origin, glm::normalize(target - origin)});
    }
  }
};

void RayCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kRays);
  // The rate is 500e-9 times the iterations over the elapsed time, and kInvert turns it upside
  // down. A batch of 50 us gives 0.01, inverted to 100 ns per ray.
  state.counters["ns_per_ray"] = benchmark::Counter(
      static_cast<double>(kRays) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Raycast500Against50(benchmark::State& state) {
  Scene scene;
  const eng::Physics& physics = scene.engine.Sys<eng::Physics>();
  int hits = 0;
  for (auto _ : state) {
    for (const eng::Ray& ray : scene.rays) {
      eng::RaycastHit hit;
      hits += physics.Raycast(ray, 300.0f, scene.mask, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  RayCounters(state);
  // hits adds up over the whole run, so it is divided by all rays cast, not by one batch's 500.
  state.counters["hit_share"] = static_cast<double>(hits) / (state.iterations() * kRays);
}
BENCHMARK(BM_Raycast500Against50);

void BM_RaycastAll500Against50(benchmark::State& state) {
  Scene scene;
  const eng::Physics& physics = scene.engine.Sys<eng::Physics>();
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const eng::Ray& ray : scene.rays)
      hits += physics.RaycastAll(ray, 300.0f, scene.mask).size();
    benchmark::DoNotOptimize(hits);
  }
  RayCounters(state);
}
BENCHMARK(BM_RaycastAll500Against50);

// The trigger pass of one fixed step over the same 50 colliders, a third of them triggers.
void BM_TriggerStep50(benchmark::State& state) {
  Scene scene;
  int i = 0;
  // Marks 17 of the 50 before timing starts, in the order the search returns them.
  for (auto* c : scene.engine.FindObjectsOfType<eng::Collider>()) c->isTrigger = (i++ % 3) == 0;
  eng::Physics& physics = scene.engine.Sys<eng::Physics>();
  for (auto _ : state) physics.FixedStep(0.02f);
}
BENCHMARK(BM_TriggerStep50);

}  // namespace
