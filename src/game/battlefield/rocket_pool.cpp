/*
 * Hands out rocket objects for launching, reusing exploded ones before instantiating the model
 * that the rocket manager holds for the pool's level. The list holds references that turn empty
 * once their rocket is destroyed, so its users test them or drop the empty ones first.
 */
#include "game/battlefield/rocket_pool.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/rocket.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/game_controller.h"

namespace game {

RocketManager* RocketPool::GetRocketManager() {
  if (!rocketManager) {
    if (GameController* gc = GameController::Instance()) rocketManager = gc->GetRocketManager();
  }
  return rocketManager.get();
}

eng::GameObject* RocketPool::GetRocket() {
  std::erase_if(rockets, [](const eng::Ref<Rocket>& r) { return !r; });
  // The level is not compared: after a change of rocketType, rockets of the former level are still
  // handed out until Clear is called. The body comes back hidden.
  for (const eng::Ref<Rocket>& r : rockets)
    if (r->body && !r->body->activeSelf()) return r->gameObject();

  RocketManager* rm = GetRocketManager();
  eng::GameObject* model = rm ? rm->GetModel(rocketType.ID) : nullptr;
  if (!model) {
    eng::Log::Error(RocketsLog::NoModel, "ROCKET POOL: rocket level " +
                                             std::to_string(rocketType.ID) +
                                             " has no model; nothing to launch");
    return nullptr;
  }
  eng::GameObject* obj = engine().Instantiate(model, transform(), false);
  if (!obj) return nullptr;
  obj->transform().SetLocalScale(glm::vec3(1.0f));
  obj->SetActive(true);  // the templates wait inactive in the scene
  Rocket* rocket = obj->GetComponent<Rocket>();
  if (!rocket) {
    eng::Log::Error(RocketsLog::ModelNotARocket, "ROCKET POOL: the model of rocket level " +
                                                     std::to_string(rocketType.ID) +
                                                     " has no Rocket component");
    // Destroyed here because it never entered the list, where Clear would find it.
    engine().Destroy(obj);
    return nullptr;
  }
  rockets.emplace_back(rocket);
  return obj;
}

void RocketPool::Clear() {
  for (const eng::Ref<Rocket>& r : rockets)
    if (r) engine().Destroy(r->gameObject());
  rockets.clear();
}

int RocketPool::LiveCount() const {
  return static_cast<int>(
      std::count_if(rockets.begin(), rockets.end(), [](const eng::Ref<Rocket>& r) { return !!r; }));
}

void RocketPool::RemapReferences(const eng::CloneMap&) {
  // A cloned pool must not hand out or destroy the source's rockets, so it starts empty;
  // GetRocketManager looks the manager up again when next needed.
  rockets.clear();
  rocketManager.reset();
}

}  // namespace game
