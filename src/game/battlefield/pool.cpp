/*
 * Lends out child objects with their active state as the only record of use. There is no call to
 * give one back: an object becomes free by going inactive.
 */
#include "game/battlefield/pool.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"

namespace game {

void Pool::Start() {
  // Copied first: switching a child off must not disturb the walk over the children.
  const std::vector<eng::Transform*> children = transform()->children();
  for (eng::Transform* child : children) {
    eng::GameObject* object = child->gameObject();
    object->SetActive(false);
    objects.emplace_back(object);
  }
}

eng::GameObject* Pool::GetObject() {
  eng::GameObject* chosen = nullptr;
  // The loop does not stop at a match, so the last free object wins.
  for (const eng::Ref<eng::GameObject>& o : objects)
    if (o && !o->activeInHierarchy()) chosen = o.get();
  if (!chosen) {
    eng::GameObject* first = nullptr;
    for (const eng::Ref<eng::GameObject>& o : objects)
      if (o && !first) first = o.get();
    if (!first) {
      eng::Log::Error(
          EffectsLog::PoolHasNothingToCopy,
          "POOL: '" + gameObject()->name + "' has no object to copy; nothing handed out");
      return nullptr;
    }
    chosen = engine().Instantiate(first, transform(), false);
    // Listed like the children, so the copy can be handed out again once it is inactive.
    objects.emplace_back(chosen);
  }
  chosen->SetActive(true);
  return chosen;
}

}  // namespace game
