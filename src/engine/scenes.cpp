/*
 * Loads, unloads and looks up scenes, building them from registered functions or JSON files.
 * Requests wait in a queue; BeginFrame completes those of earlier frames, and Complete clears the
 * old scenes for a non-additive load and calls Build. A file scene is built in two passes inside
 * one engine batch: BuildObject and ReadComponents create the object tree, then the functions
 * passed to Defer run. One SceneReadContext goes through both passes and holds the current object
 * and component for error messages.
 */
#include "engine/scenes.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/file_io.h"
#include "engine/json_limits.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/log_ids.h"
#include "engine/resources.h"
#include "engine/scene_readers.h"

namespace eng {
namespace {

using ReaderTable = std::map<std::string, SceneManager::ComponentReader>;

// One engine's component readers, starting with the engine's own.
struct ReaderSlot {
  ReaderTable table;
  // The engine's readers go in first, so a later RegisterReader with the same type name replaces
  // one of them.
  ReaderSlot() { AddBuiltinSceneReaders(table); }
};

ReaderTable& Readers() {
  return CurrentRegistry().Get<ReaderSlot>().table;
}

}  // namespace

// ---------------------------------------------------------------- SceneReadContext

SceneReadContext::SceneReadContext(Engine& engine, std::string scene, std::string file)
    : engine_(engine), scene_(std::move(scene)), file_(std::move(file)) {}

JsonReader SceneReadContext::Reader(const nlohmann::json& component) const {
  std::string where = "SCENES: " + file_;
  if (object_) where += ": object '" + object_->Path() + "'";
  if (!component_.empty()) where += ": component '" + component_ + "'";
  return JsonReader(component, std::move(where));
}

void SceneReadContext::Error(std::string_view message) const {
  std::string line = "SCENES: " + file_;
  if (object_) line += ": object '" + object_->Path() + "'";
  if (!component_.empty()) line += ": component '" + component_ + "'";
  Log::Error(ScenesLog::ReaderError, line + ": " + std::string(message));
}

void SceneReadContext::Defer(std::function<void()> fn) {
  // The current object and component are stored too, so an error raised when the function runs
  // still names where it came from.
  if (fn) deferred_.push_back(Deferred{object_, component_, std::move(fn)});
}

GameObject* SceneReadContext::Resolve(std::string_view path) const {
  // "Door/Handle" looks for a root named Door, then for Handle below it; without a slash the root
  // itself is the answer. If one root lacks the rest of the path, the next root of the same name
  // is tried. Objects not built yet are not found, so references to them belong in Defer.
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (!root->IsAlive() || root->name != rootName) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

GameObject* SceneReadContext::ResolveOrError(std::string_view path) const {
  GameObject* go = Resolve(path);
  if (!go) Error("no object at '" + std::string(path) + "' in this scene");
  return go;
}

// ---------------------------------------------------------------- registry

void SceneManager::RegisterReader(const std::string& type, ComponentReader reader) {
  if (type.empty() || !reader) {
    Log::Error(ScenesLog::ReaderIncomplete,
               "SCENES: a component reader needs a type name and a function; not registered");
    return;
  }
  Readers()[type] = std::move(reader);
}

bool SceneManager::HasReader(const std::string& type) {
  return Readers().count(type) > 0;
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
  if (name.empty() || !builder) {
    Log::Error(ScenesLog::BuilderIncomplete,
               "SCENES: a scene builder needs a scene name and a function; not registered");
    return;
  }
  // A builder takes precedence over a scene file of the same name (see Build); registering again
  // replaces it.
  builders_[name] = std::move(builder);
}

// ---------------------------------------------------------------- requests

std::shared_ptr<const SceneOperation> SceneManager::LoadSceneAsync(
    const std::string& name, bool additive, std::function<void()> onComplete) {
  auto op = std::make_shared<SceneOperation>();
  op->scene = name;
  op->additive = additive;
  // Nothing is loaded here. The frame number lets BeginFrame hold the request back until a later
  // frame, and the caller shares the operation to watch its flags.
  pending_.push_back(Pending{op, std::move(onComplete), engine_.time().frameCount});
  return op;
}

std::shared_ptr<const SceneOperation> SceneManager::ReloadActiveScene(
    std::function<void()> onComplete) {
  return LoadSceneAsync(engine_.activeScene(), false, std::move(onComplete));
}

bool SceneManager::UnloadScene(const std::string& name) {
  // A name may be in the loaded set, in the request queue and among the live roots; the warning
  // comes when none of them had it.
  bool found = loaded_.erase(name) > 0;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->op->scene != name) {
      ++it;
      continue;
    }
    // A cancelled request ends with done set, and its onComplete is dropped without being called.
    it->op->cancelled = true;
    it->op->done = true;
    it = pending_.erase(it);
    found = true;
  }
  for (GameObject* root : engine_.RootObjects(name)) {
    engine_.Destroy(root);
    found = true;
  }
  if (!found)
    Log::Warning(ScenesLog::UnloadNotLoaded,
                 "SCENES: UnloadScene('" + name + "'): the scene is not loaded");
  return found;
}

