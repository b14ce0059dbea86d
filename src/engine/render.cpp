/*
 * Translates between names and values for rendering: mesh shapes to and from text through one
 * table, and colour property names to a material's colour fields. SlotOf alone decides which
 * property names exist, so HasProperty, SetColor and GetColor accept the same set.
 */
#include "engine/render.h"

#include <array>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

// The count is written out: a new shape needs a new row and a higher count. A count above the
// number of rows would leave a null name for ParseMeshShape to compare.
constexpr std::array<std::pair<MeshShape, const char*>, 11> kShapeNames{{
    {MeshShape::Box, "Box"},
    {MeshShape::Cylinder, "Cylinder"},
    {MeshShape::Cone, "Cone"},
    {MeshShape::Sphere, "Sphere"},
    {MeshShape::Capsule, "Capsule"},
    {MeshShape::Plane, "Plane"},
    {MeshShape::Quad, "Quad"},
    {MeshShape::Torus, "Torus"},
    {MeshShape::Wedge, "Wedge"},
    {MeshShape::RoundedBox, "RoundedBox"},
    {MeshShape::TaperedBox, "TaperedBox"},
}};

enum class Slot { Color1, Color2, Emission, None };

// "_Color" is an alias, so a colour set under it is read back under kColor1 too.
Slot SlotOf(std::string_view property) {
  if (property == Material::kColor1 || property == "_Color") return Slot::Color1;
  if (property == Material::kColor2) return Slot::Color2;
  if (property == Material::kEmission) return Slot::Emission;
  return Slot::None;
}

}  // namespace

// A value without a row yields "Box", so the result is never null.
const char* MeshShapeName(MeshShape shape) {
  for (const auto& [s, name] : kShapeNames)
    if (s == shape) return name;
  return "Box";
}

// The match is exact and case-sensitive: "box" gives nullopt, not Box.
std::optional<MeshShape> ParseMeshShape(std::string_view name) {
  for (const auto& [s, n] : kShapeNames)
    if (name == n) return s;
  return std::nullopt;
}

bool Material::HasProperty(std::string_view property) {
  return SlotOf(property) != Slot::None;
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
  switch (SlotOf(property)) {
    case Slot::Color1:
      color1_ = color;
      return;
    case Slot::Color2:
      color2_ = color;
      return;
    case Slot::Emission:
      emission_ = color;
      return;
    case Slot::None:
      break;
  }
  // Reached only for an unknown name; the material's colours are left unchanged.
  Log::Error(MaterialLog::UnknownColourProperty, "MATERIAL: unknown colour property \"" +
                                                     std::string(property) + "\" on material \"" +
                                                     name + "\"");
}

glm::vec4 Material::GetColor(std::string_view property) const {
  switch (SlotOf(property)) {
    case Slot::Color1:
      return color1_;
    case Slot::Color2:
      return color2();
    case Slot::Emission:
      return emission_;
    case Slot::None:
      break;
  }
  Log::Error(MaterialLog::UnknownColourProperty, "MATERIAL: unknown colour property \"" +
                                                     std::string(property) + "\" on material \"" +
                                                     name + "\"");
  // Opaque black stands in after the error, so callers always get a usable colour.
  return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

}  // namespace eng
