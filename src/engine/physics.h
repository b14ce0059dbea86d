// Physics queries: box and sphere colliders, ray casts and trigger contacts. No dynamics.
//
// Colliders are components. A collider counts only while it is enabled on an active object; it
// follows its object's Transform: world position, rotation and lossy scale (a box is an oriented
// box; a sphere's radius is scaled by the largest axis of the lossy scale, so it stays a sphere).
//
// Ray casts (Physics::Raycast, RaycastAll, Collider::Raycast) test layers against a mask, can
// skip triggers, and give the hit point, outward surface normal and distance along the ray. A ray
// that starts inside a collider does not hit that collider (the usual game-engine rule: a caster
// never hits what it stands in). A ray with a zero or non-finite direction is an error in the log
// and hits nothing; a direction that is merely not unit length is normalised.
//
// Trigger contacts: on every fixed step the system finds pairs of colliders on different objects,
// at least one of them a trigger, that overlap now but did not on the previous fixed step, and
// calls OnTriggerEnter(other collider) on every component of both objects (disabled components
// included, so a handler can switch itself back on). Overlap is exact: oriented box against
// oriented box (separating axes), sphere against box and sphere against sphere; touching counts.
// A collider that is disabled, deactivated or destroyed leaves all its contacts silently, so
// switching it back on while still overlapping is a new contact. A contact whose collider was
// switched off by an earlier handler in the same step is not delivered.
//
// Main thread only. Handlers may create, destroy, enable or disable anything.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/layers.h"

namespace eng {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
};

// A collider's shape in world space, rebuilt from its Transform whenever that or the collider's
// own centre and size have changed since it was last built.
struct WorldShape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};  // box: world directions of the local x, y, z axes (orthonormal)
  glm::vec3 half{0.0f};  // box: half extents along `axes`, world units
  float radius = 0.0f;   // sphere
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
           min.z <= o.max.z && max.z >= o.min.z;
  }
};

class Collider : public Component {
 public:
  bool isTrigger = false;

  // World-space axis-aligned box around the collider.
  Bounds bounds() const { return Cached().box; }
  WorldShape worldShape() const { return Cached().shape; }
  // Ray test against this collider alone (ignores enabled state, layers and isTrigger). Fills
  // point, normal, distance, collider and gameObject on a hit at a distance <= maxDistance.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
  // Enabled, on an active object, and not destroyed: the collider takes part in queries.
  bool IsLive() const;

  // Registration with the physics system follows the enabled state; not overridable so a
  // collider can never fall out of the system's list.
  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Local centre and size in the fixed form the cache compares (a sphere: radius in size.x).
  struct ShapeKey {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
  };
  virtual ShapeKey Key() const = 0;
  virtual WorldShape BuildShape() const = 0;

 private:
  friend class Physics;
  struct ShapeCache {
    std::uint64_t stamp = 0;  // the transform's WorldStamp the shape was built at; 0: never
    std::uint64_t builds = 0;  // how many times the shape was built
    ShapeKey key;
    WorldShape shape;
    Bounds box;
  };
  const ShapeCache& Cached() const;
  mutable ShapeCache cache_;
  // What the last fixed step saw: a collider that took part then with the same shape and the
  // same trigger flag overlaps exactly what it overlapped then.
  std::uint64_t stepBuilds_ = 0;
  bool stepTrigger_ = false;
  bool stepLive_ = false;
};

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
 public:
  glm::vec3 center{0.0f};  // local space
  glm::vec3 size{1.0f};    // local space, full edge lengths (negative values act as positive)

 protected:
  ShapeKey Key() const override { return {center, size}; }
  WorldShape BuildShape() const override;
};

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
 public:
  glm::vec3 center{0.0f};  // local space
  float radius = 0.5f;     // local space

 protected:
  ShapeKey Key() const override { return {center, glm::vec3(radius, 0.0f, 0.0f)}; }
  WorldShape BuildShape() const override;
};

class Physics final : public System {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics(Engine& engine) : System(engine) {}
  SystemOrder order() const override { return SystemOrder::Physics; }

  // Nearest hit along the ray within maxDistance on a layer in layerMask. Ties go to the collider
  // enabled first. Returns false (hit untouched) when nothing is hit.
  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
               bool hitTriggers = true) const;
  // Every hit, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                     bool hitTriggers = true) const;

  // Whether two world shapes overlap (touching counts). Exposed for tests and tools.
  static bool Overlap(const WorldShape& a, const WorldShape& b);
  // Ray against one world shape; distance of entry if within maxDistance, origin outside.
  static bool RayShape(const Ray& ray, const WorldShape& shape, float maxDistance, float& distance,
                       glm::vec3& normal);

  // Number of colliders currently taking part (enabled on active objects).
  std::size_t ColliderCount() const { return colliders_.size(); }
  // Number of trigger contacts remembered from the last fixed step.
  std::size_t ContactCount() const { return contacts_.size(); }

  void FixedStep(float step) override;
  void OnObjectDestroyed(GameObject* object) override;

 private:
  friend class Collider;
  using Pair = std::pair<const Collider*, const Collider*>;  // ordered by address
  static Pair MakePair(const Collider* a, const Collider* b);

  void Add(Collider* c);
  void Remove(const Collider* c);

  // One live collider of a step; kept between steps so a step allocates nothing.
  struct Entry {
    Collider* collider;
    const WorldShape* shape;
    Bounds box;
    bool moved;  // shape, trigger flag or taking part changed since the last fixed step
  };

  std::vector<Collider*> colliders_;  // in the order they were enabled
  std::vector<Pair> contacts_;        // trigger pairs overlapping at the last fixed step, sorted
  // Scratch of FixedStep, reused.
  std::vector<Entry> live_;
  std::vector<std::size_t> order_;
  std::vector<const Collider*> orderOf_;  // live_'s colliders when order_ was last sorted afresh
  int orderAxis_ = -1;
  std::vector<std::size_t> triggerAt_;
  std::vector<Pair> now_;
  std::vector<std::pair<std::size_t, std::size_t>> entered_;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> events_;
  std::vector<Ref<Component>> receivers_;
};

}  // namespace eng
