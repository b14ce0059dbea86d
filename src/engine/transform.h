// Transform: position, rotation and scale of a GameObject in a parent/child hierarchy.
//
// Local values are stored; world values are computed through the parent chain on demand and
// kept until the local pose of this transform or of a parent changes. The local pose is written
// only through its setters, which mark this transform and its descendants moved (a write of the
// same bits marks nothing), so a read never walks the chain to find out whether anything moved,
// and a cached value is always exactly the value a fresh computation would give. Angles given
// as Euler vectors are degrees, applied Z, then X, then Y (the usual game-engine order). Main
// thread only (reads fill the cache).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Local pose.
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& local);
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& local);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& local);

  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World pose.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const;  // +Z in world space
  glm::vec3 up() const;       // +Y
  glm::vec3 right() const;    // +X

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;

  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // Finds a descendant by a '/'-separated path of child names ("Panel/btnBuy").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;  // true for itself too
  Transform* root();

  // Changes whenever the world pose may have changed (this transform's local pose, its parent or
  // a parent's pose); an unchanged stamp means an unchanged world pose. Never 0.
  std::uint64_t WorldStamp() const {
    if (moved_) Revalidate();
    return cache_.stamp;
  }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  // Marks this transform and every descendant not yet marked. A transform that is not marked
  // has no marked parent, so the walk stops at the first one already marked.
  void MarkMoved();
  void Revalidate() const;

  // The world values of the validated pose; `have` says which of them are filled.
  struct WorldCache {
    std::uint64_t stamp = 0;
    unsigned have = 0;
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lossyScale{1.0f};
    glm::vec3 position{0.0f};
  };
  // The cached values, assuming WorldStamp() has just validated the whole chain.
  const glm::mat4& CachedMatrix() const;
  const glm::quat& CachedRotation() const;
  const glm::vec3& CachedScale() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // Moved since the world values were last worked out (so the cache is not to be trusted).
  mutable bool moved_ = true;
  mutable WorldCache cache_;
  std::vector<Transform*> children_;
};

}  // namespace eng
