// Builds the 3D battlefield of the game scene: the environment drum that carries the castles,
// the merge board (15 cell holders), the row of 10 launch pads, the drag plane, the kill zone,
// the two 3D push buttons, the main camera and its rig, the light and the sky.
//
// World layout (units are metres of the game world; +Z points from the board to the castle):
//  - "Enviro" sits on the drum's axis, (0, −15, 125), turning about world X. Each level scene's
//    "CylinderBase" is placed on that axis with its castle 60 up, so the castle ground is at
//    world height 45, 125 ahead of the pads. The visible drum ("Enviro/Drum") has radius 60.
//  - Board and pads stand on one floor at world height 80, 35 above the castle ground: a rocket
//    flies to pool-local (x, −35, 125), and every pad's "Pool" is turned to face the castle, so
//    rockets from the outer pads still land on it.
//  - Holders "CellPlace0".."CellPlace14" form a 5 × 3 grid in front of the pads. Board order is
//    reading order for the ten cells open from the start (two rows, the row next to the pads
//    first); the five that open later fill the front row from the middle outwards. Pads
//    "Launcher0".."Launcher9" (each under "LaunchPad<i>", the object the unlocks hide) sit in one
//    row, likewise from the middle outwards: the six open from the start in the centre.
//  - The drag plane is a thin invisible trigger at the height a finger holds a rocket, over the
//    whole board and pad row; it is the only collider on the "DragPlane" layer. Under it,
//    "BoardFloor" is an invisible box whose top is the floor: presses between the slots land on
//    it, never on the camera's drag area.
//  - The board's platform: "Platform/Deck", a slab with bevelled sides whose top lies just under
//    the floor, beneath the cells, the pads and the push buttons, with "Platform/Board" and
//    "Platform/PadRail" inset on it; all three take the castle's colours (PlatformColorizer), the
//    insets the darker one. It never moves, as the board it carries never does. Under it the
//    stage ("Stage/Rock") tapers away; it sinks on narrow screens (PlatformPositionCorrector) and
//    bobs (ShakePlatform), its top always inside the deck (down to 9:21 screens).
//  - Drum props ("Enviro/Tree<i>", "Enviro/Rock<i>") show their "Model" only while it stands
//    above "PropHorizon" (ModelHider), so nothing lying or hanging under the drum is seen. The
//    still "Ground" (height 0, up to the drum's face) fills the view under the board, and far
//    hills ("Background/Hill<i>") close the horizon. None of these scenery parts has a collider.
//  - The kill zone ("Langolier", layer "KillZone") is a large trigger far below the drum, clear
//    of every castle position during a change-over.
//  - The main camera's resting framing (portrait 9:16) keeps the board, the pads and the 3D
//    buttons above the heads-up display's footer and the tallest castle below its header; from
//    there the colliders of one row of cells never cover the rocket a finger sees in the row
//    behind. The camera rig holds it there: "Main Camera" carries the brain, FOVFixer and
//    CameraFitter; "VirtualCameras/VirtualCamera" (CameraManager, dolly on "CameraPath") rests at
//    that framing at path position 0, and a drag off the board pulls it forward towards the
//    castle. "CameraDragArea" (layer Default) is the floor-and-wall collider behind everything
//    that takes those drags.
//
// Promises: every object is created in the caller's creation batch; the holders and pads are
// returned in board / pad order; cell colliders are on "Cells", pad colliders on "Launchers";
// nothing here adds game logic beyond the components it places and their scene-set fields.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/engine.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
}  // namespace eng

namespace game {
class CellPlace;
class Launcher;
class RocketManager;
}  // namespace game

namespace game::scene {

// The merge effect (each cell's "PSMerge"): its sparks, and under it "MergeFlash", "MergeRing" and
// "MergeRays", which swell and fade over these times and then switch themselves off.
inline constexpr float kMergeFlashSeconds = 0.3f;
inline constexpr float kMergeRingSeconds = 0.45f;
inline constexpr float kMergeRaysSeconds = 0.35f;

// The physics layers of the game; named once per process by DefineGameLayers.
inline constexpr const char* kLayerBuilding = "Building";
inline constexpr const char* kLayerDragPlane = "DragPlane";
inline constexpr const char* kLayerCells = "Cells";
inline constexpr const char* kLayerLaunchers = "Launchers";
inline constexpr const char* kLayerKillZone = "KillZone";

struct GameLayers {
  int building = -1;
  int dragPlane = -1;
  int cells = -1;
  int launchers = -1;
  int killZone = -1;
};

// Names the five game layers at indexes 8..12. A name that the process already gave an index
// keeps it; an index that is taken by another name moves the layer to the next free index (with
// a warning), so the scene always gets its layers. Safe to call more than once.
GameLayers DefineGameLayers();

namespace layout {
inline constexpr int kCellCount = 15;
inline constexpr int kLauncherCount = 10;
inline constexpr glm::vec3 kEnviroPivot{0.0f, -15.0f, 125.0f};
inline constexpr float kDrumRadius = 60.0f;
inline constexpr float kFloorHeight = 80.0f;                          // board and pads
inline constexpr float kCastleGround = kEnviroPivot.y + kDrumRadius;  // 45
inline constexpr glm::vec3 kCastleAim{0.0f, kFloorHeight, 125.0f};    // where the pools face
inline constexpr float kCellSpacing = 3.1f;                           // between columns
inline constexpr float kCellRowSpacing = 3.5f;  // between rows: room to reach the row behind
inline constexpr float kPadSpacing = 2.2f;
inline constexpr float kPadRowZ = 0.0f;
inline constexpr float kFirstCellRowZ = -4.6f;  // the row next to the pads
inline constexpr glm::vec3 kCameraPosition{0.0f, 98.0f, -40.0f};
inline constexpr glm::vec3 kCameraLookAt{0.0f, 45.0f, 125.0f};
inline constexpr float kCameraFieldOfView = 70.0f;
}  // namespace layout

// World position of holder `index` (board order) and of pad `index` (pad order).
glm::vec3 CellPosition(int index);
glm::vec3 LauncherPosition(int index);

struct Battlefield {
  eng::Transform* enviro = nullptr;
  std::vector<CellPlace*> cells;     // board order
  std::vector<Launcher*> launchers;  // pad order
  eng::GameObject* dragPlane = nullptr;
  eng::GameObject* killZone = nullptr;
  eng::GameObject* buyButton = nullptr;
  eng::GameObject* shopButton = nullptr;
  eng::Camera* camera = nullptr;
};

// Creates every battlefield object listed above (call inside a creation batch).
Battlefield BuildBattlefield(eng::Engine& engine, const GameLayers& layers);

// One inactive rocket template per catalog level, under the inactive root "RocketModels", into
// `manager.models`, with the board and preview materials in `gameMats` / `shopMats`.
void BuildRocketModels(eng::Engine& engine, RocketManager& manager);

}  // namespace game::scene
