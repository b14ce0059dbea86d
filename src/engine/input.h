// Input: per-frame pointer and back-key state, and pointer events routed to scene colliders.
//
// The platform (or a test) pushes raw events between frames. At the start of the next frame
// (BeginFrame) they are applied, in order, to the frame's state, which everything in that frame
// reads, fixed steps included: GetPointerDown / GetPointerUp (went down / was released during
// this frame), GetPointer (held), PointerPosition, BackKeyDown / BackKeyUp. The flags are
// cleared at the end of the frame (EndFrame). Events pushed during a frame wait for the next.
//
// Routing (DispatchInput, after the fixed steps): each press is offered to the interceptors
// (the UI) in registration order; the first that takes it receives that press's moves and
// release. A press nobody takes is cast as a ray from the main camera (Camera::main) through the
// pointer, within the camera's far distance, against its cullingMask minus "Ignore Raycast",
// non-trigger colliders only. The object of the nearest collider is the press's target: every
// component on it gets OnPointerDown, then OnDrag on each move and OnPointerUp on the release,
// wherever the pointer is by then; OnPointerClick follows the release when the release ray hits
// the same object. A target that was destroyed or deactivated in the meantime is sent nothing.
// Like trigger contacts, pointer hooks reach disabled components as well; a component that must
// ignore them while disabled checks enabled() itself.
//
// One pointer at a time: the first pointer to go down while none is held is the primary one;
// other pointers are ignored (their whole press, even if it outlasts the primary one). Pointer
// ids are any ints (mouse 0, touches). A release of a pointer that is not down, or a press of
// one that already is, is logged and ignored. Moves while no pointer is down only update
// PointerPosition (mouse hover).
//
// Hover: only a mouse moves with nothing pressed, so such a move makes HoverPosition known — the
// mouse rests there. It stays known across the mouse's own clicks (though not while a pointer is
// held), and is forgotten when a touch goes down or the pointer leaves the game
// (PushPointerLeave). A touch screen never hovers; nor do presses pushed without moves.
//
// Interceptors are not owned: one must be removed (RemoveInterceptor) before it is destroyed.
// Main thread only; handlers may destroy objects, push events or change interceptors.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/pointer_interceptor.h"

namespace eng {

class Input final : public System {
 public:
  explicit Input(Engine& engine) : System(engine) {}
  SystemOrder order() const override { return SystemOrder::Input; }

  // Raw events, screen pixels with the origin bottom-left.
  void PushPointerDown(int pointerId, glm::vec2 position);
  void PushPointerMove(int pointerId, glm::vec2 position);
  void PushPointerUp(int pointerId, glm::vec2 position);
  // The mouse left the game's frame (or the window): nothing is hovered until it moves back.
  void PushPointerLeave();
  void PushBackKeyDown();
  void PushBackKeyUp();
  // A letter key went down ('a'..'z', either case); anything else is logged and ignored.
  void PushKeyDown(char letter);

  // This frame's state.
  bool GetPointerDown() const { return pointerDown_; }
  bool GetPointerUp() const { return pointerUp_; }
  bool GetPointer() const { return held_; }
  glm::vec2 PointerPosition() const { return position_; }
  // Where a mouse rests over the game with no pointer held, or nothing (see Hover above).
  std::optional<glm::vec2> HoverPosition() const {
    return hover_ && !held_ && down_.empty() ? std::optional<glm::vec2>(position_) : std::nullopt;
  }
  bool BackKeyDown() const { return backDown_; }
  bool BackKeyUp() const { return backUp_; }
  bool BackKey() const { return backHeld_; }
  // The letter key went down during this frame (either case; false for non-letters).
  bool GetKeyDown(char letter) const;

  void AddInterceptor(PointerInterceptor* interceptor);
  void RemoveInterceptor(PointerInterceptor* interceptor);

  // Object that took the current press through the scene route, or null.
  GameObject* PressTarget() const { return press_.target.get(); }

  void BeginFrame() override;
  void DispatchInput() override;
  void EndFrame() override;

 private:
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerLeave, BackDown, BackUp, KeyDown };
  struct Event {
    Kind kind;
    int id = 0;
    glm::vec2 position{0.0f};
  };
  enum class Route { None, Interceptor, Scene };
  struct Press {
    Route route = Route::None;
    int id = 0;
    PointerInterceptor* interceptor = nullptr;
    Ref<GameObject> target;
    Ref<Collider> collider;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    glm::vec3 worldPosition{0.0f};
  };

  bool Apply(const Event& e);  // true if the event is routed this frame
  void RouteDown(const Event& e);
  void RouteMove(const Event& e);
  void RouteUp(const Event& e);
  bool CastFromMainCamera(glm::vec2 position, RaycastHit& hit);
  PointerEventData MakeData(const Event& e);
  template <class Hook>
  void Send(GameObject* target, const PointerEventData& data, Hook hook);

  std::vector<Event> queued_;    // pushed, not yet applied
  std::vector<Event> routable_;  // applied this frame, waiting for DispatchInput
  std::vector<PointerInterceptor*> interceptors_;
  Press press_;

  bool pointerDown_ = false, pointerUp_ = false, held_ = false;
  bool backDown_ = false, backUp_ = false, backHeld_ = false;
  std::uint32_t lettersDown_ = 0;  // bit i: letter 'a' + i went down this frame
  int primaryId_ = 0;
  std::vector<int> down_;  // every pointer id pressed and not yet released, primary or not
  glm::vec2 position_{0.0f};
  bool hover_ = false;              // the mouse rests at position_ when nothing is held
  bool hoverAfterRelease_ = false;  // the press under way is the resting mouse's
  bool warnedNoCamera_ = false;
};

}  // namespace eng
