// Procedural rocket models: one template per catalog level, built from the level's RocketLook.
//
// BuildRocketTemplate makes an inactive root object "Rocket<level>" carrying a `Rocket`, a
// disabled trigger BoxCollider around the whole rocket, the trail, launch and explosion effects
// (children of the root, so the explosion still plays once the body is hidden), and the `body`
// child: the body cylinder standing along +Y from the origin, the nose on top, fins around the
// tail, stripe bands and side boosters, each a MeshRenderer coloured from the look. The scene
// builder keeps the templates in RocketManager::models and instantiates nothing itself.
//
// RocketGameMaterial / RocketShopMaterial are the level's board and preview materials (nose
// colour at the top to body colour at the bottom; the preview adds the look's glow), for
// RocketManager::gameMats / shopMats.
#pragma once

#include "engine/engine.h"
#include "engine/render.h"
#include "game/battlefield/rocket_data.h"

namespace game {

inline constexpr float kRocketBodyScale = 1.8f;
inline constexpr float kRocketMaxBodyWidth = 2.4f;  // a slot is 3 wide, pads stand 2.2 apart

eng::GameObject* BuildRocketTemplate(eng::Engine& engine, const RocketData& data, int level);

eng::Material RocketGameMaterial(const RocketLook& look);
eng::Material RocketShopMaterial(const RocketLook& look);

}  // namespace game
