// CameraDrag: pulls the view along its dolly path with a vertical drag anywhere off the board.
//
// It sits on a large collider behind the board that takes the presses nothing nearer takes. A
// press counts only while the game controller's `allowCameraDrag` is set and when a ray from the
// main camera through the pointer (kRayLength) meets nothing on `planeLayer`, the board's drag
// plane: a touch that starts on the board never drags the camera, wherever it goes later. While
// it is held, the live virtual camera's dolly is asked for
//   startDollyPos − 2 × (pointer y − startMousePos y) / screen height × the path's maximum,
// clamped to the path: a finger moving down moves the camera forward, and half a screen height
// covers the whole path. Every release asks for position 0, so the rig carries the camera back.
//
// A press while dragging is forbidden changes nothing (not even `canDrag`); each drag step checks
// the flag again. With no brain, no live camera or no dolly the drag does nothing.
#pragma once

#include <glm/glm.hpp>

#include "engine/camera_rig.h"
#include "engine/camera_rig_brain.h"
#include "engine/component.h"
#include "engine/object.h"

namespace game {

class CameraDrag : public eng::Cloneable<CameraDrag> {
 public:
  static constexpr float kRayLength = 100.0f;

  glm::vec2 startMousePos{0.0f};
  eng::Ref<eng::TrackedDolly> dolly;
  float startDollyPos = 0.0f;
  eng::CameraBrain* brain = nullptr;
  int planeLayer = 0;  // layer mask of the board's drag plane, set in the scene
  bool canDrag = false;

  void Start() override;
  void OnPointerDown(const eng::PointerEventData& data) override;
  void OnDrag(const eng::PointerEventData& data) override;
  void OnPointerUp(const eng::PointerEventData& data) override;

 private:
  bool DragAllowed() const;
  eng::TrackedDolly* CurrentDolly();
};

}  // namespace game
