// CanvasGroup: transparency and input switches for a whole UI subtree.
//
// A group affects its own object and everything below it. Effects combine with the groups above
// (alpha multiplies; interactable and blocksRaycasts must hold in every group) up to and
// including the first group that has ignoreParentGroups set. A disabled CanvasGroup component
// has no effect. Alpha is clamped to 0..1 when it is combined, so a stray value cannot brighten
// a subtree. The renderer multiplies the graphics' alpha by EffectiveAlpha; hit testing skips
// subtrees whose groups do not block raycasts; buttons under a non-interactable group do not
// click.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui_parts.h"

namespace eng {

class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Product of the alphas of the groups that affect `object`.
  static float EffectiveAlpha(const GameObject* object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= Clamped(g.alpha); });
    return a;
  }
  // True unless a group that affects `object` is not interactable.
  static bool AllowsInteraction(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
  }
  // True unless a group that affects `object` lets rays pass.
  static bool BlocksRaycasts(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
  }
  static float Clamped(float a) { return std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f; }

 private:
  template <class Fn>
  static void ForEachGroup(const GameObject* object, Fn&& fn) {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
      const CanvasGroup* g = PartsOf(t->gameObject()).group;
      if (!g || !g->enabled()) continue;
      fn(*g);
      if (g->ignoreParentGroups) return;
    }
  }
};

}  // namespace eng
