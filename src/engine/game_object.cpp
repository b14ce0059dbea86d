/*
 * Keeps a scene node's effective active state in step with its own flag and its ancestors, and
 * attaches components to it. SetActive changes the object's own flag, then RefreshActive works
 * from the object down through its children, running the engine's enable or disable steps wherever
 * the effective state flips. Hooks run inside that walk can change the tree or flip the flag
 * again, so the loops check the state afresh as they go.
 */
#include "engine/game_object.h"

#include "engine/engine.h"
#include "engine/ui_parts.h"

namespace eng {

GameObject::GameObject(Engine* engine, std::string n, std::string scene)
    : name(std::move(n)), engine_(engine), scene_(std::move(scene)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  OnHierarchyChanged(was);
}

void GameObject::OnHierarchyChanged(bool /*wasActiveInHierarchy*/) { RefreshActive(); }

void GameObject::RefreshActive() {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Hooks may add or remove components; walk a snapshot by index.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->IsAlive()) continue;
      if (now) {
        engine_->AwakeAndEnable(c);
      } else {
        engine_->SetComponentEnabledState(c, false);
        engine_->scheduler().StopAll(c);  // deactivating an object ends its routines
      }
      if (activeInHierarchy_ != now) return;  // a hook flipped us again; that call finished the job
    }
  }
  // Copied because hooks may move children while this loop runs; one that now has another parent
  // is skipped.
  const std::vector<Transform*> kids = transform_.children();
  for (Transform* child : kids)
    if (child->parent() == &transform_) child->gameObject()->RefreshActive();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  ++componentChanges_;
  engine_->Register(c);
  return c;
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

}  // namespace eng
