/*
 * Keeps a tree of local poses and works out world poses only when they are asked for. A setter
 * that changes a local value marks the transform and its descendants as moved. The next world read
 * calls WorldStamp, which revalidates the chain from the root down, gives each moved transform a
 * new stamp and empties its cache. The Cached functions then fill the matrix, rotation and scale
 * one by one, each from the parent's value. They must run only after WorldStamp, since they do not
 * check the mark themselves.
 */
#include "engine/transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"

namespace eng {
namespace {

// fmod keeps the sign, so -90 becomes 270. Results within 1e-4 of 360 become 0, so that a rounding
// error just below zero does not read as nearly a full turn.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

glm::quat FromEuler(const glm::vec3& deg) {
  const glm::vec3 r = glm::radians(deg);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first, so this turns about Z, then X, then Y. ToEuler and the tween
  // code rely on the same order.
  return qy * qx * qz;
}

// Reads the angles off the rotation matrix of Y * X * Z, in which row 1, column 2 holds -sin(x).
// GLM indexes by column first, hence the swap in `at`.
glm::vec3 ToEuler(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  float x, y, z;
  const float m12 = at(1, 2);
  if (std::fabs(m12) < 0.99999f) {
    x = std::asin(-m12);
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // With x at plus or minus 90 degrees, y and z turn about the same axis and cannot be told
    // apart. Z is set to 0 and y takes the whole turn: (90, 50, 20) reads back as (90, 30, 0).
    x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Stamps only need to be unique; one counter for every transform keeps a stamp from ever being
// reused by a transform created at a freed one's address.
std::uint64_t NextStamp() {
  // Starts at 1 because 0 is the stamp of a cache that was never validated. Relaxed order is
  // enough, as only uniqueness matters.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Bitwise, so that -0 against 0 or a NaN still counts as a change.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

enum : unsigned { kHaveMatrix = 1, kHaveRotation = 2, kHaveScale = 4, kHavePosition = 8 };

}  // namespace

// Each change to a local value or to the parent link has to end up here, or world reads keep
// returning the old cache.
void Transform::MarkMoved() {
  if (moved_) return;
  moved_ = true;
  for (Transform* c : children_) c->MarkMoved();
}

void Transform::Revalidate() const {
  // The cached values below are built from the parent's, so it must be current first.
  if (parent_) parent_->WorldStamp();
  cache_.stamp = NextStamp();
  cache_.have = 0;
  // Cleared after the parent has been validated, which keeps the rule that MarkMoved stops on: an
  // unmarked transform has no marked parent.
  moved_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& local) {
  if (SameBits(local, localPosition_)) return;
  localPosition_ = local;
  MarkMoved();
}

void Transform::SetLocalRotation(const glm::quat& local) {
  if (SameBits(local, localRotation_)) return;
  localRotation_ = local;
  MarkMoved();
}

void Transform::SetLocalScale(const glm::vec3& local) {
  if (SameBits(local, localScale_)) return;
  localScale_ = local;
  MarkMoved();
}

const glm::mat4& Transform::CachedMatrix() const {
  WorldCache& c = cache_;
  if (!(c.have & kHaveMatrix)) {
    c.matrix = parent_ ? parent_->CachedMatrix() * LocalMatrix() : LocalMatrix();
    c.have |= kHaveMatrix;
  }
  return c.matrix;
}

const glm::quat& Transform::CachedRotation() const {
  WorldCache& c = cache_;
  if (!(c.have & kHaveRotation)) {
    c.rotation = parent_ ? parent_->CachedRotation() * localRotation_ : localRotation_;
    c.have |= kHaveRotation;
  }
  return c.rotation;
}

// Multiplies axis by axis and leaves rotation out, so under a rotated parent with uneven scale it
// only approximates the real shape.
const glm::vec3& Transform::CachedScale() const {
  WorldCache& c = cache_;
  if (!(c.have & kHaveScale)) {
    c.lossyScale = parent_ ? parent_->CachedScale() * localScale_ : localScale_;
    c.have |= kHaveScale;
  }
  return c.lossyScale;
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(FromEuler(degrees));
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
  WorldStamp();
  return CachedMatrix();
}

// Inverted afresh on each call. A zero scale anywhere up the chain leaves no usable inverse, and
// SetPosition under such a parent is affected too.
glm::mat4 Transform::WorldToLocal() const {
  return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  WorldStamp();
  WorldCache& c = cache_;
  if (!(c.have & kHavePosition)) {
    // Needs only the parent's matrix: this transform's own rotation and scale do not move its
    // origin.
    c.position = glm::vec3(parent_->CachedMatrix() * glm::vec4(localPosition_, 1.0f));
    c.have |= kHavePosition;
  }
  return c.position;
}

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  WorldStamp();
  return CachedRotation();
}

void Transform::SetRotation(const glm::quat& world) {
  // World rotation is parent * local, so the local one is inverse(parent) * world.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
  return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(FromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  WorldStamp();
  return CachedScale();
}

glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  WorldStamp();
  return glm::vec3(CachedMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
  return rotation() * local;
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - position();
  // A target at this very position gives no direction to normalize; the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  // quatLookAtLH points +Z at the target, matching forward().
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  MarkMoved();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The world pose and the active state have to be read before the link changes, because both
  // depend on the old parent.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  const bool wasActive = owner_->activeInHierarchy();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  // DetachFromParent returns early for a root and marks nothing, so the mark is set here as well.
  MarkMoved();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 becomes local 0.5. Where the parent's scale is 0,
    // the world value is taken as it is instead of dividing by zero.
    SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  owner_->OnHierarchyChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, so the largest valid index is the end of the shortened list.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this transform. Only
// the first child with a matching name is followed; there is no second try through a later one of
// the same name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace eng
