// RocketPool: the rocket objects of one launch pad, reused once they have exploded.
//
// The pool's object is the parent of every rocket it makes. GetRocket hands out the first rocket
// whose body is hidden (it has exploded) and otherwise instantiates the catalog model of
// `rocketType` — so a pool only grows while all its rockets are still lifting off or flying.
// Destroyed rockets (kill zone) are dropped from the list. A level without a model is a content
// error: GetRocket logs it and returns null, and the pad skips that launch.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "game/battlefield/rocket_data.h"

namespace eng {
class GameObject;
}

namespace game {

class Rocket;
class RocketManager;

class RocketPool : public eng::Cloneable<RocketPool> {
 public:
  RocketUserData rocketType;  // the level the pool produces (only its ID is read)
  std::vector<eng::Ref<Rocket>> rockets;

  eng::GameObject* GetRocket();
  // Destroys every rocket object of the pool and empties the list.
  void Clear();
  // Rockets still alive in the pool.
  int LiveCount() const;

  void RemapReferences(const eng::CloneMap& map) override;

  RocketPool() = default;
  RocketPool(const RocketPool& other) : Cloneable(other), rocketType(other.rocketType) {}

 private:
  RocketManager* GetRocketManager();
  eng::Ref<RocketManager> rocketManager;
};

}  // namespace game
