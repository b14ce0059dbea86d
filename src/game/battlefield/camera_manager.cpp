/*
 * Passes the view and its event subscriptions from one camera object to the next. Awake
 * subscribes, OnNewCastle makes and aims the successor and then retires this object, and
 * OnCastleDestroyed releases the target in between. `listening_` records whether this instance is
 * still the live one, and every way through the hand-over depends on it.
 */
#include "game/battlefield/camera_manager.h"

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_data.h"
#include "game/battlefield/castle_manager.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"

namespace game {

void CameraManager::Awake() {
  cam = GetComponent<eng::VirtualCamera>();
  if (!cam)
    eng::Log::Warning(GameCameraLog::NoVirtualCamera,
                      "CAMERA MANAGER: '" + name() + "' has no virtual camera");
  EventManager::StartListening(GameEvent::NEW_CASTLE, Listener(this, &CameraManager::OnNewCastle));
  EventManager::StartListening(GameEvent::CASTLE_MANAGER_INIT,
                               Listener(this, &CameraManager::OnNewCastle));
  EventManager::StartListening(GameEvent::CASTLE_DESTROYED,
                               Listener(this, &CameraManager::OnCastleDestroyed));
  listening_ = true;
}

void CameraManager::StopListeningAll() {
  // Makes a second call harmless, and keeps a manager that never subscribed from removing
  // anything.
  if (!listening_) return;
  listening_ = false;
  EventManager::StopListening(GameEvent::NEW_CASTLE, Listener(this, &CameraManager::OnNewCastle));
  EventManager::StopListening(GameEvent::CASTLE_MANAGER_INIT,
                              Listener(this, &CameraManager::OnNewCastle));
  EventManager::StopListening(GameEvent::CASTLE_DESTROYED,
                              Listener(this, &CameraManager::OnCastleDestroyed));
}

void CameraManager::OnNewCastle() {
  // A retired camera has handed over already; only the live one's manager makes the next.
  if (!listening_) return;
  // Cloned before this object is deactivated below, so the copy is taken from an active object.
  eng::GameObject* clone =
      engine().Instantiate(gameObject(), transform()->parent(), /*worldPositionStays=*/false);
  // Leaving here keeps this camera active and subscribed, so the view is not lost and the next
  // castle event tries again.
  if (!clone) {
    eng::Log::Error(GameCameraLog::CloneFailed,
                    "CAMERA MANAGER: the virtual camera could not be cloned");
    return;
  }
  GameController* gc = GameController::Instance();
  CastleManager* castles = gc ? gc->GetCastleManager() : nullptr;
  Castle* castle = castles ? castles->GetCastle() : nullptr;
  eng::Transform* target = castle ? castle->transform()->Find(kCameraTargetName) : nullptr;
  if (castle && !target)
    eng::Log::Warning(GameCameraLog::NoCameraTarget,
                      std::string("CAMERA MANAGER: castle '") + castle->name() +
                          "' has no child \"" + kCameraTargetName +
                          "\"; the new camera has no look-at target");
  // Called with a null target too, so the clone does not keep looking at whatever the copied
  // camera looked at.
  if (auto* clonedCam = clone->GetComponent<eng::VirtualCamera>()) clonedCam->SetLookAt(target);

  StopListeningAll();
  gameObject()->SetActive(false);

  if (gc) {
    const char* state = gc->GetCurrentStateName();
    // The names are compared by content, not by pointer. A missing state name counts as any other
    // state and brings dragging back.
    if (!state || std::strcmp(state, kFirstTutorialState) != 0) gc->allowCameraDrag = true;
  }
}

void CameraManager::OnCastleDestroyed() {
  if (GameController* gc = GameController::Instance()) gc->allowCameraDrag = false;
  if (cam) cam->SetLookAt(nullptr);
}

void CameraManager::RemapReferences(const eng::CloneMap& map) {
  // Without this the clone's `cam` would still mean the source's camera, and OnCastleDestroyed
  // would clear the wrong look-at target.
  map.Remap(cam);
  // The clone starts listening in its own Awake.
  listening_ = false;
}

}  // namespace game
