// Scenes: loading and unloading named groups of root objects, from files or from code.
//
// Use:   scenes.RegisterBuilder("Game", BuildGameScene);           // the game scene is code
//        scenes.LoadSceneAsync("Level3", /*additive=*/true, [this] { OnLevelLoaded(); });
//        GameObject* base = scenes.FindRoot("Level3", "CylinderBase");
//        scenes.UnloadScene("Level2");
//
// Completion is deterministic: a load requested during frame N (or before the first frame) is
// carried out in BeginFrame of frame N + 1 — never inside the request — and its callback runs
// right after, on the main thread. Loads complete in request order; a load requested from a
// completion callback waits for the next frame.
//
// Building: a registered builder wins over a file; otherwise the scene is read from
// `<engine.app.resourceDir>/scenes/<name>.json`. Either way every object is created inside one
// creation batch with the scene as creation scene, so every Awake of the scene runs after all of
// its objects exist (and before any Start). A load that cannot be carried out (no builder, file
// missing or malformed) logs an error naming the file; its callback still runs, with the scene
// not loaded, so a waiting caller is never left hanging (the operation handle tells the outcome).
//
// Modes: an additive load adds the scene beside the loaded ones. A non-additive load first
// destroys the objects of every loaded scene and of the active scene (like a single-scene load
// in common engines: additively loaded scenes do not outlive the scene they were loaded into),
// then makes the new scene active. ReloadActiveScene() is a non-additive load of the active scene.
//
// UnloadScene(name) forgets the scene at once (IsLoaded turns false, pending loads of it are
// cancelled without callback) and destroys its root objects at the end of the frame (deferred,
// so it is safe from any hook). Objects moved under another scene's object stay alive with it.
//
// Scene file format:
//   {"objects": [
//     {"name": "CylinderBase",             // default "GameObject"
//      "layer": "Building",                // layer name (eng::Layers) or index 0..31; default 0
//      "tag": "Untagged",                  // optional
//      "active": true,                     // default true
//      "position": [0, 0, 0],              // local, default 0
//      "rotation": [0, 90, 0],             // local Euler degrees, default 0
//      "scale": [1, 1, 1],                 // local, default 1
//      "components": [
//        {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": false},
//        {"type": "Castle", ...}],         // any type with a registered reader
//      "children": [ ...objects of the same form... ]}]}
// Built-in component readers (scene_readers.cpp): BoxCollider {center, size, isTrigger},
// SphereCollider {center, radius, isTrigger}, AudioSource {clip, volume, pitch, loop,
// playOnAwake, mute}, ParticleSystem {duration, loop, playOnAwake, startLifetime, startSpeed,
// startSize, startColor [r,g,b,a], gravityModifier, maxParticles, emissionRate, burstCount,
// shape "Sphere"|"Cone"|"Box", shapeRadius, coneAngle, boxSize}, Animator {bools {name: bool},
// floats {name: number}, integers {name: int}, states [names], transitions [{from, to,
// trigger | bool + value}]}.
//
// Bad content never stops a load: an unknown component type or a component with a malformed
// field logs an error naming the scene file, the object path and the component, and that
// component is skipped; a malformed object field (layer, position, ...) logs the same way and
// keeps its default; an entry that is not an object is skipped. The rest of the scene loads.
//
// Component readers are registered by type name in the current engine's table (the game registers
// its own, e.g. "Castle"). A reader gets the object, the component's JSON and a SceneReadContext;
// it adds the component and returns true, or returns false, having added nothing, to have the
// component skipped with an error. It resolves references to other objects of the same scene
// load with ctx.Defer, whose functions run after every object of the scene exists and before
// the batch closes (so before any Awake). Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/json_reader.h"

namespace eng {

class SceneReadContext {
 public:
  SceneReadContext(Engine& engine, std::string scene, std::string file);

  Engine& engine() const { return engine_; }
  const std::string& scene() const { return scene_; }
  const std::string& file() const { return file_; }
  // The object being read (during Defer functions: the object that deferred).
  GameObject* object() const { return object_; }

