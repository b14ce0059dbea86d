// Engine: the world of GameObjects and the frame loop.
//
// Frame(dt) runs, in order: systems' BeginFrame (platform events, completed scene loads) →
// fixed steps (accumulator, Time::fixedDeltaTime each; FixedUpdate of started components, then
// systems' FixedStep, e.g. trigger contacts) → systems' DispatchInput (pointer and keys) →
// Start of components not yet started → Update → routines and delayed calls → systems'
// AfterUpdate (tweens) → LateUpdate → destroy queue → systems' EndFrame (render, per-frame
// input reset). Within a phase, components run in creation order, so runs are repeatable.
//
// Start runs, in creation order, for every component that is active and enabled and has not
// started; one that becomes so during that pass starts in it too when it comes later in creation
// order than the one starting now, else on the next frame. A component created during Update or
// later starts on the next frame, before its first Update. The phase passes visit only components
// that have started and use that hook (see component.h), so idle parts of the scene cost nothing.
//
// Systems (tweens, physics, input, UI, scenes, audio, ...) are registered by type and created on
// first use through Sys<T>(); they receive the phase calls in their SystemOrder (below), whatever
// the order of first use. A system created during a hook gets that hook in the same frame when
// its order comes later than the system running.
//
// Misuse is loud: DestroyImmediate during a walk is deferred with a warning, and a Frame called
// from inside a frame, or an EndBatch without its BeginBatch, is a TB_ASSERT (see assert.h).
//
// Objects created while a creation batch is open (BeginBatch/EndBatch, used by scene loading and
// the scene builder) get Awake only when the batch closes, after every object of the batch
// exists; outside a batch, AddComponent on an active object runs Awake and OnEnable at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace eng {

class Engine;

// Where a system's hooks run among the other systems' within each frame phase (BeginFrame,
// FixedStep, DispatchInput, AfterUpdate, EndFrame): lower first; systems of one order keep the
// order in which they were created. The order is the engine's promise, not an accident of which
// system was used first.
enum class SystemOrder : int {
  Services = 100,  // vendor-service adapters hand the game what their SDKs answered
  Scenes = 200,    // completed scene loads, before the frame's input sees the new objects
  Input = 300,     // pointer and key events, then their dispatch; the per-frame reset at the end
  Physics = 400,   // trigger contacts in the fixed step
  Audio = 500,     // the sound clock reaches the frame's end before tweens start sounds
  Tweens = 600,    // the tween tick
  Ui = 700,        // UI upkeep after input's per-frame reset
  Game = 800,      // everything else
};

class System {
 public:
  explicit System(Engine& engine) : engine_(engine) {}
  virtual ~System() = default;
  virtual SystemOrder order() const { return SystemOrder::Game; }
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*step*/) {}
  virtual void DispatchInput() {}
  virtual void AfterUpdate(float /*dt*/) {}
  virtual void EndFrame() {}
  // Called before an object is freed, so systems can drop what they hold of it.
  virtual void OnObjectDestroyed(GameObject* /*object*/) {}

 protected:
  Engine& engine_;
};

