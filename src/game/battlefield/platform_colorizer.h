// PlatformColorizer: gives the board's platform the colours of the castle that stands ahead.
//
// At creation it takes the material of the mesh renderer on its own object and listens to two
// bus events. CASTLE_MANAGER_INIT (the saved castle is in place) paints "_Color1", "_Color2" and
// "_EmissionColor" at once with the current castle's `color1`, `color2` and `emissionColor`.
// CASTLE_DESTROYED (the change-over to the next castle begins, the manager already points at the
// new castle) fades the same three properties to the new colours, each over 4 s after a 3 s
// delay, so the platform changes while the environment turns. A new paint stops a fade still
// running, so two fades never fight over one colour.
//
// Without a mesh renderer, or with no castle to read, nothing is painted and the reason is
// logged ("PLATFORM COLORIZER: ..."). The event parameters are ignored.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/render.h"
#include "game/core/event_listener.h"

namespace game {

class Castle;

class PlatformColorizer : public eng::Cloneable<PlatformColorizer> {
 public:
  static constexpr const char* kName = "PlatformColorizer";
  static constexpr float kFadeDelay = 3.0f;     // seconds before a fade starts
  static constexpr float kFadeDuration = 4.0f;  // seconds of a fade

  // The material of this object's mesh renderer, taken at creation; null without a renderer.
  eng::Material* material = nullptr;

  // CASTLE_DESTROYED: fade to the current castle's colours.
  void LerpPaint(const EventArgs* parameters);
  // CASTLE_MANAGER_INIT: take the current castle's colours at once.
  void InstangPaint(const EventArgs* parameters);

  void Awake() override;

 private:
  // The castle the manager points at, or null (logged).
  Castle* CurrentCastle(const char* operation) const;
  // The material, while the renderer that owns it is alive.
  eng::Material* LiveMaterial() const;

  eng::Ref<eng::MeshRenderer> m_renderer;
};

}  // namespace game
