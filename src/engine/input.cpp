/*
 * Turns raw pointer and key events into per-frame state, then routes presses to interceptors or to
 * the object under the pointer. The Push methods only queue. BeginFrame drains that queue through
 * Apply, which updates the flags and picks out the events of the primary pointer, and those wait
 * in routable_ until DispatchInput hands them to the Route methods. press_ carries one press from
 * RouteDown to RouteUp, so moves and the release follow whoever took it. EndFrame drops the
 * one-frame flags but keeps the held state.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {

void Input::PushPointerDown(int pointerId, glm::vec2 position) {
  queued_.push_back({Kind::PointerDown, pointerId, position});
}
void Input::PushPointerMove(int pointerId, glm::vec2 position) {
  queued_.push_back({Kind::PointerMove, pointerId, position});
}
void Input::PushPointerUp(int pointerId, glm::vec2 position) {
  queued_.push_back({Kind::PointerUp, pointerId, position});
}
void Input::PushPointerLeave() {
  queued_.push_back({Kind::PointerLeave, 0, {}});
}
void Input::PushBackKeyDown() {
  queued_.push_back({Kind::BackDown, 0, {}});
}
void Input::PushBackKeyUp() {
  queued_.push_back({Kind::BackUp, 0, {}});
}

namespace {
// 0..25 for a letter of either case, -1 otherwise.
int LetterIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}
}  // namespace

void Input::PushKeyDown(char letter) {
  const int index = LetterIndex(letter);
  if (index < 0) {
    Log::Warning(InputLog::KeyNotALetter, "INPUT: key " + std::to_string(static_cast<int>(letter)) +
                                              " is not a letter; ignored");
    return;
  }
  queued_.push_back({Kind::KeyDown, index, {}});
}

bool Input::GetKeyDown(char letter) const {
  const int index = LetterIndex(letter);
  // The index test comes first because a shift by -1 would be undefined.
  return index >= 0 && (lettersDown_ & (1u << index)) != 0;
}

void Input::AddInterceptor(PointerInterceptor* interceptor) {
  if (!interceptor) return;
  // Registering twice changes nothing, so a press is not offered to the same interceptor again.
  if (std::find(interceptors_.begin(), interceptors_.end(), interceptor) == interceptors_.end())
    interceptors_.push_back(interceptor);
}

void Input::RemoveInterceptor(PointerInterceptor* interceptor) {
  interceptors_.erase(std::remove(interceptors_.begin(), interceptors_.end(), interceptor),
                      interceptors_.end());
  // The press it owned ends here: its remaining moves and release go nowhere.
  if (press_.route == Route::Interceptor && press_.interceptor == interceptor) {
    press_.route = Route::None;
    press_.interceptor = nullptr;
  }
}

// ---------------------------------------------------------------- frame state

bool Input::Apply(const Event& e) {
  const auto down = std::find(down_.begin(), down_.end(), e.id);
  const bool isDown = down != down_.end();
  switch (e.kind) {
    case Kind::PointerDown:
      if (isDown) {
        Log::Warning(InputLog::PressedWhileDown, "INPUT: pointer " + std::to_string(e.id) +
                                                     " pressed while already down; ignored");
        return false;
      }
      down_.push_back(e.id);
      // Read before hover_ is cleared on the next line: only pointer 0, resting and alone, gets
      // its hover back on release. A second pointer going down cancels that.
      hoverAfterRelease_ = hover_ && e.id == 0 && down_.size() == 1;
      hover_ = false;
      if (held_) return false;  // another finger while the primary one is held
      held_ = true;
      pointerDown_ = true;
      primaryId_ = e.id;
      position_ = e.position;
      return true;
    case Kind::PointerMove:
      if (!held_) {
        // held_ can be false while a secondary pointer is still down, when the primary one was
        // released first. Its moves must not pass for those of a resting mouse.
        if (down_.empty()) {
          position_ = e.position;
          hover_ = true;
        }
        return false;
      }
      if (e.id != primaryId_) return false;
      position_ = e.position;
      return true;
    case Kind::PointerUp:
      if (!isDown) {
        Log::Warning(InputLog::ReleasedWhileUp, "INPUT: pointer " + std::to_string(e.id) +
                                                    " released while not down; ignored");
        return false;
      }
      down_.erase(down);
      hover_ = hoverAfterRelease_ && e.id == 0;
      hoverAfterRelease_ = false;
      // A secondary pointer leaves down_ but ends nothing: the primary press, its position and the
      // up flag stay untouched.
      if (!held_ || e.id != primaryId_) return false;
      held_ = false;
      pointerUp_ = true;
      position_ = e.position;
      return true;
    case Kind::PointerLeave:
      hover_ = hoverAfterRelease_ = false;
      return false;
    case Kind::BackDown:
      backDown_ = true;
      backHeld_ = true;
      return false;
    case Kind::BackUp:
      backUp_ = true;
      backHeld_ = false;
      return false;
    case Kind::KeyDown:
      // For this kind id holds the letter's index, 0 to 25, so 'c' gives 2 and sets the bit worth
      // 4; all 26 letters fit in the 32-bit mask.
      lettersDown_ |= 1u << e.id;
      return false;
  }
  return false;
}

void Input::BeginFrame() {
  std::vector<Event> events;
  events.swap(queued_);
  for (const Event& e : events)
    if (Apply(e)) routable_.push_back(e);
}

void Input::EndFrame() {
  pointerDown_ = pointerUp_ = false;
  backDown_ = backUp_ = false;
  lettersDown_ = 0;
}

// ---------------------------------------------------------------- routing

void Input::DispatchInput() {
  std::vector<Event> events;
  // Emptied before any handler runs. Routing uses the position in each event, because position_
  // already holds the last one applied in BeginFrame.
  events.swap(routable_);
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::PointerDown:
        RouteDown(e);
        break;
      case Kind::PointerMove:
        RouteMove(e);
        break;
      case Kind::PointerUp:
        RouteUp(e);
        break;
      default:
        break;
    }
  }
}

bool Input::CastFromMainCamera(glm::vec2 position, RaycastHit& hit) {
  Camera* camera = Camera::main(engine_);
  if (!camera) {
    if (!warnedNoCamera_) {
      warnedNoCamera_ = true;
      Log::Warning(InputLog::NoMainCamera,
                   "INPUT: no main camera; presses are not routed to the scene");
    }
    return false;
  }
  // Re-arms the warning, so losing the camera again later is logged once more, while a camera
  // missing over many presses is logged once.
  warnedNoCamera_ = false;
  const Physics* physics = engine_.FindSys<Physics>();
  if (!physics) return false;  // no collider was ever enabled
  const Ray ray = camera->ScreenPointToRay(position);
  // With near 0.5 and far 100 the ray reaches 99.5; a far plane closer than the near one gives 0
  // instead of a negative length.
  const float reach = std::max(0.0f, camera->farClip - camera->nearClip);
  return physics->Raycast(ray, reach, camera->cullingMask & LayerMask::kDefaultRaycastLayers, hit,
                          /*hitTriggers=*/false);
}

