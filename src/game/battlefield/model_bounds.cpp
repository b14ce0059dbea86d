/*
 * Folds the world positions of the drawn cubes' corners into a running minimum and maximum, so a
 * turned or scaled part is boxed by where its corners land.
 */
#include "game/battlefield/model_bounds.h"

#include <glm/glm.hpp>
#include <limits>

#include "engine/game_object.h"
#include "engine/render.h"

namespace game {

std::optional<eng::Bounds> ModelWorldBounds(const eng::GameObject* model) {
  if (!model) return std::nullopt;
  // The box starts inverted so that the first corner replaces both ends; `any` keeps this infinite
  // box from being returned.
  glm::vec3 lo(std::numeric_limits<float>::infinity());
  glm::vec3 hi(-std::numeric_limits<float>::infinity());
  bool any = false;
  for (const eng::MeshRenderer* r : model->GetComponentsInChildren<eng::MeshRenderer>(false)) {
    if (!r->visible) continue;
    const glm::mat4 m = r->transform()->LocalToWorld();
    // The bits pick the signs: corner 5 (binary 101) is x +0.5, y -0.5, z +0.5.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p(m * glm::vec4(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                      corner & 4 ? 0.5f : -0.5f, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    any = true;
  }
  if (!any) return std::nullopt;
  return eng::Bounds{lo, hi};
}

}  // namespace game
