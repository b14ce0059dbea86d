// The scene-file reader of the "Castle" component (the "Building" object of a level scene).
//
// The entry is a CastleData record (castle_data.h). The reader adds a Castle to the object and
// builds what the castle needs below it, all on the object's layer ("Building"):
//  - one child "Phase<i>" per phase with its CastlePhase and a child "Model" of mesh parts, only
//    the first phase shown;
//  - "PSExplode", a particle burst in the castle's explosion colour, sized to the castle;
//  - "Monument", inactive, beside the castle under its parent ("CylinderBase"), ground at the
//    parent's origin so that it can pop up to the castle's ground;
//  - the castle's colours; `cameraTarget` = the child "CameraTarget" once the scene is built.
// When the object ends up with no collider of its own, every phase gets a box around its model,
// so rockets and taps still find the castle. A malformed entry is logged (naming the file) and
// nothing is added.
//
// RegisterCastleReaders() adds the reader to the current engine's table of readers; it is
// idempotent and CastleManager calls it when created, so level scenes always read castles.
#pragma once

namespace game {

void RegisterCastleReaders();

}  // namespace game
