// Render description: what a scene object looks like, independent of any graphics API.
//
// Game code gives an object a `MeshRenderer` (a procedural shape plus a `Material`), puts a
// `Light` somewhere and tunes the engine-wide `RenderSettings`; the platform renderer draws
// whatever it finds, so nothing in the game carries drawing code. Headless runs keep all of it as
// plain state.
//
// Shapes all fit the unit cube centred on the object's origin (scale the transform for other
// sizes): Box 1×1×1; Cylinder and Cone of diameter 1 and height 1 along +Y (the cone's tip up);
// Sphere of diameter 1; Capsule of height 1 and diameter 0.5; Plane 1×1 in XZ facing +Y; Quad 1×1
// in XY facing −Z (towards a camera that looks along +Z); Torus lying in XZ with outer diameter 1
// and tube radius `tubeRadius`; Wedge a ramp that rises from the front (+Z) bottom edge to the back
// (−Z) top edge; RoundedBox a 1×1×1 box whose four upright edges are rounded with radius
// `tubeRadius` (a tile or a slab with soft corners); TaperedBox the same with its bottom face
// kTaperedBoxBottom the size of its top, the sides sloping in (a slab with a bevelled underside).
// Plane and Quad are seen from both sides.
//
// Colour rule of a material: a vertical gradient over the shape, "_Color1" at the top (local
// y = +0.5) to "_Color2" at the bottom (y = −0.5); a material whose "_Color2" was never set is
// flat "_Color1". "_EmissionColor" is added after lighting (rgb; black = none). The alpha of the
// colours makes the object see-through. Colours are plain RGBA in 0..1.
//
// A MeshRenderer on the "UI" layer below a Canvas is a UI model (a rocket preview in a window):
// the main camera skips it and the UI pass draws it in hierarchy order among the images and
// texts, placed by its pose relative to the nearest RectTransform above it, at
// kCanvasUnitsPerUiModelUnit canvas units per unit, +Z pointing into the screen, lit from the
// upper left, clipped by RectMask2D and faded by CanvasGroup like any graphic.
#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/engine.h"

namespace eng {

inline constexpr float kCanvasUnitsPerUiModelUnit = 100.0f;
inline constexpr float kTaperedBoxBottom = 0.75f;

enum class MeshShape {
  Box,
  Cylinder,
  Cone,
  Sphere,
  Capsule,
  Plane,
  Quad,
  Torus,
  Wedge,
  RoundedBox,
  TaperedBox
};

// "Box", "Cylinder", ... — the names used in data.
const char* MeshShapeName(MeshShape shape);
// Parses a shape name (exact, case-sensitive); unknown names give nullopt.
std::optional<MeshShape> ParseMeshShape(std::string_view name);

// The three colour properties the platform's shader reads, by their property names.
class Material {
 public:
  static constexpr std::string_view kColor1 = "_Color1";
  static constexpr std::string_view kColor2 = "_Color2";
  static constexpr std::string_view kEmission = "_EmissionColor";

  Material() = default;
  explicit Material(const glm::vec4& color1) : color1_(color1) {}
  Material(const glm::vec4& color1, const glm::vec4& color2) : color1_(color1), color2_(color2) {}

  std::string name;

  // True for "_Color1", "_Color2", "_EmissionColor" (and "_Color", an alias of "_Color1").
  static bool HasProperty(std::string_view property);
  // Unknown properties log an error and change nothing.
  void SetColor(std::string_view property, const glm::vec4& color);
  // Unknown properties log an error and read as opaque black.
  glm::vec4 GetColor(std::string_view property) const;

  const glm::vec4& color1() const { return color1_; }
  glm::vec4 color2() const { return color2_.value_or(color1_); }
  const glm::vec4& emission() const { return emission_; }
  bool hasGradient() const { return color2_.has_value(); }
  // Forgets "_Color2", so the material is flat "_Color1" again.
  void ClearColor2() { color2_.reset(); }

  bool operator==(const Material&) const = default;

 private:
  glm::vec4 color1_{1.0f};
  std::optional<glm::vec4> color2_;
  glm::vec4 emission_{0.0f, 0.0f, 0.0f, 1.0f};
};

class MeshRenderer : public Cloneable<MeshRenderer> {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshShape s, const glm::vec4& color = glm::vec4(1.0f))
      : shape(s), material(color) {}

  MeshShape shape = MeshShape::Box;
  // Steps around the axis of round shapes (Cylinder, Cone, Sphere, Capsule, Torus; a quarter of
  // them round each corner of a RoundedBox or TaperedBox); clamped when the mesh is built.
  int segments = 24;
  // Tube radius of the Torus (0 < r ≤ 0.25 of the unit size), corner radius of the RoundedBox
  // and TaperedBox at their top (0 < r ≤ 0.5); clamped.
  float tubeRadius = 0.12f;
  Material material;
  bool visible = true;
  bool castShadows = true;  // kept for scene data; the renderer draws no shadows
  // A world height no camera ever sees below this mesh (under the ground, behind the drum): the
  // renderer leaves out triangles lying wholly beneath it, which a software rasteriser would
  // otherwise fill only for the depth test to cover them.
  float unseenBelow = -std::numeric_limits<float>::infinity();
  // Likewise above (a part hidden inside another solid above this height).
  float unseenAbove = std::numeric_limits<float>::infinity();
};

// A directional light shining along its object's forward (+Z). The renderer uses the first
// active, enabled one it finds; without any it lights from above-front.
class Light : public Cloneable<Light> {
 public:
  glm::vec4 color{1.0f};
  float intensity = 1.0f;
};

// Engine-wide look of the world: sky gradient behind everything, ambient light, optional fog.
class RenderSettings : public System {
 public:
  explicit RenderSettings(Engine& engine) : System(engine) {}

  glm::vec4 skyTop{0.36f, 0.62f, 0.92f, 1.0f};
  glm::vec4 skyBottom{0.86f, 0.93f, 1.0f, 1.0f};
  glm::vec4 ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
  bool fog = false;
  glm::vec4 fogColor{0.86f, 0.93f, 1.0f, 1.0f};
  float fogStart = 30.0f;  // camera distance where fog begins
  float fogEnd = 120.0f;   // distance where it is complete
};

}  // namespace eng
