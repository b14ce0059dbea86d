// Level of detail for the round procedural shapes.
//
// A rocket's nose a few pixels across does not need the 24 segments its renderer asks for: on a
// software rasteriser every extra sliver triangle costs setup time while changing no pixel. The
// renderer picks the segment count from how large the mesh is on screen, never more than the
// renderer asked for, from a short ladder of counts so that the mesh cache stays small.
#pragma once

#include <glm/glm.hpp>

#include "platform/sdl/mesh_builder.h"

namespace platform::sdl {

// Half the diagonal of the unit cube every procedural mesh fits in, scaled by the longest axis
// of `model`: the radius of a sphere around the placed mesh.
float BoundingRadius(const glm::mat4& model);

// Radius in pixels of the bounding sphere of a unit-cube mesh placed by `model`, seen through
// `view` and `projection` in a viewport `viewportHeight` pixels tall. Infinity when the mesh's
// centre is at or behind the eye (it may fill the screen).
float ScreenRadiusPixels(const glm::mat4& model, const glm::mat4& view, const glm::mat4& projection,
                         float viewportHeight);

// Radius, in the units of `model`'s target space, of the round outline whose smoothness the key's
// segment count sets: the circle a cylinder, cone or capsule is revolved around (a thin rocket
// body has a small one however long it is), a sphere's largest circle, a rounded box's corner
// arcs, a torus's ring (or its tube, when that needs more). 0 for shapes without segments.
float OutlineRadius(const MeshKey& key, const glm::mat4& model);

// The key with its segment count lowered to what its outline needs where `model` puts it on
// screen: DetailKey for the outline's radius in pixels at the nearest depth the mesh reaches, or
// for infinity when that is at or behind the eye.
MeshKey DetailKeyOnScreen(const MeshKey& wanted, const glm::mat4& model, const glm::mat4& view,
                          const glm::mat4& projection, float viewportHeight);

// The key with its segment count lowered to what a round outline of this on-screen radius needs
// (its outline stays within two pixels of the true circle). Shapes without segments come back
// unchanged.
MeshKey DetailKey(const MeshKey& wanted, float screenRadiusPixels);

}  // namespace platform::sdl
