/*
 * Turns pointer events into a position on the live virtual camera's dolly. A press decides whether
 * the drag counts and stores two anchors, the pointer position and the dolly position. Each drag
 * step works from those anchors and not from the step before, so dragging back to the start
 * returns the view exactly.
 */
#include "game/battlefield/camera_drag.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/core/game_controller.h"

namespace game {

void CameraDrag::Start() {
  eng::Camera* main = eng::Camera::main(engine());
  brain = main ? main->GetComponent<eng::CameraBrain>() : nullptr;
  if (!brain) brain = engine().FindObjectOfType<eng::CameraBrain>();
  if (!brain)
    eng::Log::Warning(GameCameraLog::NoBrain,
                      "CAMERA DRAG: no camera brain; dragging will not move the view");
  dolly = CurrentDolly();
}

bool CameraDrag::DragAllowed() const {
  const GameController* gc = GameController::Instance();
  return gc && gc->allowCameraDrag;
}

eng::TrackedDolly* CameraDrag::CurrentDolly() {
  if (!brain) return nullptr;
  eng::VirtualCamera* live = brain->ActiveVirtualCamera();
  return live ? live->Dolly() : nullptr;
}

void CameraDrag::OnPointerDown(const eng::PointerEventData& data) {
  if (!DragAllowed()) return;
  eng::RaycastHit hit;
  const eng::Camera* cam = eng::Camera::main(engine());
  // The result is negated: a hit on the drag plane refuses the drag. Without a main camera no ray
  // is cast and the drag is accepted.
  canDrag = !(cam && engine().Sys<eng::Physics>().Raycast(cam->ScreenPointToRay(data.position),
                                                          kRayLength, planeLayer, hit));
  // Fetched again on each press, because CameraManager replaces the live camera with every castle.
  dolly = CurrentDolly();
  startMousePos = data.position;
  startDollyPos = dolly ? dolly->pathPosition : 0.0f;
}

void CameraDrag::OnDrag(const eng::PointerEventData& data) {
  if (!DragAllowed() || !canDrag) return;
  eng::TrackedDolly* d = dolly.get();
  if (!d) return;
  const int height = engine().screen.height;
  if (height <= 0) {
    eng::Log::Error(GameCameraLog::DragWithoutScreenHeight,
                    "CAMERA DRAG: the screen has no height; the drag was ignored");
    return;
  }
  const float maxPos = d->MaxPosition();
  // With height 2000, path maximum 4 and start 0, a pointer going from y 1500 to 1000 gives 0 − 2
  // × (−500) / 2000 × 4 = 2.
  const float pos = startDollyPos - 2.0f * (data.position.y - startMousePos.y) /
                                        static_cast<float>(height) * maxPos;
  // Tested before the clamp, because std::clamp passes a NaN through unchanged.
  if (!std::isfinite(pos)) {
    eng::Log::Error(GameCameraLog::DragNotFinite,
                    "CAMERA DRAG: a drag to a non-finite position was ignored");
    return;
  }
  d->pathPosition = std::clamp(pos, 0.0f, maxPos);
}

void CameraDrag::OnPointerUp(const eng::PointerEventData&) {
  // Neither the flag nor `canDrag` is asked, so the view also returns when dragging was forbidden
  // halfway through.
  if (eng::TrackedDolly* d = dolly.get()) d->pathPosition = 0.0f;
}

}  // namespace game