bool SceneManager::IsLoaded(const std::string& name) const {
  // The active scene counts even when it is not in loaded_, for example after its build failed.
  // LoadedScenes follows the same rule.
  return loaded_.count(name) > 0 || name == engine_.activeScene();
}

std::vector<std::string> SceneManager::LoadedScenes() const {
  std::vector<std::string> out(loaded_.begin(), loaded_.end());
  if (!loaded_.count(engine_.activeScene())) out.push_back(engine_.activeScene());
  return out;
}

bool SceneManager::IsPending(const std::string& name) const {
  for (const Pending& p : pending_)
    if (p.op->scene == name) return true;
  return false;
}

GameObject* SceneManager::FindRoot(const std::string& scene, std::string_view objectName) const {
  for (GameObject* root : engine_.RootObjects(scene))
    if (root->name == objectName) return root;
  return nullptr;
}

// ---------------------------------------------------------------- completion

void SceneManager::BeginFrame() {
  const std::uint64_t frame = engine_.time().frameCount;
  // Requests are queued in frame order, so testing the front is enough. One made in frame 10
  // completes from frame 11; one made by a callback inside this loop carries the current frame and
  // so waits.
  while (!pending_.empty() && pending_.front().requestFrame < frame) {
    // Moved out and popped before completing, since the callback may add to the queue or erase
    // from it.
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    Complete(p);
  }
}

void SceneManager::Complete(Pending& p) {
  const std::string& name = p.op->scene;
  if (!p.op->additive) {
    std::set<std::string> doomed = loaded_;
    // The active scene may be missing from loaded_; the set keeps it from being destroyed twice
    // when it is there.
    doomed.insert(engine_.activeScene());
    for (const std::string& scene : doomed) engine_.DestroyScene(scene);
    loaded_.clear();
    engine_.SetActiveScene(name);
  } else if (loaded_.count(name)) {
    Log::Warning(ScenesLog::LoadedTwice,
                 "SCENES: scene '" + name + "' is already loaded; loading it again adds a copy");
  }
  const bool built = Build(name);
  if (built) loaded_.insert(name);
  // The flags are set before the callback so that it can read them. It also runs after a failed
  // build, with loaded false.
  p.op->done = true;
  p.op->loaded = built;
  if (p.onComplete) p.onComplete();
}

bool SceneManager::Build(const std::string& name) {
  auto builder = builders_.find(name);
  if (builder == builders_.end()) return BuildFromFile(name);
  bool ok = true;
  engine_.BeginBatch();
  engine_.SetCreationScene(name);
  // Caught here so that the creation scene and the batch are still closed below when the builder
  // fails.
  try {
    builder->second(engine_);
  } catch (const std::exception& e) {
    Log::Error(ScenesLog::BuilderFailed,
               "SCENES: the builder of scene '" + name + "' failed: " + e.what());
    ok = false;
  }
  engine_.ClearCreationScene();
  engine_.EndBatch();
  return ok;
}

bool SceneManager::BuildFromFile(const std::string& name) {
  const std::string file =
      (std::filesystem::path(engine_.app.resourceDir) / "scenes" / (name + ".json")).string();
  if (!Resources::IsValidName(name, false)) {
    Log::Error(ScenesLog::InvalidName,
               "SCENES: cannot load scene '" + name + "': the name is not a valid scene name");
    return false;
  }
  std::string text, error;
  if (ReadTextFile(file, text, error) != ReadStatus::Ok) {
    Log::Error(ScenesLog::NoBuilder,
               "SCENES: cannot load scene '" + name + "': no builder and " + error);
    return false;
  }
  nlohmann::json doc;
  if (!ParseBoundedJson(text, doc, error)) {
    Log::Error(ScenesLog::TextRefused, "SCENES: " + file + ": the text " + error + "; the scene '" +
                                           name + "' is not loaded");
    return false;
  }
  // The lookup is made just on an object; other documents take end() and are refused below. These
  // refusals come before BeginBatch, so a rejected file creates no object.
  const auto objects = doc.is_object() ? doc.find("objects") : doc.end();
  if (!doc.is_object() || objects == doc.end() || !objects->is_array()) {
    Log::Error(ScenesLog::NotAScene,
               "SCENES: " + file + ": a scene is an object with an \"objects\" array; the scene '" +
                   name + "' is not loaded");
    return false;
  }

  SceneReadContext ctx(engine_, name, file);
  engine_.BeginBatch();
  engine_.SetCreationScene(name);
  for (const nlohmann::json& entry : *objects) BuildObject(entry, nullptr, ctx);
  // References between objects of the scene, now that all exist; before any Awake.
  for (auto& d : ctx.deferred_) {
    // Restores the context in which the function was deferred; an object destroyed in the meantime
    // is left out of the message.
    ctx.object_ = d.object && d.object->IsAlive() ? d.object : nullptr;
    ctx.component_ = d.component;
    try {
      d.fn();
    } catch (const std::exception& e) {
      ctx.Error(std::string("a deferred reference failed: ") + e.what());
    }
  }
  ctx.object_ = nullptr;
  ctx.component_.clear();
  engine_.ClearCreationScene();
  engine_.EndBatch();
  // Faulty entries and components were logged and skipped; the scene still counts as loaded.
  return true;
}

