#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

// A direction component smaller than this counts as parallel to the box faces, which keeps RayBox
// from dividing by almost zero.
constexpr float kParallel = 1e-12f;

// Checks a ray and gives it a unit direction. Bad rays are caller bugs: say so and hit nothing.
bool PrepareRay(const Ray& in, float maxDistance, Ray& out) {
  const float len = glm::length(in.direction);
  if (!std::isfinite(len) || len < 1e-12f || !std::isfinite(in.origin.x) ||
      !std::isfinite(in.origin.y) || !std::isfinite(in.origin.z)) {
    Log::Error(PhysicsLog::RayNotFinite,
               "PHYSICS: ray cast with a zero or non-finite ray; it hits nothing");
    return false;
  }
  if (std::isnan(maxDistance) || maxDistance < 0.0f) {
    Log::Error(PhysicsLog::DistanceNotValid,
               "PHYSICS: ray cast with a negative or NaN maximum distance; it hits nothing");
    return false;
  }
  out.origin = in.origin;
  out.direction = in.direction / len;
  return true;
}

bool RaySphere(const Ray& ray, const WorldShape& s, float maxDistance, float& distance,
               glm::vec3& normal) {
  // Puts the ray into the sphere equation, giving t*t + 2*b*t + c = 0, and takes the smaller root.
  // A ray from z = -5 along +z at a unit sphere on the origin has b = -5, c = 24 and disc = 1, so
  // it hits at t = 4.
  const glm::vec3 m = ray.origin - s.center;
  const float b = glm::dot(m, ray.direction);
  const float c = glm::dot(m, m) - s.radius * s.radius;
  if (c < 0.0f) return false;  // starts inside
  if (b > 0.0f) return false;  // outside and pointing away
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  // An origin on the surface can give a slightly negative root through rounding; the clamp reports
  // it as a hit at distance 0.
  const float t = std::max(0.0f, -b - std::sqrt(disc));
  if (t > maxDistance) return false;
  distance = t;
  const glm::vec3 p = ray.GetPoint(t);
  // A sphere of radius zero has no surface direction, and dividing by the radius would give NaN,
  // so the normal faces back along the ray.
  normal = s.radius > 0.0f ? (p - s.center) / s.radius : -ray.direction;
  return true;
}

bool RayBox(const Ray& ray, const WorldShape& s, float maxDistance, float& distance,
            glm::vec3& normal) {
  // The axes are orthonormal, so the transpose is the inverse. The turn keeps lengths, so
  // distances found in box space hold in world space.
  const glm::mat3 toLocal = glm::transpose(s.axes);
  const glm::vec3 o = toLocal * (ray.origin - s.center);
  const glm::vec3 d = toLocal * ray.direction;
  // Slab test: the ray is inside the box where its intervals between the three pairs of faces
  // overlap. With half extents of 1, o.z = -5 and a ray along +z, the z slab gives 4 to 6, so the
  // hit is at 4.
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      // A parallel ray stays on one side of both faces: outside them it can never hit, and between
      // them this axis sets no limit.
      if (std::fabs(o[i]) > s.half[i]) return false;
      continue;
    }
    float t1 = (-s.half[i] - o[i]) / d[i];
    float t2 = (s.half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // The latest entry among the slabs is where the ray meets the box, and its axis tells which
    // face was hit. On an exact tie the lower axis is kept.
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  // tEnter < 0: the box is behind the origin or the origin is inside it; neither is a hit.
  if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
  distance = tEnter;
  // The entered face looks against the ray: moving along +x enters through the -x face.
  normal = s.axes[enterAxis] * (d[enterAxis] > 0.0f ? -1.0f : 1.0f);
  return true;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  const glm::vec3 d = a.center - b.center;
  const float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
  const glm::vec3 local = glm::transpose(box.axes) * (sphere.center - box.center);
  // The clamp gives the point of the box nearest to the sphere's centre. A centre inside the box
  // is its own nearest point, so the distance is 0 and the shapes overlap.
  const glm::vec3 closest = glm::clamp(local, -box.half, box.half);
  const glm::vec3 d = local - closest;
  return glm::dot(d, d) <= sphere.radius * sphere.radius;
}

