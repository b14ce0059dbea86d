/*
 * Runs one game world: it creates, clones and destroys objects, wakes and starts their components,
 * and drives each frame through its phases. Registered components sit in a creation-ordered list;
 * once started they also join per-phase lists sorted by serial, which the frame loop walks. Hooks
 * may add or remove entries during those walks, so removal leaves holes and cursors shift on
 * insertion. Destroy only queues, and the queue is worked off after LateUpdate, while walk_ tells
 * DestroyImmediate when raw pointers are in use. A per-thread stack says which engine is current.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/assert.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

// The root every facade starts from: the thread's stack of current engines, and the registry
// used while none is current. The one static state of the engine (see registry.h).
struct ThreadRoot {
  std::vector<Engine*> current;
  Registry detached;
};

ThreadRoot& Root() {
  // Each thread has its own stack, so an engine is current only on threads where it was
  // constructed or a scope was opened.
  thread_local ThreadRoot root;
  return root;
}

void Push(Engine* e) {
  Root().current.push_back(e);
}

// Removes the newest entry of `e` (a scope ending), or every entry (its engine going away).
void Pop(Engine* e, bool all) {
  std::vector<Engine*>& stack = Root().current;
  if (all) {
    // The engine may be on the stack several times, from its constructor, its destructor and
    // scopes; no entry may outlive it.
    std::erase(stack, e);
    return;
  }
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (*it == e) {
      // A reverse iterator's base() points one element further on, hence the std::next. With the
      // stack [A, B, A], popping A removes the last entry and leaves [A, B].
      stack.erase(std::next(it).base());
      return;
    }
}

}  // namespace

Registry& Registry::Detached() {
  return Root().detached;
}

Registry& CurrentRegistry() {
  Engine* e = Engine::Current();
  return e ? e->registry() : Registry::Detached();
}

EngineScope::EngineScope(Engine& engine) : engine_(&engine) {
  Push(engine_);
}
EngineScope::~EngineScope() {
  Pop(engine_, false);
}

Engine::Engine(std::unique_ptr<Clock> clock, std::uint64_t seed)
    : clock_(std::move(clock)), random_(seed) {
  // This entry stays until the destructor, so the newest engine is current on its thread even
  // outside Frame; an EngineScope puts another one on top for a while.
  Push(this);
}

Engine::~Engine() {
  Push(this);  // the teardown's hooks reach this world through the facades
  // Tear the world down with its hooks, while every system still exists.
  std::vector<GameObject*> roots = RootObjects();
  std::vector<GameObject*> all;
  for (GameObject* r : roots) CollectSubtree(r, all);
  std::vector<Component*> none;
  DestroyNow(all, none);
  FreeDead();
  scheduler_.Clear();
  objects_.clear();
  systems_.clear();
  Pop(this, true);
  registry_.Clear();
}

Engine* Engine::Current() {
  const std::vector<Engine*>& stack = Root().current;
  return stack.empty() ? nullptr : stack.back();
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  // A child takes its parent's scene. A root takes creationScene_ when that is set, otherwise the
  // active scene.
  std::string scene = parent ? parent->gameObject()->scene()
                             : (creationScene_.empty() ? activeScene_ : creationScene_);
  auto obj = std::make_unique<GameObject>(this, std::move(name), std::move(scene));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

void Engine::Register(Component* c) {
  // slot_ is the index in components_ and changes when FreeDead compacts the list. serial_ stays
  // the same for life, so the phase lists and the start queue sort by it.
  c->slot_ = components_.size();
  c->serial_ = nextSerial_++;
  components_.push_back(c);
  ++componentsVersion_;
  if (c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
}

void Engine::AwakeAndEnable(Component* c) {
  if (!c->awoken_) {
    if (batchDepth_ > 0) {
      // Inside a batch Awake waits for EndBatch, so it can find the other components of the batch.
      // A component that is already awake skips this and is enabled at once.
      batchPending_.push_back(c);
      return;
    }
    c->awoken_ = true;
    c->Awake();
    if (!c->IsAlive()) return;
  }
  SetComponentEnabledState(c, c->enabled_ && c->gameObject()->activeInHierarchy());
}

void Engine::SetComponentEnabledState(Component* c, bool on) {
  // enableNotified_ pairs the hooks: OnEnable runs only when it is false and OnDisable only when
  // it is true, so repeated calls do nothing. It is set before the hook, so a hook that re-enters
  // here does not fire twice, and nothing touches the component after its hook returns.
  if (on && !c->enableNotified_ && c->awoken_ && c->enabled_ && c->gameObject()->activeInHierarchy()) {
    c->enableNotified_ = true;
    QueueStart(c);
    c->OnEnable();
  } else if (!on && c->enableNotified_) {
    c->enableNotified_ = false;
    c->OnDisable();
  }
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
  if (!TB_ASSERT(batchDepth_ > 0, "EndBatch without its BeginBatch")) return;
  if (--batchDepth_ > 0) return;
  // Every object of the batch exists now: wake them in creation order.
  std::vector<Component*> pending;
  // The list is taken over first, because an Awake below may open a batch of its own and fill
  // batchPending_ again.
  pending.swap(batchPending_);
  std::sort(pending.begin(), pending.end(), [](Component* a, Component* b) { return a->slot_ < b->slot_; });
  // A component can be pending more than once, since awoken_ stays false while the batch is open.
  // Sorting by slot puts the duplicates side by side for unique.
  pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
  std::vector<std::weak_ptr<char>> tokens;
  tokens.reserve(pending.size());
  // An Awake or OnEnable below may destroy components further on in the list. The weak tokens show
  // that without reading the component itself.
  for (Component* c : pending) tokens.push_back(c->LifeToken());
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (tokens[i].expired()) continue;
    Component* c = pending[i];
    if (!c->awoken_ && c->gameObject()->activeInHierarchy()) {
      c->awoken_ = true;
      c->Awake();
    }
  }
  // Enabling is a second pass, so no OnEnable of the batch runs until the pending components of
  // active objects have had their Awake.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (tokens[i].expired()) continue;
    Component* c = pending[i];
    if (c->awoken_) SetComponentEnabledState(c, c->enabled_ && c->gameObject()->activeInHierarchy());
  }
}

// Copies one object, then its children depth first, noting each original and its copy in the map.
// Transforms are entered separately, so references to them can be re-pointed too. Components that
// are already dead are left out.
GameObject* Engine::CloneTree(const GameObject* src, Transform* parent, CloneMap& map,
                              std::vector<Component*>& created) {
  GameObject* dst = CreateObject(src->name, parent);
  dst->layer = src->layer;
  dst->tag = src->tag;
  dst->transform().SetLocalPosition(src->transform().localPosition());
  dst->transform().SetLocalRotation(src->transform().localRotation());
  dst->transform().SetLocalScale(src->transform().localScale());
  dst->SetActive(src->activeSelf());
  map.Add(src, dst);
  map.Add(&src->transform(), &dst->transform());
  for (const auto& c : src->components()) {
    if (!c->IsAlive()) continue;
    std::unique_ptr<Component> copy = c->Clone();
    if (!copy) {
      Log::Error(EngineLog::CloneLeftOut, "ENGINE: a component of '" + src->name + "' cannot be cloned; it was left out");
      continue;
    }
    Component* raw = dst->Attach(std::move(copy));
    map.Add(c.get(), raw);
    created.push_back(raw);
  }
  for (Transform* child : src->transform().children())
    CloneTree(child->gameObject(), &dst->transform(), map, created);
  return dst;
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original || !original->IsAlive()) {
    Log::Error(EngineLog::InstantiateAbsent, "ENGINE: Instantiate of an absent object");
    return nullptr;
  }
  BeginBatch();
  CloneMap map;
  std::vector<Component*> created;
  // The copy is built without a parent and attached afterwards. Were it attached first, cloning an
  // object under itself would make the walk over its children meet the new copy.
  GameObject* root = CloneTree(original, nullptr, map, created);
  if (parent) {
    if (worldPositionStays) {
      root->transform().SetPosition(original->transform().position());
      root->transform().SetRotation(original->transform().rotation());
    }
    root->transform().SetParent(parent, worldPositionStays);
  } else if (worldPositionStays) {
    root->transform().SetPosition(original->transform().position());
    root->transform().SetRotation(original->transform().rotation());
    // With no parent the local scale is the world scale, so the original's accumulated scale goes
    // in: a scale of 3 under an unrotated parent of scale 2 becomes 6.
    root->transform().SetLocalScale(original->transform().lossyScale());
  }
  // References are re-pointed once the whole tree is in the map, and before EndBatch, so Awake
  // already sees the clone's own parts.
  for (Component* c : created) c->RemapReferences(map);
  EndBatch();
  return root;
}

GameObject* Engine::Instantiate(const GameObject* original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  // Awake and OnEnable have run by the time the pose below is set, unless the caller has a batch
  // open around this call.
  GameObject* clone = Instantiate(original, parent, false);
  if (clone) {
    clone->transform().SetPosition(position);
    clone->transform().SetRotation(rotation);
  }
  return clone;
}

void Engine::Destroy(GameObject* object) {
  if (!object || !object->IsAlive() || object->destroyQueued_) return;
  // The flag keeps an object from being queued twice. Until the queue is processed the object
  // stays alive and its running components still get their hooks.
  object->destroyQueued_ = true;
  destroyObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || !component->IsAlive() || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyComponents_.push_back(component);
}

void Engine::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (Transform* child : root->transform().children()) CollectSubtree(child->gameObject(), out);
}

// Ends the given objects and components in stages: all are disabled, then OnDestroy runs on those
// that were awake, then systems are told, then routines, phase entries and life tokens go. Memory
// is left to FreeDead. `objects` must already hold whole subtrees, because children are not looked
// up here.
void Engine::DestroyNow(std::vector<GameObject*>& objects, std::vector<Component*>& comps) {
  // A component can be listed both alone and through its object. Each stage checks its state
  // again, so the hooks still run once.
  std::vector<Component*> all = comps;
  for (GameObject* go : objects)
    for (const auto& c : go->components_)
      if (c->IsAlive()) all.push_back(c.get());
  // The hooks below run while `all` holds raw pointers: a DestroyImmediate from one of them
  // waits (see DestroyImmediate).
  const char* outer = walk_;
  walk_ = "OnDisable/OnDestroy";
  for (Component* c : all)
    if (c->IsAlive()) SetComponentEnabledState(c, false);
  for (Component* c : all)
    if (c->IsAlive() && c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  walk_ = outer;
  for (GameObject* go : objects)
    for (System* sys : hookOrder_) sys->OnObjectDestroyed(go);
  for (Component* c : all) {
    if (!c->IsAlive()) continue;
    scheduler_.StopAll(c);
    if (c->started_)
      for (std::uint8_t phase : {kPhaseFixed, kPhaseUpdate, kPhaseLate}) RemoveFromPhase(phase, c);
    if (c->slot_ < components_.size() && components_[c->slot_] == c) {
      // The slot is emptied rather than erased, so the other components' slot_ values stay right
      // until FreeDead compacts the list.
      components_[c->slot_] = nullptr;
      ++componentsVersion_;
    }
    c->DropLifeToken();
    if (GameObject* owner = c->gameObject()) ++owner->componentChanges_;
  }
  for (GameObject* go : objects) {
    if (!go->IsAlive()) continue;
    // Only a parent that lives on has to forget the child; a parent that is already dead is freed
    // in the same sweep.
    if (go->transform().parent() && go->transform().parent()->gameObject()->IsAlive())
      go->transform().DetachFromParent();
    go->DropLifeToken();
  }
  hasDead_ = true;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<System> sys) {
  System* raw = sys.get();
  systemIndex_[type] = systems_.size();
  systems_.push_back(std::move(sys));
  // upper_bound places a system behind those of equal order, so ties run in the order they were
  // added.
  auto at = std::upper_bound(hookOrder_.begin(), hookOrder_.end(), raw,
                             [](const System* a, const System* b) { return a->order() < b->order(); });
  const auto index = static_cast<std::size_t>(at - hookOrder_.begin());
  hookOrder_.insert(at, raw);
  // A hook walk under way keeps its place: one placed before the running system waits for the
  // next frame, one after it is reached in this walk.
  if (index < hookCursor_) ++hookCursor_;
}

template <class Fn>
void Engine::Walk(const char* walk, Fn&& fn) {
  const char* outer = walk_;
  // The name has two uses: a non-null walk_ makes DestroyImmediate defer, and the text appears in
  // its warning. The outer name is put back, so nested walks keep their protection.
  walk_ = walk;
  fn();
  walk_ = outer;
}

template <class Fn>
void Engine::ForEachSystem(const char* walk, Fn&& fn) {
  const char* outer = walk_;
  const std::size_t outerCursor = hookCursor_;
  walk_ = walk;
  // The cursor moves on before the call, so it already points past the running system. With [A, B,
  // C] and B running it is 2; a system inserted at index 0 makes it 3, and C is still next.
  for (hookCursor_ = 0; hookCursor_ < hookOrder_.size();) fn(*hookOrder_[hookCursor_++]);
  hookCursor_ = outerCursor;
  walk_ = outer;
}

void Engine::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // Some pass is holding raw pointers, so the object joins the ordinary queue and is freed by
  // ProcessDestroyQueue.
  if (walk_) {
    Log::Warning(EngineLog::DestroyImmediateDeferred, "ENGINE: DestroyImmediate('" + object->name + "') during " + walk_ +
                 " would free what the walk still holds; it is deferred to the end of the "
                 "frame. Call Destroy() inside a frame, DestroyImmediate only outside Frame()");
    Destroy(object);
    return;
  }
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  std::vector<Component*> none;
  DestroyNow(subtree, none);
  FreeDead();
}

void Engine::ProcessDestroyQueue() {
  // OnDestroy may destroy more; keep going until the queues are empty.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<GameObject*> queued;
    // Swapping leaves the member queues empty for whatever the hooks of this round queue; the loop
    // then picks those up.
    queued.swap(destroyObjects_);
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);
    std::vector<GameObject*> subtree;
    for (GameObject* go : queued)
      if (go->IsAlive()) CollectSubtree(go, subtree);
    std::sort(subtree.begin(), subtree.end());
    // Queuing both a parent and its child collects the child twice: [P, C, C] becomes [P, C]. The
    // sort by address serves only this step.
    subtree.erase(std::unique(subtree.begin(), subtree.end()), subtree.end());
    std::vector<Component*> lone;
    for (Component* c : comps)
      if (c->IsAlive()) lone.push_back(c);
    DestroyNow(subtree, lone);
  }
  if (hasDead_) FreeDead();
}

void Engine::FreeDead() {
  hasDead_ = false;
  // An object destroyed at once (DestroyImmediate, DestroyScene) may still sit in the end-of-frame
  // queue or in an open batch, e.g. queued by an OnDestroy of its own scene: drop those entries
  // before the memory goes, so the queue never follows a freed pointer.
  std::erase_if(destroyObjects_, [](const GameObject* go) { return !go->IsAlive(); });
  std::erase_if(destroyComponents_, [](const Component* c) { return !c->IsAlive(); });
  std::erase_if(batchPending_, [](const Component* c) { return !c->IsAlive(); });
  auto dead = [](const PhaseEntry& e) { return !e.component->IsAlive(); };
  // Erasing entries breaks the heap order that RunStarts pops by, so the heap is rebuilt when
  // something was removed.
  if (std::erase_if(startQueue_, dead) > 0)
    std::make_heap(startQueue_.begin(), startQueue_.end(),
                   [](const PhaseEntry& a, const PhaseEntry& b) { return a.serial > b.serial; });
  std::erase_if(startLater_, dead);
  for (auto& go : objects_) {
    if (!go->IsAlive()) continue;
    auto& cs = go->components_;
    // Removes components that were destroyed singly while their object lives on.
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return !c->IsAlive(); }), cs.end());
  }
  // Dead objects may still be listed as children of dead parents; they are freed together.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& go) { return !go->IsAlive(); }),
                 objects_.end());
  // Compact the creation-ordered list, keeping order.
  std::size_t w = 0;
  // Closes the gaps and keeps slot_ equal to the index: [a, null, b] becomes [a, b], and b's slot
  // goes from 2 to 1.
  for (std::size_t r = 0; r < components_.size(); ++r)
    if (components_[r]) {
      components_[r]->slot_ = w;
      components_[w++] = components_[r];
    }
  if (w != components_.size()) ++componentsVersion_;
  components_.resize(w);
}

// Returns a cached list per type, rebuilt only when componentsVersion_ has moved since the last
// build. The rebuild happens in place, so a caller holding the reference across a creation or
// destruction can see its entries replaced by the next call for that type.
const std::vector<Engine::TypedComponent>& Engine::ComponentsOf(std::type_index type,
                                                                CastFn cast) const {
  TypeList& list = typeLists_[type];
  if (list.version != componentsVersion_) {
    list.entries.clear();
    for (Component* c : components_)
      if (c)
        if (void* typed = cast(c)) list.entries.push_back({c, typed});
    list.version = componentsVersion_;
  }
  return list.entries;
}

// A name with a slash is split at the first one: "A/B/C" looks for an active root A and asks its
// transform for "B/C". If that fails, the next root called A is tried. A plain name gives the
// first active match in creation order, at any depth.
GameObject* Engine::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    const auto slash = nameOrPath.find('/');
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (GameObject* r : RootObjects())
      if (r->name == rootName && r->activeInHierarchy())
        if (Transform* t = r->transform().Find(nameOrPath.substr(slash + 1));
            t && t->gameObject()->activeInHierarchy())
          return t->gameObject();
    return nullptr;
  }
  for (const auto& go : objects_)
    if (go->IsAlive() && go->activeInHierarchy() && go->name == nameOrPath) return go.get();
  return nullptr;
}

// Unlike Find, this also returns inactive objects and does not read a slash as a path.
GameObject* Engine::FindAnyByName(std::string_view name) const {
  for (const auto& go : objects_)
    if (go->IsAlive() && go->name == name) return go.get();
  return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (go->IsAlive() && !go->transform().parent()) out.push_back(go.get());
  return out;
}

std::vector<GameObject*> Engine::RootObjects(std::string_view scene) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (go->IsAlive() && !go->transform().parent() && go->scene() == scene) out.push_back(go.get());
  return out;
}

void Engine::DestroyScene(std::string_view scene) {
  // Works on a copied list of roots, since each call may shrink objects_. An immediate destroy
  // asked for by an OnDestroy is deferred, so it does not free a root still waiting in the list.
  for (GameObject* root : RootObjects(scene)) DestroyImmediate(root);
}

// ---------------------------------------------------------------- frame loop

Engine::PhaseList& Engine::ListOf(std::uint8_t phase) {
  return phase == kPhaseFixed ? fixedList_ : phase == kPhaseUpdate ? updateList_ : lateList_;
}

bool Engine::WantsPhase(const Component* c, std::uint8_t phase) const {
  if (c->defaultHooks_ & phase) return false;
  // SetWantsUpdate affects only the Update phase; the fixed and late phases depend on
  // defaultHooks_ alone.
  return phase != kPhaseUpdate || !c->idleUpdate_;
}

void Engine::AddToPhase(std::uint8_t phase, Component* c) {
  auto& list = ListOf(phase).entries;
  auto it = std::lower_bound(list.begin(), list.end(), c->serial_,
                             [](const PhaseEntry& e, std::uint64_t s) { return e.serial < s; });
  // The serial may still be there as a hole from an earlier removal. Filling it avoids a second
  // entry, and the hole count drops with it.
  if (it != list.end() && it->serial == c->serial_) {
    if (!it->component) {
      it->component = c;
      --ListOf(phase).holes;
    }
    return;
  }
  const std::size_t at = static_cast<std::size_t>(it - list.begin());
  // Take serials [3, 7, 9] with 7 running at index 1. Adding 5 inserts at 1 and moves the index to
  // 2, so 7 does not run twice; adding 8 inserts at 2 and is reached next.
  list.insert(it, PhaseEntry{c->serial_, c});
  // Behind the running pass: keep the pass on the entry it is at. Ahead of it: visited this pass.
  if (walkPhase_ == phase && at <= walkIndex_) ++walkIndex_;
}

void Engine::RemoveFromPhase(std::uint8_t phase, const Component* c) {
  PhaseList& pl = ListOf(phase);
  auto it = std::lower_bound(pl.entries.begin(), pl.entries.end(), c->serial_,
                             [](const PhaseEntry& e, std::uint64_t s) { return e.serial < s; });
  // An entry that is already a hole fails the last test, so holes is not counted twice.
  if (it == pl.entries.end() || it->serial != c->serial_ || it->component != c) return;
  // Leaving a hole keeps every index in place for a pass that may be running over this list.
  it->component = nullptr;
  ++pl.holes;
}

template <class Fn>
void Engine::RunPhase(std::uint8_t phase, Fn&& fn) {
  PhaseList& pl = ListOf(phase);
  // Holes are squeezed out only when no pass is under way, since that shifts the indices
  // walkIndex_ relies on.
  if (pl.holes > 0 && walkPhase_ == 0) {
    std::erase_if(pl.entries, [](const PhaseEntry& e) { return !e.component; });
    pl.holes = 0;
  }
  const std::uint8_t outerPhase = walkPhase_;
  const std::size_t outerIndex = walkIndex_;
  walkPhase_ = phase;
  for (walkIndex_ = 0; walkIndex_ < pl.entries.size(); ++walkIndex_) {
    // The entry is looked up by index each time because a hook may grow the list and move its
    // storage. A disabled component keeps its entry and is merely skipped.
    Component* c = pl.entries[walkIndex_].component;
    if (c && c->started_ && c->enableNotified_) fn(c);
  }
  walkPhase_ = outerPhase;
  walkIndex_ = outerIndex;
}

void Engine::DropDefaultHook(Component* c, std::uint8_t phase) {
  if (c->defaultHooks_ & phase) return;
  // The flag makes WantsPhase refuse this phase from now on, so a later SetWantsUpdate(true) does
  // not bring the component back for an Update that is the default.
  c->defaultHooks_ |= phase;
  RemoveFromPhase(phase, c);
}

void Engine::OnWantsUpdateChanged(Component* c) {
  if (!c->started_) return;  // joins its lists when it starts
  if (WantsPhase(c, kPhaseUpdate))
    AddToPhase(kPhaseUpdate, c);
  else
    RemoveFromPhase(kPhaseUpdate, c);
}

void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back({c->serial_, c});
  // With this comparison the heap keeps the lowest serial, the oldest component, in front.
  std::push_heap(startQueue_.begin(), startQueue_.end(),
                 [](const PhaseEntry& a, const PhaseEntry& b) { return a.serial > b.serial; });
}

void Engine::RunStarts() {
  // The pass goes up the creation order. A component queued behind it (during a Start of a later
  // one) waits for the next frame, as a scan of the creation-ordered list would leave it.
  const auto later = [](const PhaseEntry& a, const PhaseEntry& b) { return a.serial > b.serial; };
  std::uint64_t cursor = 0;
  while (!startQueue_.empty()) {
    std::pop_heap(startQueue_.begin(), startQueue_.end(), later);
    const PhaseEntry e = startQueue_.back();
    startQueue_.pop_back();
    if (e.serial < cursor) {
      // If the Start of serial 8 enables serial 5, 5 is below the cursor and is put aside.
      // startQueued_ stays true, so it cannot be queued again meanwhile.
      startLater_.push_back(e);
      continue;
    }
    cursor = e.serial;
    Component* c = e.component;
    c->startQueued_ = false;
    // A component that was disabled before its turn loses its entry here; enabling it again queues
    // a new one.
    if (c->started_ || !c->enableNotified_ || c->destroyQueued_) continue;
    c->started_ = true;
    // Listed before Start runs, so a Start that steps out of Update or destroys itself finds its
    // entries in place.
    for (std::uint8_t phase : {kPhaseFixed, kPhaseUpdate, kPhaseLate})
      if (WantsPhase(c, phase)) AddToPhase(phase, c);
    c->Start();
  }
  // Put back only after the loop has ended. Returned earlier, these entries would be popped and
  // set aside again without end.
  for (const PhaseEntry& e : startLater_) {
    startQueue_.push_back(e);
    std::push_heap(startQueue_.begin(), startQueue_.end(), later);
  }
  startLater_.clear();
}

void Engine::Frame(float dt) {
  if (!TB_ASSERT(!inFrame_, "Engine::Frame called from inside a frame; the call is ignored"))
    return;
  EngineScope current(*this);
  inFrame_ = true;
  // A non-finite or negative frame time counts as 0, so game time cannot run backwards or turn
  // into NaN.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  time_.unscaledDeltaTime = dt;
  // Game time gets the capped value and the clock the full one: with the default cap, a stall of 1
  // s advances the game by a third of a second.
  const float d = std::min(dt, time_.maximumDeltaTime);
  clock_->OnFrame(dt);
  time_.deltaTime = d;
  time_.time += d;
  ++time_.frameCount;

  // Scene loads complete here; their builders may destroy at once.
  for (hookCursor_ = 0; hookCursor_ < hookOrder_.size();) hookOrder_[hookCursor_++]->BeginFrame();
  // Back at 0, so a system added outside a walk does not shift the cursor.
  hookCursor_ = 0;

  accumulator_ += d;
  const double step = time_.fixedDeltaTime;
  // Runs as many fixed steps as fit and carries the rest over: a 0.05 s frame at the default 0.02
  // s takes two steps and keeps about 0.01 s. The small tolerance stops rounding from pushing a
  // due step into the next frame, and a step of 0 or less runs none.
  while (step > 0 && accumulator_ + 1e-7 >= step) {
    accumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    // Code inside the fixed step reads the step length from deltaTime; the frame's value is
    // restored after each step.
    time_.deltaTime = time_.fixedDeltaTime;
    Walk("FixedUpdate", [&] { RunPhase(kPhaseFixed, [](Component* c) { c->FixedUpdate(); }); });
    ForEachSystem("the fixed step", [&](System& s) { s.FixedStep(time_.fixedDeltaTime); });
    time_.inFixedStep = false;
    time_.deltaTime = d;
  }
  // The tolerance can let a step take slightly more than was there, leaving a tiny negative rest.
  if (accumulator_ < 0) accumulator_ = 0;

  ForEachSystem("the input dispatch", [](System& s) { s.DispatchInput(); });
  // Starts come after input and before Update, so a component enabled by an input handler gets
  // Start and its first Update in this frame. One enabled during Update waits for the next frame.
  Walk("Start", [&] { RunStarts(); });
  Walk("Update", [&] { RunPhase(kPhaseUpdate, [](Component* c) { c->Update(); }); });
  Walk("the routines and delayed calls", [&] { scheduler_.Tick(time_.time, time_.frameCount); });
  ForEachSystem("the tween tick", [d](System& s) { s.AfterUpdate(d); });
  Walk("LateUpdate", [&] { RunPhase(kPhaseLate, [](Component* c) { c->LateUpdate(); }); });
  // Comes after the last component phase and outside any walk, so nothing still iterates over what
  // is freed; EndFrame then sees the world without it.
  ProcessDestroyQueue();
  for (hookCursor_ = 0; hookCursor_ < hookOrder_.size();) hookOrder_[hookCursor_++]->EndFrame();
  hookCursor_ = 0;
  inFrame_ = false;
}

void Engine::SendApplicationPause(bool paused) {
  EngineScope current(*this);
  // Walked by index because a hook may create components and make the vector reallocate. Empty
  // slots belong to destroyed components that are not yet compacted away.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->IsAlive() && c->awoken_) c->OnApplicationPause(paused);
  }
}

void Engine::SendApplicationQuit() {
  EngineScope current(*this);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->IsAlive() && c->awoken_) c->OnApplicationQuit();
  }
}

}  // namespace eng
