/*
 * Clones rocket models into interface containers and supplies the measurements needed to fit them
 * there. Model sizes come from transformed mesh corners in world space, while rectangle places
 * come from screen pixels divided by the pixels per model unit of their canvas, so that both can
 * be compared. A window that reuses its container calls DestroyFirstChild before making the next
 * model, which then becomes the first child.
 */
#include "game/ui/rocket_preview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "game/battlefield/rocket_manager.h"
#include "game/ui/ui_log_ids.h"

namespace game {
namespace {

void SetLayerRecursively(eng::GameObject* object, int layer) {
  object->layer = layer;
  for (eng::Transform* child : object->transform().children())
    SetLayerRecursively(child->gameObject(), layer);
}

// Starts at the object itself and climbs, so a plain node inside a rectangle is measured by the
// nearest enclosing one; a null object gives null.
const eng::RectTransform* RectAbove(const eng::GameObject* object) {
  for (const eng::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (const auto* rect = t->gameObject()->GetComponent<eng::RectTransform>()) return rect;
  return nullptr;
}

}  // namespace

float PixelsPerModelUnit(const eng::GameObject* object) {
  return PixelsPerModelUnitOn(object->GetComponentInParent<eng::Canvas>());
}

float PixelsPerModelUnitOn(const eng::Canvas* canvas) {
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // A canvas scale of 2 gives 200 pixels per model unit. Zero, negative, infinite or NaN scales
  // count as 1, because callers divide by the result.
  return (scale > 0.0f && std::isfinite(scale) ? scale : 1.0f) * kCanvasUnitsPerModelUnit;
}

eng::GameObject* InstantiateRocketPreview(RocketManager* rockets, int index,
                                          eng::GameObject* container) {
  if (!rockets || !container) {
    eng::Log::Error(RocketWindowsLog::PreviewWithoutManager,
                    "ROCKET PREVIEW: no rocket manager or container for the model of rocket " +
                        std::to_string(index));
    return nullptr;
  }
  const eng::GameObject* body = rockets->GetModelBody(index);
  if (!body) {
    eng::Log::Error(RocketWindowsLog::PreviewWithoutModel,
                    "ROCKET PREVIEW: rocket " + std::to_string(index) + " has no model template");
    return nullptr;
  }
  eng::GameObject* model = container->engine().Instantiate(body, &container->transform(), false);
  // Every part, not only the first mesh: the models are built of several meshes, and a part left
  // on its old layer would be drawn by the world camera instead.
  SetLayerRecursively(model, eng::Layers::NameToLayer("UI"));
  model->SetActive(true);
  model->transform().SetLocalPosition(glm::vec3(0.0f));
  model->transform().SetLocalScale(glm::vec3(1.0f));
  // Without a shop material the clone keeps the materials of its template.
  if (const eng::Material* mat = rockets->ShopMat(index)) RocketManager::SetMaterial(model, *mat);
  return model;
}

void DestroyFirstChild(eng::GameObject* container) {
  if (!container || container->transform().childCount() == 0) return;
  eng::GameObject* first = container->transform().GetChild(0)->gameObject();
  // Taken out of the container at once: the destruction itself waits for the end of the frame,
  // and the next model must become the first child now.
  first->transform().SetParent(nullptr, true);
  // Once detached, the model no longer follows the container's visibility, so it is switched off
  // to keep it from being drawn until it is destroyed.
  first->SetActive(false);
  container->engine().Destroy(first);
}

namespace {

// Half the world-space size of the model along one axis (0 is x, 1 is y). Each mesh is taken to
// fill a unit cube centred on its origin, and all eight corners are transformed because under
// rotation any of them can be the extreme one.
float ModelHalfExtent(const eng::GameObject* model, int axis) {
  if (!model) return 0.0f;
  float lo = std::numeric_limits<float>::infinity();
  float hi = -std::numeric_limits<float>::infinity();
  for (const eng::MeshRenderer* r : model->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    const glm::mat4 m = r->transform()->LocalToWorld();
    for (int corner = 0; corner < 8; ++corner) {
      // The three low bits of the corner number choose the signs of x, y and z: corner 5 (binary
      // 101) is (0.5, -0.5, 0.5).
      const glm::vec4 p(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                        corner & 4 ? 0.5f : -0.5f, 1.0f);
      const float v = (m * p)[axis];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  // With no mesh, lo and hi keep their opposite infinities and the result is 0.
  return hi >= lo ? (hi - lo) * 0.5f : 0.0f;
}

}  // namespace

float ModelHalfHeight(const eng::GameObject* model) {
  return ModelHalfExtent(model, 1);
}

float ModelHalfWidth(const eng::GameObject* model) {
  return ModelHalfExtent(model, 0);
}

float UiModelY(const eng::GameObject* object) {
  const eng::RectTransform* rect = RectAbove(object);
  if (!rect) return 0.0f;
  // The canvas is looked up from the rectangle that was found. At a canvas scale of 1, a pivot 960
  // pixels up gives 9.6.
  return rect->ScreenPosition().y / PixelsPerModelUnit(rect->gameObject());
}

std::array<glm::vec3, 4> UiModelCorners(const eng::GameObject* object) {
  std::array<glm::vec3, 4> out{};
  const eng::RectTransform* rect = RectAbove(object);
  if (!rect) return out;
  glm::vec2 px[4];
  rect->GetScreenCorners(px);
  const float unit = PixelsPerModelUnit(rect->gameObject());
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(px[i] / unit, 0.0f);
  return out;
}

}  // namespace game