// Facts about the running application, filled in by app/ at start.
struct Application {
  std::string version = TB_VERSION;
  std::string platform = "Android";  // the build target the game's rules are written for
  bool isEditor = false;             // development mode (--dev)
#ifdef TB_DEBUG_BUILD
  bool isDebugBuild = true;
#else
  bool isDebugBuild = false;
#endif
  std::string dataDir;  // where preferences and logs are written
  std::string resourceDir = TB_RESOURCE_DIR;
  // Opens an address in the system's handler; returns false when refused or unavailable.
  std::function<bool(const std::string&)> openUrl;
  bool quitRequested = false;
  // False when no frame will ever be drawn (a headless run): work that only changes what is
  // drawn may then be left out, as long as nothing else can tell.
  bool drawsFrames = true;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(float px, float py) const {
    return px >= x && py >= y && px <= x + width && py <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

struct Screen {
  int width = 1080;
  int height = 1920;
  float dpi = 420.0f;
  Rect safeArea{0, 0, 1080, 1920};  // pixels, origin bottom-left
  // The safe area the UI is laid out for when it is not the platform's (a development-mode
  // emulation of a phone's cut-outs); the window shades what lies outside it. Unset otherwise.
  std::optional<Rect> emulatedSafeArea;
  void SetSize(int w, int h) {
    width = w;
    height = h;
    safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<ManualClock>(),
                  std::uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the static facades (Instance(), the bus, Log, Layers, Prefs) resolve through: the
  // top of this thread's stack of current engines, or null. A new engine goes on top; an
  // EngineScope puts one on top for a while; Frame, the application calls and the teardown put
  // their own engine on top while they run, so two engines can be stepped side by side. An
  // engine destroyed in any order leaves the stack, so Current() never names a dead engine.
  static Engine* Current();

  // ---- objects ----
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Deep copy of `original` and its children. With worldPositionStays=false the clone keeps the
  // original's local pose under `parent`; with true it keeps the original's world pose.
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                          const glm::quat& rotation, Transform* parent = nullptr);
  // Deferred to the end of the frame; destroying twice is harmless.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Frees the object and its children now. Called while a frame walks its components or systems
  // (a phase, the input dispatch, routines, the tween tick), where the walk may still hold the
  // object, it logs a warning naming the fix and is deferred to the end of the frame like Destroy.
  void DestroyImmediate(GameObject* object);

  void BeginBatch();
  void EndBatch();

  // First active object with this name, or the object at a root-based path ("UI/HUD/btnShop").
  GameObject* Find(std::string_view nameOrPath) const;
  // Any object (active or not) with this name, in creation order.
  GameObject* FindAnyByName(std::string_view name) const;
  // Both walk the components of type T (or derived from it) in creation order; the list of them
  // is kept per type and rebuilt only after components come or go, so asking every frame does
  // not cost a cast of every component in the world.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const TypedComponent& e : ComponentsOf(typeid(T), &CastTo<T>))
      if (e.component->IsAlive() &&
          (includeInactive || e.component->gameObject()->activeInHierarchy()))
        return static_cast<T*>(e.typed);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const TypedComponent& e : ComponentsOf(typeid(T), &CastTo<T>))
      if (e.component->IsAlive() &&
          (includeInactive || e.component->gameObject()->activeInHierarchy()))
        out.push_back(static_cast<T*>(e.typed));
    return out;
  }
  std::vector<GameObject*> RootObjects() const;
  std::vector<GameObject*> RootObjects(std::string_view scene) const;
  std::size_t ObjectCount() const { return objects_.size(); }

  // ---- scenes (bookkeeping; loading lives in the scene system) ----
  const std::string& activeScene() const { return activeScene_; }
  void SetActiveScene(std::string name) { activeScene_ = std::move(name); }
  // Scene that newly created root objects belong to (defaults to the active scene).
  void SetCreationScene(std::string name) { creationScene_ = std::move(name); }
  void ClearCreationScene() { creationScene_.clear(); }
  void DestroyScene(std::string_view scene);  // immediate

  // ---- frame loop ----
  void Frame(float dt);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  // The game asks to quit; the platform ends the loop (after SendApplicationQuit).
  void Quit() { app.quitRequested = true; }

  // Per-frame phases with component lists (bits of Component's default-hook mask).
  static constexpr std::uint8_t kPhaseFixed = 1;
  static constexpr std::uint8_t kPhaseUpdate = 2;
  static constexpr std::uint8_t kPhaseLate = 4;

  // ---- services ----
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Clock& clock() { return *clock_; }
  ManualClock* manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  // State kept for static facades (see registry.h); cleared after the world and systems.
  Registry& registry() { return registry_; }
  // Changes whenever a component comes or goes anywhere: a lookup of components by type may be
  // kept while it stays the same (and the objects' hierarchy too).
  std::uint64_t componentsVersion() const { return componentsVersion_; }
  Application app;
  Screen screen;