  // A JsonReader over a component's JSON whose errors name the file, object and component.
  JsonReader Reader(const nlohmann::json& component) const;
  // Logs "SCENES: <file>: object '<path>': <message>" (path of the current object).
  void Error(std::string_view message) const;

  // Runs `fn` after all objects of this scene load exist, before any Awake.
  void Defer(std::function<void()> fn);
  // Object of this load at a root-based path ("CylinderBase/Building"), or null.
  GameObject* Resolve(std::string_view path) const;
  // Like Resolve, with an error naming the current object when nothing is there.
  GameObject* ResolveOrError(std::string_view path) const;
  template <class T>
  T* ResolveComponent(std::string_view path) const {
    GameObject* go = ResolveOrError(path);
    if (!go) return nullptr;
    T* c = go->GetComponent<T>();
    if (!c) Error("the object at '" + std::string(path) + "' has no component of the needed type");
    return c;
  }

 private:
  friend class SceneManager;
  Engine& engine_;
  std::string scene_;
  std::string file_;
  GameObject* object_ = nullptr;
  std::string component_;  // type being read, for error lines
  std::vector<GameObject*> roots_;
  struct Deferred {
    GameObject* object;
    std::string component;
    std::function<void()> fn;
  };
  std::vector<Deferred> deferred_;
};

// The outcome of one load request; `done` once completion has run.
struct SceneOperation {
  std::string scene;
  bool additive = false;
  bool done = false;
  bool loaded = false;  // the scene was built
  bool cancelled = false;
};

class SceneManager final : public System {
 public:
  using Builder = std::function<void(Engine&)>;
  using ComponentReader =
      std::function<bool(GameObject&, const nlohmann::json&, SceneReadContext&)>;

  explicit SceneManager(Engine& engine) : System(engine) {}
  SystemOrder order() const override { return SystemOrder::Scenes; }

  // The current engine's table of component readers by type name (see registry.h); registering
  // a name again replaces it.
  static void RegisterReader(const std::string& type, ComponentReader reader);
  static bool HasReader(const std::string& type);

  // A scene made in code; wins over a file of the same name.
  void RegisterBuilder(const std::string& name, Builder builder);
  bool HasBuilder(const std::string& name) const { return builders_.count(name) > 0; }

  std::shared_ptr<const SceneOperation> LoadSceneAsync(const std::string& name, bool additive,
                                                       std::function<void()> onComplete = {});
  // Forgets the scene and destroys its root objects at the end of the frame. False if it was
  // neither loaded nor pending.
  bool UnloadScene(const std::string& name);
  // Non-additive load of the active scene (the debug reset).
  std::shared_ptr<const SceneOperation> ReloadActiveScene(std::function<void()> onComplete = {});

  // Loaded through this manager, or the engine's active scene.
  bool IsLoaded(const std::string& name) const;
  std::vector<std::string> LoadedScenes() const;
  bool IsPending(const std::string& name) const;
  std::vector<GameObject*> GetRootObjects(const std::string& scene) const {
    return engine_.RootObjects(scene);
  }
  // First root object of `scene` with this name, or null.
  GameObject* FindRoot(const std::string& scene, std::string_view objectName) const;

  void BeginFrame() override;

 private:
  struct Pending {
    std::shared_ptr<SceneOperation> op;
    std::function<void()> onComplete;
    std::uint64_t requestFrame = 0;
  };
  void Complete(Pending& p);
  bool Build(const std::string& name);
  bool BuildFromFile(const std::string& name);
  GameObject* BuildObject(const nlohmann::json& j, Transform* parent, SceneReadContext& ctx);
  void ReadComponents(GameObject& go, const nlohmann::json& list, SceneReadContext& ctx);

  std::map<std::string, Builder> builders_;
  std::set<std::string> loaded_;
  std::deque<Pending> pending_;
};

}  // namespace eng
