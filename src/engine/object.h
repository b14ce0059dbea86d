// Object and Ref: identity and liveness of everything that lives in a scene.
//
// Every GameObject and Component is an Object. An Object carries a life token; destroying the
// object drops the token, and every Ref<T> pointing at it reads as null from then on (the
// "absent" of game code). Refs never own; they are cheap to copy and safe to hold across frames.
#pragma once

#include <memory>
#include <string>

namespace eng {

class Object {
 public:
  Object() = default;
  Object(const Object&) : token_(std::make_shared<char>(0)) {}  // a copy is a new identity
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  bool IsAlive() const { return token_ != nullptr; }
  std::weak_ptr<char> LifeToken() const { return token_; }

 protected:
  friend class Engine;
  void DropLifeToken() { token_.reset(); }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

// Non-owning reference that reads as null once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = p->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace eng