// Separating-axis test for two oriented boxes: the 3 + 3 face axes and the 9 edge cross products.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  constexpr float kEps = 1e-6f;  // keeps near-parallel edge axes from inventing a separation
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // R holds the axes of b as seen from a, so the tests below need no further world-space
      // vectors.
      R[i][j] = glm::dot(a.axes[i], b.axes[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + kEps;
    }
  const glm::vec3 tw = b.center - a.center;
  const float t[3] = {glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2])};
  const glm::vec3& ha = a.half;
  const glm::vec3& hb = b.half;
  // On each axis, ra and rb are the half-widths of the boxes' shadows; a gap between the centres
  // larger than their sum proves separation. Two aligned unit-half boxes with centres 2 apart
  // compare 2 with slightly more than 2, so touching counts.
  for (int i = 0; i < 3; ++i) {
    const float ra = ha[i];
    const float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
    const float rb = hb[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  // The axis here is a.axes[i] x b.axes[j]. Face axes alone would miss boxes that pass each other
  // edge to edge.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
      const float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// A rotated box reaches along a world axis as far as the sum of its half extents, each weighted by
// the absolute component of its local axis. A unit-half box turned 45 degrees about y reaches
// about 1.414 along x.
Bounds ShapeBounds(const WorldShape& s) {
  glm::vec3 e;
  if (s.kind == WorldShape::Kind::Sphere) {
    e = glm::vec3(s.radius);
  } else {
    for (int k = 0; k < 3; ++k)
      e[k] = std::fabs(s.axes[0][k]) * s.half[0] + std::fabs(s.axes[1][k]) * s.half[1] +
             std::fabs(s.axes[2][k]) * s.half[2];
  }
  return Bounds{s.center - e, s.center + e};
}

// World position of a local point, world rotation and lossy scale, in one walk up the parents.
// Same results as Transform::TransformPoint, rotation() and lossyScale(), without building
// matrices.
void WorldFrame(const Transform& t, glm::vec3 local, glm::vec3& point, glm::quat& rotation,
                glm::vec3& scale) {
  point = local;
  rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  scale = glm::vec3(1.0f);
  for (const Transform* x = &t; x; x = x->parent()) {
    point = x->localPosition() + x->localRotation() * (x->localScale() * point);
    rotation = x->localRotation() * rotation;
    scale = x->localScale() * scale;
  }
}

void FillHit(const Collider* c, const Ray& ray, float distance, const glm::vec3& normal,
             RaycastHit& hit) {
  hit.point = ray.GetPoint(distance);
  hit.normal = normal;
  hit.distance = distance;
  // Queries work on const colliders, but the hit hands the caller one it may modify.
  hit.collider = const_cast<Collider*>(c);
  hit.gameObject = c->gameObject();
}

}  // namespace

// ---------------------------------------------------------------- colliders

const Collider::ShapeCache& Collider::Cached() const {
  const std::uint64_t stamp = transform()->WorldStamp();
  const ShapeKey key = Key();
  if (stamp != cache_.stamp || std::memcmp(&key, &cache_.key, sizeof key) != 0) {
    cache_.stamp = stamp;
    cache_.key = key;
    cache_.shape = BuildShape();
    cache_.box = ShapeBounds(cache_.shape);
    ++cache_.builds;
  }
  return cache_;
}

bool Collider::IsLive() const {
  return IsAlive() && isActiveAndEnabled() && gameObject() && gameObject()->activeInHierarchy();
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  Ray r;
  if (!PrepareRay(ray, maxDistance, r)) return false;
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
  if (!Physics::RayShape(r, Cached().shape, maxDistance, distance, normal)) return false;
  FillHit(this, r, distance, normal, hit);
  return true;
}

void Collider::OnEnable() {
  engine().Sys<Physics>().Add(this);
}

void Collider::OnDisable() {
  // FindSys: the system exists if this collider was ever enabled; never create it on the way out.
  if (Physics* p = engine().FindSys<Physics>()) p->Remove(this);
}

WorldShape BoxCollider::BuildShape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  glm::quat rotation;
  glm::vec3 scale;
  WorldFrame(*transform(), center, s.center, rotation, scale);
  s.axes = glm::mat3_cast(glm::normalize(rotation));
  s.half = glm::abs(size * scale) * 0.5f;
  return s;
}

WorldShape SphereCollider::BuildShape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::Sphere;
  glm::quat rotation;
  glm::vec3 scale;
  WorldFrame(*transform(), center, s.center, rotation, scale);
  scale = glm::abs(scale);
  s.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
  return s;
}

