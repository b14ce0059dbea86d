// The component readers the engine brings to scene files (BoxCollider, SphereCollider,
// AudioSource, ParticleSystem, Animator). Their JSON forms are listed in scenes.h. Each reads
// every field first and adds the component only when all are well formed, so a bad component
// leaves nothing behind.
#pragma once

#include <map>
#include <string>

#include "engine/scenes.h"

namespace eng {

// Adds the built-in readers to the scene manager's table (called once when the table is made).
void AddBuiltinSceneReaders(std::map<std::string, SceneManager::ComponentReader>& table);

}  // namespace eng