PointerEventData Input::MakeData(const Event& e) {
  PointerEventData data;
  data.pointerId = e.id;
  data.position = e.position;
  data.pressPosition = press_.pressPosition;
  // Measured from the previous event of this press, which is why lastPosition is updated only
  // afterwards: a press at x 100 moved to 110 and then 125 yields 10 and 15.
  data.delta = e.position - press_.lastPosition;
  data.worldPosition = press_.worldPosition;
  data.collider = press_.collider.get();
  press_.lastPosition = e.position;
  return data;
}

template <class Hook>
void Input::Send(GameObject* target, const PointerEventData& data, Hook hook) {
  // Checked for each event, so a target deactivated during the press misses what is sent meanwhile
  // but hears later events if it is active again.
  if (!target || !target->activeInHierarchy()) return;
  // Handlers may add or destroy components; walk a snapshot and skip the dead.
  std::vector<Ref<Component>> comps;
  comps.reserve(target->components().size());
  for (const auto& c : target->components())
    if (c->IsAlive()) comps.emplace_back(c.get());
  for (const Ref<Component>& c : comps)
    if (Component* live = c.get()) hook(*live, data);
}

void Input::RouteDown(const Event& e) {
  press_ = Press{};
  press_.id = e.id;
  press_.pressPosition = e.position;
  press_.lastPosition = e.position;
  // Interceptors may add or remove entries while being asked. The copy keeps the loop valid, the
  // search below skips those removed since, and ones added wait for the next press.
  const std::vector<PointerInterceptor*> offered = interceptors_;
  for (PointerInterceptor* i : offered) {
    if (std::find(interceptors_.begin(), interceptors_.end(), i) == interceptors_.end()) continue;
    if (i->PointerDown(e.id, e.position)) {
      // Removing itself inside PointerDown is allowed; then nobody owns the press.
      if (std::find(interceptors_.begin(), interceptors_.end(), i) != interceptors_.end()) {
        press_.route = Route::Interceptor;
        press_.interceptor = i;
      }
      return;
    }
  }
  RaycastHit hit;
  if (!CastFromMainCamera(e.position, hit)) return;
  press_.route = Route::Scene;
  press_.target = hit.gameObject;
  press_.collider = hit.collider;
  press_.worldPosition = hit.point;
  const PointerEventData data = MakeData(e);
  Send(hit.gameObject, data, [](Component& c, const PointerEventData& d) { c.OnPointerDown(d); });
}

void Input::RouteMove(const Event& e) {
  if (press_.route == Route::Interceptor) {
    press_.interceptor->PointerMove(e.id, e.position);
    return;
  }
  if (press_.route != Route::Scene) return;
  RaycastHit hit;
  // When the ray hits nothing, the last point hit stays as the world position.
  if (CastFromMainCamera(e.position, hit)) press_.worldPosition = hit.point;
  const PointerEventData data = MakeData(e);
  Send(press_.target.get(), data, [](Component& c, const PointerEventData& d) { c.OnDrag(d); });
}

void Input::RouteUp(const Event& e) {
  if (press_.route == Route::Interceptor) {
    // The press is cleared before the call, so whatever the owner does in PointerUp, including
    // removing itself, finds no press in progress.
    PointerInterceptor* owner = press_.interceptor;
    press_ = Press{};
    owner->PointerUp(e.id, e.position);
    return;
  }
  if (press_.route != Route::Scene) {
    press_ = Press{};
    return;
  }
  // Decide the click from where things are at the release, before any handler moves them.
  RaycastHit hit;
  const bool hitSomething = CastFromMainCamera(e.position, hit);
  if (hitSomething) press_.worldPosition = hit.point;
  // Copied out because press_ is reset before the handlers run. OnPointerUp may deactivate the
  // object; the second Send then checks it again and drops the click.
  const Ref<GameObject> target = press_.target;
  const bool overSame = hitSomething && target && hit.gameObject == target.get();
  const PointerEventData data = MakeData(e);
  press_ = Press{};
  Send(target.get(), data, [](Component& c, const PointerEventData& d) { c.OnPointerUp(d); });
  if (overSame)
    Send(target.get(), data, [](Component& c, const PointerEventData& d) { c.OnPointerClick(d); });
}

}  // namespace eng