// ---------------------------------------------------------------- queries

bool Physics::RayShape(const Ray& ray, const WorldShape& shape, float maxDistance, float& distance,
                       glm::vec3& normal) {
  return shape.kind == WorldShape::Kind::Sphere
             ? RaySphere(ray, shape, maxDistance, distance, normal)
             : RayBox(ray, shape, maxDistance, distance, normal);
}

bool Physics::Overlap(const WorldShape& a, const WorldShape& b) {
  const bool sa = a.kind == WorldShape::Kind::Sphere;
  const bool sb = b.kind == WorldShape::Kind::Sphere;
  if (sa && sb) return SphereSphere(a, b);
  if (sa) return SphereBox(a, b);
  // Overlap is symmetric, so the arguments are swapped to put the sphere first, as SphereBox
  // expects.
  if (sb) return SphereBox(b, a);
  return BoxBox(a, b);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                      bool hitTriggers) const {
  Ray r;
  if (!PrepareRay(ray, maxDistance, r)) return false;
  const Collider* best = nullptr;
  float bestDistance = maxDistance;
  glm::vec3 bestNormal{0.0f};
  for (const Collider* c : colliders_) {
    if (!LayerMask::Contains(layerMask, c->gameObject()->layer)) continue;
    if (c->isTrigger && !hitTriggers) continue;
    if (!c->IsLive()) continue;
    float d = 0.0f;
    glm::vec3 n{0.0f};
    if (!RayShape(r, c->Cached().shape, bestDistance, d, n)) continue;
    if (best && d >= bestDistance) continue;
    best = c;
    bestDistance = d;
    bestNormal = n;
  }
  if (!best) return false;
  FillHit(best, r, bestDistance, bestNormal, hit);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool hitTriggers) const {
  std::vector<RaycastHit> hits;
  Ray r;
  if (!PrepareRay(ray, maxDistance, r)) return hits;
  for (const Collider* c : colliders_) {
    if (!LayerMask::Contains(layerMask, c->gameObject()->layer)) continue;
    if (c->isTrigger && !hitTriggers) continue;
    if (!c->IsLive()) continue;
    float d = 0.0f;
    glm::vec3 n{0.0f};
    if (!RayShape(r, c->Cached().shape, maxDistance, d, n)) continue;
    RaycastHit h;
    FillHit(c, r, d, n, h);
    hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

// ---------------------------------------------------------------- registry and contacts

Physics::Pair Physics::MakePair(const Collider* a, const Collider* b) {
  // std::less orders unrelated pointers consistently, which plain < does not promise. Both
  // argument orders give the same key, so a contact is stored once.
  return std::less<const Collider*>()(a, b) ? Pair{a, b} : Pair{b, a};
}

void Physics::Add(Collider* c) {
  c->stepLive_ = false;  // its contacts start afresh
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
    colliders_.push_back(c);
}

void Physics::Remove(const Collider* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  std::erase_if(contacts_, [c](const Pair& p) { return p.first == c || p.second == c; });
}

void Physics::OnObjectDestroyed(GameObject* object) {
  // Its colliders normally left on OnDisable already; this keeps the lists clean regardless.
  for (const auto& comp : object->components())
    if (const auto* c = dynamic_cast<const Collider*>(comp.get())) Remove(c);
}

void Physics::FixedStep(float /*step*/) {
  live_.clear();
  for (Collider* c : colliders_) {
    if (!c->IsLive()) {
      c->stepLive_ = false;
      continue;
    }
    const Collider::ShapeCache& cached = c->Cached();
    const bool moved =
        !c->stepLive_ || c->stepBuilds_ != cached.builds || c->stepTrigger_ != c->isTrigger;
    c->stepLive_ = true;
    c->stepBuilds_ = cached.builds;
    c->stepTrigger_ = c->isTrigger;
    live_.push_back({c, &cached.shape, cached.box, moved});
  }

  // Sweep along the axis the colliders are most spread over (rockets in flight line up along
  // the way they fly), then the exact test; only pairs with a trigger matter.
  glm::vec3 sum{0.0f}, sumSq{0.0f};
  for (const Entry& e : live_) {
    const glm::vec3 c = e.box.center();
    sum += c;
    sumSq += c * c;
  }
  const glm::vec3 spread = sumSq * static_cast<float>(live_.size()) - sum * sum;
  const int axis =
      spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);
  // The same colliders along the same axis as the last step are nearly in order already: an
  // insertion sort from last step's order costs a pass. Which of two equal keys comes first
  // does not matter, the pairs found are the same.
  const auto before = [&](std::size_t a, std::size_t b) {
    return live_[a].box.min[axis] < live_[b].box.min[axis];
  };
  bool same = axis == orderAxis_ && orderOf_.size() == live_.size();
  for (std::size_t i = 0; same && i < live_.size(); ++i) same = orderOf_[i] == live_[i].collider;
  if (same) {
    for (std::size_t i = 1; i < order_.size(); ++i)
      for (std::size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j)
        std::swap(order_[j], order_[j - 1]);
  } else {
    order_.resize(live_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::sort(order_.begin(), order_.end(), before);
    orderAxis_ = axis;
    orderOf_.resize(live_.size());
    for (std::size_t i = 0; i < live_.size(); ++i) orderOf_[i] = live_[i].collider;
  }
  now_.clear();
  entered_.clear();
  // Where the triggers sit in `order_`: a pair without one is never tested, so a collider that
  // is not a trigger looks only at the triggers after it.
  triggerAt_.clear();
  for (std::size_t oi = 0; oi < order_.size(); ++oi)
    if (live_[order_[oi]].collider->isTrigger) triggerAt_.push_back(oi);
  auto test = [&](std::size_t oi, std::size_t oj) {
    const Entry& a = live_[order_[oi]];
    const Entry& b = live_[order_[oj]];
    if (a.collider->gameObject() == b.collider->gameObject()) return;
    if (!a.box.Intersects(b.box)) return;
    const Pair p = MakePair(a.collider, b.collider);
    const bool was = std::binary_search(contacts_.begin(), contacts_.end(), p);
    // Two colliders that stayed as they were overlap as they did: no exact test needed.
    if (a.moved || b.moved ? !Overlap(*a.shape, *b.shape) : !was) return;
    now_.push_back(p);
    if (!was)
      entered_.emplace_back(std::min(order_[oi], order_[oj]), std::max(order_[oi], order_[oj]));
  };
  std::size_t nextTrigger = 0;  // first entry of triggerAt_ after oi
  for (std::size_t oi = 0; oi < order_.size(); ++oi) {
    while (nextTrigger < triggerAt_.size() && triggerAt_[nextTrigger] <= oi) ++nextTrigger;
    const Entry& a = live_[order_[oi]];
    if (a.collider->isTrigger) {
      for (std::size_t oj = oi + 1; oj < order_.size(); ++oj) {
        if (live_[order_[oj]].box.min[axis] > a.box.max[axis]) break;
        test(oi, oj);
      }
    } else {
      for (std::size_t t = nextTrigger; t < triggerAt_.size(); ++t) {
        const std::size_t oj = triggerAt_[t];
        if (live_[order_[oj]].box.min[axis] > a.box.max[axis]) break;
        test(oi, oj);
      }
    }
  }
  std::sort(now_.begin(), now_.end());
  contacts_.swap(now_);
  if (entered_.empty()) return;

  // Deliver in registry order so runs repeat; hold refs because handlers may destroy anything.
  // Handlers may enable colliders (and so reach this system) but never run a fixed step, so the
  // scratch lists below are not reused while they are walked.
  std::sort(entered_.begin(), entered_.end());
  events_.clear();
  for (const auto& [i, j] : entered_) events_.emplace_back(live_[i].collider, live_[j].collider);
  auto tell = [this](GameObject* receiver, const Ref<Collider>& other) {
    receivers_.clear();
    for (const auto& c : receiver->components())
      if (c->IsAlive()) receivers_.emplace_back(c.get());
    for (std::size_t k = 0; k < receivers_.size(); ++k) {
      if (!other) return;
      if (Component* live = receivers_[k].get()) live->OnTriggerEnter(other.get());
    }
  };
  for (std::size_t e = 0; e < events_.size(); ++e) {
    const Ref<Collider> a = events_[e].first;
    const Ref<Collider> b = events_[e].second;
    if (!a || !b || !a->IsLive() || !b->IsLive()) continue;
    GameObject* objectA = a->gameObject();
    GameObject* objectB = b->gameObject();
    Ref<GameObject> refB(objectB);
    tell(objectA, b);
    if (refB) tell(objectB, a);
  }
}

}  // namespace eng