GameObject* SceneManager::BuildObject(const nlohmann::json& j, Transform* parent,
                                      SceneReadContext& ctx) {
  // Kept so the caller's object is current again on return. Until the new object exists, errors
  // are reported against this one.
  GameObject* const outer = ctx.object_;
  if (!j.is_object()) {
    ctx.Error("an entry of an object list is not an object; it is skipped");
    return nullptr;
  }
  std::string name = "GameObject";
  {
    auto it = j.find("name");
    if (it != j.end() && it->is_string())
      name = it->get<std::string>();
    else if (it != j.end())
      ctx.Error("an object's \"name\" is not a string; it is called 'GameObject'");
  }
  GameObject* go = engine_.CreateObject(name, parent);
  // Resolve starts its search from these top-level objects.
  if (!parent) ctx.roots_.push_back(go);
  ctx.object_ = go;

  JsonReader r(j, "SCENES: " + ctx.file() + ": object '" + go->Path() + "'");
  // A layer may be a name or a number; an unknown name or a number such as -1 is logged and leaves
  // the layer alone.
  if (auto it = j.find("layer"); it != j.end()) {
    if (it->is_string()) {
      const int layer = Layers::NameToLayer(it->get<std::string>());
      if (layer >= 0)
        go->layer = layer;
      else
        ctx.Error("unknown layer '" + it->get<std::string>() + "'; the object stays on layer 0");
    } else {
      int layer = 0;
      if (r.Field("layer", layer)) {
        if (layer >= 0 && layer < Layers::kCount)
          go->layer = layer;
        else
          ctx.Error("layer " + std::to_string(layer) + " is outside 0..31; it stays on layer 0");
      }
    }
  }
  r.Field("tag", go->tag);
  // Position and scale start from the current values, so writing them back unchanged does no harm.
  // Rotation starts from zero, hence the extra test that the field is there.
  glm::vec3 position = go->transform().localPosition();
  if (r.Field("position", position)) go->transform().SetLocalPosition(position);
  glm::vec3 euler{0.0f};
  if (r.Has("rotation") && r.Field("rotation", euler)) go->transform().SetLocalEulerAngles(euler);
  glm::vec3 scale = go->transform().localScale();
  if (r.Field("scale", scale)) go->transform().SetLocalScale(scale);
  // Read here but applied after the components and children are in place.
  bool active = true;
  r.Field("active", active);

  // Components are read before the children are built, so a reader that needs a child must use
  // Defer.
  if (auto it = j.find("components"); it != j.end()) {
    if (it->is_array())
      ReadComponents(*go, *it, ctx);
    else
      ctx.Error("\"components\" is not an array; no component is read");
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (it->is_array()) {
      for (const nlohmann::json& child : *it) {
        BuildObject(child, &go->transform(), ctx);
        ctx.object_ = go;
      }
    } else {
      ctx.Error("\"children\" is not an array; no child is built");
    }
  }
  if (!active) go->SetActive(false);
  ctx.object_ = outer;
  return go;
}

void SceneManager::ReadComponents(GameObject& go, const nlohmann::json& list,
                                  SceneReadContext& ctx) {
  for (const nlohmann::json& entry : list) {
    // Otherwise an error about this entry would name the previous component.
    ctx.component_.clear();
    auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      ctx.Error("a component entry has no \"type\" string; it is skipped");
      continue;
    }
    const std::string typeName = type->get<std::string>();
    auto reader = Readers().find(typeName);
    if (reader == Readers().end()) {
      ctx.Error("unknown component type '" + typeName + "'; it is skipped");
      continue;
    }
    ctx.component_ = typeName;
    // Marks where the reader's additions begin. With 2 components before, one added by a failing
    // reader sits at index 2 and is destroyed below.
    const std::size_t before = go.components().size();
    bool ok = false;
    try {
      ok = reader->second(go, entry, ctx);
    } catch (const std::exception& e) {
      ctx.Error(std::string("the reader failed: ") + e.what());
    }
    if (!ok) {
      // A reader that fails should add nothing; if it did, take it away again.
      for (std::size_t i = before; i < go.components().size(); ++i)
        engine_.Destroy(go.components()[i].get());
      ctx.Error("the component could not be read; it is skipped");
    }
  }
  // Later errors, such as one about "children", belong to the object and not to its last
  // component.
  ctx.component_.clear();
}

}  // namespace eng
