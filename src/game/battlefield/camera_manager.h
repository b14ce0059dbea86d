// CameraManager: hands the view to a fresh virtual camera for every castle.
//
// It sits on the object of a virtual camera (`cam`). On CASTLE_MANAGER_INIT (the first castle)
// and NEW_CASTLE (every castle after it) it clones its own object beside itself, aims the clone
// at the current castle's child "CameraTarget", deactivates its own object — so the brain blends
// from the old camera to the clone — and allows camera dragging again unless the game is in the
// first tutorial step. The clone's own CameraManager starts listening while that event is still
// being delivered, so the bus calls it only from the next event on: one event, one new camera.
// The manager it replaced stops listening, so a retired camera never makes another.
//
// On CASTLE_DESTROYED (the change-over starts) it forbids camera dragging and clears `cam`'s
// look-at target, so the view stops following the old castle while the environment turns.
//
// A castle without "CameraTarget" gives a new camera without a look-at target (a warning in the
// log); with no castle at all the hand-over still happens. Log lines begin "CAMERA MANAGER: ".
#pragma once

#include "engine/camera_rig.h"
#include "engine/component.h"
#include "engine/object.h"
#include "game/core/event_listener.h"

namespace game {

class CameraManager : public eng::Cloneable<CameraManager> {
 public:
  // The state during which a new castle does not bring camera dragging back.
  static constexpr const char* kFirstTutorialState = "TutorialStep01State";

  eng::VirtualCamera* cam = nullptr;  // this object's virtual camera, fetched when created

  void Awake() override;
  void OnNewCastle();
  void OnCastleDestroyed();

  void RemapReferences(const eng::CloneMap& map) override;

 private:
  void StopListeningAll();
  bool listening_ = false;
};

}  // namespace game
