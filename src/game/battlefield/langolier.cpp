/*
 * Destroys the object of an entering collider, skipping null and colliders on the zone's own
 * object.
 */
#include "game/battlefield/langolier.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics.h"

namespace game {

void Langolier::OnTriggerEnter(eng::Collider* other) {
  if (!other || other->gameObject() == gameObject()) return;
  engine().Destroy(other->gameObject());
}

}  // namespace game
