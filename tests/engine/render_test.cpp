// Render description: materials by property name, shape names, and cloning of renderers.
#include "engine/render.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace render_test {

TEST(Material, ColoursAreSetAndReadByTheirPropertyNames) {
  eng::Material m({1, 0, 0, 1});
  m.name = "PlatformMat";
  EXPECT_EQ(m.GetColor("_Color1"), glm::vec4(1, 0, 0, 1));
  // Both names read the same first colour, so either may be used for it.
  EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1, 0, 0, 1));  // the usual main-colour alias
  EXPECT_FALSE(m.hasGradient());
  EXPECT_EQ(m.GetColor("_Color2"), m.color1()) << "an unset second colour follows the first";
  EXPECT_EQ(m.GetColor("_EmissionColor"), glm::vec4(0, 0, 0, 1));

  m.SetColor("_Color2", {0, 0, 1, 1});
  m.SetColor("_EmissionColor", {0.2f, 0.1f, 0, 1});
  m.SetColor("_Color1", {0, 1, 0, 1});
  EXPECT_TRUE(m.hasGradient());
  EXPECT_EQ(m.color2(), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(m.emission(), glm::vec4(0.2f, 0.1f, 0, 1));
  // Once cleared, the second colour follows the first again and shows its current green, not the
  // red the material was built with.
  m.ClearColor2();
  EXPECT_EQ(m.color2(), glm::vec4(0, 1, 0, 1));
}

TEST(Material, AnUnknownPropertyIsAnErrorThatChangesNothing) {
  eng::Material m({1, 1, 1, 1});
  m.name = "Rocket";
  // A full copy, so the comparison after the refused call covers more than the one colour.
  eng::Material before = m;
  m.SetColor("_color1", {0, 0, 0, 1});  // names are case-sensitive
  EXPECT_EQ(m, before);
  EXPECT_TRUE(
      eng::Log::Contains("MATERIAL: unknown colour property \"_color1\" on material \"Rocket\"",
                         eng::LogLevel::Error));
  // Reading an unknown property gives opaque black. The material is white, so the result cannot
  // come from one of its own colours.
  EXPECT_EQ(m.GetColor("_Tint"), glm::vec4(0, 0, 0, 1));
  EXPECT_FALSE(eng::Material::HasProperty("_Tint"));
  EXPECT_TRUE(eng::Material::HasProperty("_EmissionColor"));
}

TEST(MeshShapeNames, RoundTripAndRejectUnknownNames) {
  // The list is written by hand: a new shape is not covered until it is added here.
  for (eng::MeshShape s :
       {eng::MeshShape::Box, eng::MeshShape::Cylinder, eng::MeshShape::Cone, eng::MeshShape::Sphere,
        eng::MeshShape::Capsule, eng::MeshShape::Plane, eng::MeshShape::Quad, eng::MeshShape::Torus,
        eng::MeshShape::Wedge, eng::MeshShape::RoundedBox, eng::MeshShape::TaperedBox})
    EXPECT_EQ(eng::ParseMeshShape(eng::MeshShapeName(s)), s);
  // Names are case-sensitive, and an unknown one gives an empty optional instead of some default
  // shape.
  EXPECT_FALSE(eng::ParseMeshShape("box").has_value());
  EXPECT_FALSE(eng::ParseMeshShape("").has_value());
}

TEST(MeshRenderer, AClonedRendererHasItsOwnMaterial) {
  eng::Engine engine;
  eng::GameObject* rocket = engine.CreateObject("Rocket");
  auto* r = rocket->AddComponent<eng::MeshRenderer>(eng::MeshShape::Capsule, glm::vec4(1, 0, 0, 1));
  // Changed after construction, so the copy has to carry the current state and not just the
  // constructor arguments.
  r->segments = 12;
  rocket->AddComponent<eng::Light>()->intensity = 2.0f;
  eng::GameObject* copy = engine.Instantiate(rocket);
  auto* c = copy->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c, r);
  EXPECT_EQ(c->shape, eng::MeshShape::Capsule);
  EXPECT_EQ(c->segments, 12);
  EXPECT_EQ(c->material, r->material);
  // Painting the copy green must leave the original red, which would fail if the two shared one
  // material.
  c->material.SetColor("_Color1", {0, 1, 0, 1});
  EXPECT_EQ(r->material.color1(), glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(copy->GetComponent<eng::Light>()->intensity, 2.0f);
}

}  // namespace
