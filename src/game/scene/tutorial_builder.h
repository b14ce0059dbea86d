// Builds the tutorial overlay under the UI root: the object "Tutorial" with its Tutorial
// component, switched off until a tutorial step shows it.
//
//   Tutorial             covers the canvas; nothing in it takes presses, so the board, the
//                        castle and the buttons under it stay reachable
//     buyButtonPos       where the finger presses the buy button
//     upgradeButtonPos   where the finger presses the upgrade (boosters) button
//     upgradeLaserButton an anchor kept for the scene's completeness; no step uses it
//     laserTutorial      the laser hint over the castle (a target ring and a line of text),
//                        switched off until the laser step
//     finger             the pointing hand, its pivot on the fingertip, anchored at the middle
//                        of the overlay so canvas positions can be given to it directly
//
// The anchors follow the heads-up display's layout (hud_builder.h), and the heads-up display's
// buy, shop and upgrade buttons and the battlefield's two 3D buttons are wired in, so this runs
// after the display and the battlefield are built, inside the UI root's creation batch.
#pragma once

#include "engine/engine.h"
#include "engine/transform.h"

namespace game {
class Tutorial;
}

namespace game::scene {

Tutorial* BuildTutorial(eng::Engine& engine, eng::Transform* uiRoot);

}  // namespace game::scene
