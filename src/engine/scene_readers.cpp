/*
 * Turns the JSON of a scene's components into live components on a GameObject.
 * AddBuiltinSceneReaders fills a table from type name to reader function. A reader takes a
 * JsonReader from the context, reads the fields and attaches the component only if the reader is
 * still ok at the end; otherwise it returns false and the object gains nothing. The collider,
 * audio and particle readers fill the component directly, while ReadAnimator collects plain data
 * first and then replays it through the Animator's methods.
 */
#include "engine/scene_readers.h"

#include <memory>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/physics.h"

namespace eng {
namespace {

// Adds `c` to `go` when every field read well; otherwise drops it (the caller logs the skip).
template <class C>
bool AttachIf(bool ok, GameObject& go, std::unique_ptr<C> c) {
  // On failure the unique_ptr destroys the half-filled component as the function returns.
  if (!ok) return false;
  go.Attach(std::move(c));
  return true;
}

bool ReadBoxCollider(GameObject& go, const nlohmann::json& j, SceneReadContext& ctx) {
  auto c = std::make_unique<BoxCollider>();
  JsonReader r = ctx.Reader(j);
  r.Field("center", c->center);
  r.Field("size", c->size);
  r.Field("isTrigger", c->isTrigger);
  return AttachIf(r.ok(), go, std::move(c));
}

bool ReadSphereCollider(GameObject& go, const nlohmann::json& j, SceneReadContext& ctx) {
  auto c = std::make_unique<SphereCollider>();
  JsonReader r = ctx.Reader(j);
  r.Field("center", c->center);
  r.Field("radius", c->radius);
  r.Field("isTrigger", c->isTrigger);
  return AttachIf(r.ok(), go, std::move(c));
}

bool ReadAudioSource(GameObject& go, const nlohmann::json& j, SceneReadContext& ctx) {
  auto c = std::make_unique<AudioSource>();
  JsonReader r = ctx.Reader(j);
  r.Field("clip", c->clip);
  r.Field("volume", c->volume);
  r.Field("pitch", c->pitch);
  r.Field("loop", c->loop);
  r.Field("playOnAwake", c->playOnAwake);
  r.Field("mute", c->mute);
  return AttachIf(r.ok(), go, std::move(c));
}

bool ReadParticleSystem(GameObject& go, const nlohmann::json& j, SceneReadContext& ctx) {
  auto c = std::make_unique<ParticleSystem>();
  JsonReader r = ctx.Reader(j);
  r.Field("duration", c->duration);
  r.Field("loop", c->loop);
  r.Field("playOnAwake", c->playOnAwake);
  r.Field("startLifetime", c->startLifetime);
  r.Field("startSpeed", c->startSpeed);
  r.Field("startSize", c->startSize);
  r.Field("startColor", c->startColor);
  r.Field("gravityModifier", c->gravityModifier);
  r.Field("maxParticles", c->maxParticles);
  r.Field("emissionRate", c->emissionRate);
  r.Field("burstCount", c->burstCount);
  std::string shape;
  // An empty name leaves c->shape as constructed. Matching is case-sensitive, so "sphere" is
  // reported as an error.
  if (r.Field("shape", shape) && !shape.empty()) {
    if (shape == "Sphere")
      c->shape = ParticleShape::Sphere;
    else if (shape == "Cone")
      c->shape = ParticleShape::Cone;
    else if (shape == "Box")
      c->shape = ParticleShape::Box;
    else
      r.Error("shape", "should be \"Sphere\", \"Cone\" or \"Box\" but is \"" + shape + "\"");
  }
  r.Field("shapeRadius", c->shapeRadius);
  r.Field("coneAngle", c->coneAngle);
  r.Field("boxSize", c->boxSize);
  // ok() is asked after the last field; an earlier check would miss errors in shapeRadius,
  // coneAngle or boxSize.
  return AttachIf(r.ok(), go, std::move(c));
}

// JSON form of one transition, with trigger and bool names kept apart; ReadAnimator folds them
// into the single parameter and When of an AnimatorTransition.
struct TransitionJson {
  std::string from, to, trigger, boolName;
  bool value = true;
};

bool Read(const JsonReader& r, TransitionJson& t) {
  r.Require("from", t.from);
  r.Require("to", t.to);
  r.Field("trigger", t.trigger);
  r.Field("bool", t.boolName);
  r.Field("value", t.value);
  // One comparison catches both mistakes, neither name given and both given. Trigger "hit" alone
  // compares false with true and passes; "hit" together with bool "open" compares false with false
  // and is an error.
  if (t.trigger.empty() == t.boolName.empty())
    r.Error("needs exactly one of \"trigger\" and \"bool\"");
  // The result is true even after an error, so it says nothing about validity; ReadAnimator relies
  // on r.ok() instead.
  return true;
}

bool ReadAnimator(GameObject& go, const nlohmann::json& j, SceneReadContext& ctx) {
  JsonReader r = ctx.Reader(j);
  std::map<std::string, bool> bools;
  std::map<std::string, float> floats;
  std::map<std::string, int> ints;
  std::vector<std::string> states;
  std::vector<TransitionJson> transitions;
  r.Field("bools", bools);
  r.Field("floats", floats);
  r.Field("integers", ints);
  r.Field("states", states);
  r.Field("transitions", transitions);
  // Up to here only locals have been filled, so a bad field leaves no partly built Animator
  // behind.
  if (!r.ok()) return false;
  auto c = std::make_unique<Animator>();
  for (const auto& [k, v] : bools) c->SetBool(k, v);
  for (const auto& [k, v] : floats) c->SetFloat(k, v);
  for (const auto& [k, v] : ints) c->SetInteger(k, v);
  for (const std::string& s : states) c->AddState(s);
  for (const TransitionJson& t : transitions) {
    AnimatorTransition at;
    at.from = t.from;
    at.to = t.to;
    // value matters only for bools: "open" with value false becomes parameter "open" with
    // BoolFalse, while a trigger ignores it.
    if (!t.trigger.empty()) {
      at.parameter = t.trigger;
      at.when = AnimatorTransition::When::Trigger;
    } else {
      at.parameter = t.boolName;
      at.when = t.value ? AnimatorTransition::When::BoolTrue : AnimatorTransition::When::BoolFalse;
    }
    c->AddTransition(std::move(at));
  }
  go.Attach(std::move(c));
  return true;
}

}  // namespace

// Assignment replaces a reader already stored under the same name and leaves other entries alone,
// so whichever registration runs last wins.
void AddBuiltinSceneReaders(std::map<std::string, SceneManager::ComponentReader>& table) {
  table["BoxCollider"] = ReadBoxCollider;
  table["SphereCollider"] = ReadSphereCollider;
  table["AudioSource"] = ReadAudioSource;
  table["ParticleSystem"] = ReadParticleSystem;
  table["Animator"] = ReadAnimator;
}

}  // namespace eng