  template <class T>
  T& Sys() {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    AddSystem(std::type_index(typeid(T)), std::move(sys));
    return ref;
  }
  // Installs a ready-made system under type T (T may be an interface the game defines and the
  // app implements); replaces nothing: a second install of T is refused and returns the first.
  template <class T>
  T& InstallSys(std::unique_ptr<T> sys) {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
    T& ref = *sys;
    AddSystem(std::type_index(typeid(T)), std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSys() const {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
  }

 private:
  friend class GameObject;
  friend class Component;

  void AddSystem(std::type_index type, std::unique_ptr<System> sys);
  template <class Fn>
  void ForEachSystem(const char* walk, Fn&& fn);
  template <class Fn>
  void Walk(const char* walk, Fn&& fn);
  void Register(Component* c);
  void AwakeAndEnable(Component* c);
  void SetComponentEnabledState(Component* c, bool on);
  void RunStarts();
  void QueueStart(Component* c);
  void ProcessDestroyQueue();
  void CollectSubtree(GameObject* root, std::vector<GameObject*>& out);
  void DestroyNow(std::vector<GameObject*>& objects, std::vector<Component*>& comps);
  void FreeDead();
  GameObject* CloneTree(const GameObject* src, Transform* parent, CloneMap& map,
                        std::vector<Component*>& created);

  // A creation-ordered list of the started components that use one per-frame hook. Entries of
  // components that leave are nulled (a pass may be walking the list) and compacted later.
  struct PhaseEntry {
    std::uint64_t serial;
    Component* component;
  };
  struct PhaseList {
    std::vector<PhaseEntry> entries;
    std::size_t holes = 0;
  };
  PhaseList& ListOf(std::uint8_t phase);
  void AddToPhase(std::uint8_t phase, Component* c);
  void RemoveFromPhase(std::uint8_t phase, const Component* c);
  bool WantsPhase(const Component* c, std::uint8_t phase) const;
  template <class Fn>
  void RunPhase(std::uint8_t phase, Fn&& fn);
  void DropDefaultHook(Component* c, std::uint8_t phase);
  void OnWantsUpdateChanged(Component* c);

  std::unique_ptr<Clock> clock_;
  Time time_;
  Random random_;
  Scheduler scheduler_;
  double accumulator_ = 0.0;
  std::string activeScene_ = "Game";
  std::string creationScene_;
  int batchDepth_ = 0;
  std::vector<Component*> batchPending_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  // Bumped whenever components_ gains, loses or reorders an entry: the per-type lists below are
  // rebuilt from it on their next use.
  std::uint64_t componentsVersion_ = 0;
  struct TypedComponent {
    Component* component;
    void* typed;  // the same object as the asked-for type, converted to void* from that type
  };
  struct TypeList {
    std::uint64_t version = ~std::uint64_t{0};
    std::vector<TypedComponent> entries;
  };
  using CastFn = void* (*)(Component*);
  template <class T>
  static void* CastTo(Component* c) {
    return static_cast<void*>(dynamic_cast<T*>(c));
  }
  const std::vector<TypedComponent>& ComponentsOf(std::type_index type, CastFn cast) const;
  mutable std::unordered_map<std::type_index, TypeList> typeLists_;
  std::uint64_t nextSerial_ = 1;
  PhaseList fixedList_, updateList_, lateList_;
  std::uint8_t walkPhase_ = 0;  // the phase being walked, 0 when none
  std::size_t walkIndex_ = 0;   // its position, kept right when entries are inserted before it
  // Components waiting for Start, a min-heap on the creation stamp; those found behind the pass
  // wait in startLater_ for the next frame.
  std::vector<PhaseEntry> startQueue_;
  std::vector<PhaseEntry> startLater_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  bool hasDead_ = false;
  std::vector<std::unique_ptr<System>> systems_;  // creation order (teardown)
  std::vector<System*> hookOrder_;                // by SystemOrder, then creation
  std::size_t hookCursor_ = 0;                    // next system of the hook being walked
  bool inFrame_ = false;
  // The walk under way (a phase, a system hook, the routines), or null: DestroyImmediate waits
  // while one runs.
  const char* walk_ = nullptr;
  std::unordered_map<std::type_index, std::size_t> systemIndex_;
  Registry registry_;
};

// Makes `engine` current on this thread for the scope's life (see Engine::Current()).
class EngineScope {
 public:
  explicit EngineScope(Engine& engine);
  ~EngineScope();
  EngineScope(const EngineScope&) = delete;
  EngineScope& operator=(const EngineScope&) = delete;

 private:
  Engine* engine_;
};

// The current engine's registry, or the thread's detached one while none is current.
Registry& CurrentRegistry();

}  // namespace eng
