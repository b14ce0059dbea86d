// PointerInterceptor: the hook through which UI takes the pointer before the 3D scene.
//
// The input system offers every press to its interceptors first (in registration order). The
// first one that returns true from PointerDown owns that press: its moves and its release go to
// the same interceptor and never reach scene colliders. A press nobody takes is ray cast into
// the scene.
#pragma once

#include <glm/glm.hpp>

namespace eng {

class PointerInterceptor {
 public:
  virtual ~PointerInterceptor() = default;
  // Screen pixels, origin bottom-left. Return true to take this press.
  virtual bool PointerDown(int pointerId, glm::vec2 position) = 0;
  virtual void PointerMove(int pointerId, glm::vec2 position) = 0;
  virtual void PointerUp(int pointerId, glm::vec2 position) = 0;
};

}  // namespace eng
