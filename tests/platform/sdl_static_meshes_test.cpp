// Which meshes the scene keeps on the GPU: only those that kept their look long enough, each in
// its own root's group, a group rebuilt exactly when its members differ, and nothing drawn both
// from a group and by the caller. The bookkeeping needs no GL (Draw is never called here).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "platform/sdl/static_meshes.h"

namespace sdl_static_meshes_test {

using platform::sdl::BuildMesh;
using platform::sdl::MeshData;
using platform::sdl::MeshKey;
using platform::sdl::StaticMeshes;

constexpr int kSettle = StaticMeshes::kSettleFrames;

// Two root objects, "Board" with two meshes and "Pad" with one.
struct Scene {
  eng::Engine engine;
  eng::GameObject* board = engine.CreateObject("Board");
  eng::GameObject* pad = engine.CreateObject("Pad");
  eng::MeshRenderer* rim = board->AddComponent<eng::MeshRenderer>();
  eng::MeshRenderer* cell = engine.CreateObject("Cell")->AddComponent<eng::MeshRenderer>();
  eng::MeshRenderer* plate = pad->AddComponent<eng::MeshRenderer>();
  MeshKey key{eng::MeshShape::Cylinder, 12, 0.12f};
  MeshData shape = BuildMesh(key);
  glm::mat4 rimAt = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -5.0f));
  glm::mat4 cellAt = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, -5.0f));
  glm::mat4 plateAt = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, -6.0f));
  bool showCell = true;
  StaticMeshes statics;

  // One frame: what each mesh's Offer answered (false for one not offered), and the rebuilds.
  struct Answers {
    bool rim = false, cell = false, plate = false;
    int rebuilt = 0;
  };
  Answers Frame() {
    Answers a;
    statics.BeginFrame();
    const eng::Transform* boardRoot = &board->transform();
    a.rim = statics.Offer(*rim, boardRoot, key, shape, rimAt, 5.0f);
    if (showCell) a.cell = statics.Offer(*cell, boardRoot, key, shape, cellAt, 5.0f);
    a.plate = statics.Offer(*plate, &pad->transform(), key, shape, plateAt, 6.0f);
    a.rebuilt = statics.EndFrame();
    return a;
  }
  void Settle() {
    for (int i = 0; i < kSettle + 2; ++i) Frame();
  }
};

TEST(StaticMeshes, AMeshIsKeptOnlyOnceItHasStoodStillAndItsGroupIsBuiltOnce) {
  Scene s;
  for (int i = 0; i < kSettle; ++i) {
    const Scene::Answers a = s.Frame();
    ASSERT_FALSE(a.rim || a.cell || a.plate) << "frame " << i << ": too early to keep anything";
    ASSERT_EQ(a.rebuilt, 0);
  }
  Scene::Answers settled = s.Frame();
  EXPECT_TRUE(settled.rim && settled.cell && settled.plate);
  EXPECT_EQ(settled.rebuilt, 2) << "the board's group and the pad's";
  EXPECT_EQ(s.statics.groupCount(), 2u);
  EXPECT_EQ(s.statics.meshCount(), 3u);
  for (int i = 0; i < 5; ++i) {
    const Scene::Answers a = s.Frame();
    EXPECT_TRUE(a.rim && a.cell && a.plate);
    EXPECT_EQ(a.rebuilt, 0) << "nothing changed, nothing is built again";
  }
}

// A change to the board's cell: the cell is drawn by the caller at once, the board's group alone
// is rebuilt without it, the pad's group is left alone; a mesh whose look returns settles anew.
TEST(StaticMeshes, AChangedMemberLeavesItsGroupAtOnceAndOnlyThatGroupIsRebuilt) {
  const struct {
    const char* change;
    void (*apply)(Scene&);
    void (*undo)(Scene&);
  } kCases[] = {
      {"moved", [](Scene& s) { s.cellAt[3].x += 0.01f; }, [](Scene& s) { s.cellAt[3].x -= 0.01f; }},
      {"recoloured", [](Scene& s) { s.cell->material.SetColor("_Color1", glm::vec4(1, 0, 0, 1)); },
       [](Scene& s) { s.cell->material.SetColor("_Color1", glm::vec4(1.0f)); }},
      {"lit", [](Scene& s) { s.cell->material.SetColor("_EmissionColor", glm::vec4(1, 1, 0, 1)); },
       [](Scene& s) { s.cell->material.SetColor("_EmissionColor", glm::vec4(0, 0, 0, 1)); }},
      {"given fewer segments", [](Scene& s) { s.key.segments = 8; },
       [](Scene& s) { s.key.segments = 12; }},
      {"hidden", [](Scene& s) { s.showCell = false; }, [](Scene& s) { s.showCell = true; }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.change);
    Scene s;
    s.Settle();
    c.apply(s);
    // A segment change reaches every mesh sharing the key; the cell alone is the point elsewhere.
    const bool keyChange = s.key.segments != 12;
    const Scene::Answers changed = s.Frame();
    EXPECT_FALSE(changed.cell);
    EXPECT_EQ(changed.rim, keyChange ? false : true);
    EXPECT_EQ(changed.plate, !keyChange);
    EXPECT_EQ(changed.rebuilt, keyChange ? 2 : 1);
    EXPECT_EQ(s.statics.meshCount(), keyChange ? 0u : 2u);
    c.undo(s);
    for (int i = 0; i < kSettle; ++i) {
      const Scene::Answers a = s.Frame();
      EXPECT_FALSE(a.cell) << "frame " << i << " after the change";
    }
    const Scene::Answers back = s.Frame();
    EXPECT_TRUE(back.rim && back.cell && back.plate);
    EXPECT_EQ(s.statics.meshCount(), 3u);
  }
}

TEST(StaticMeshes, AMeshThatNeverStopsChangingIsNeverKeptAndCostsNoRebuild) {
  Scene s;
  s.Settle();
  for (int i = 0; i < 3 * kSettle; ++i) {
    s.plateAt[3].y += 0.001f;  // bobbing every frame
    const Scene::Answers a = s.Frame();
    EXPECT_FALSE(a.plate);
    EXPECT_TRUE(a.rim && a.cell);
    EXPECT_EQ(a.rebuilt, i == 0 ? 1 : 0) << "frame " << i << ": only the first change empties "
                                         << "the pad's group";
  }
  EXPECT_EQ(s.statics.groupCount(), 1u) << "an empty group is dropped";
}

TEST(StaticMeshes, AFlatMeshIsLeftToTheCallerWhoseBatchTurnsItAway) {
  Scene s;
  s.plateAt = glm::scale(s.plateAt, glm::vec3(1.0f, 0.0f, 1.0f));
  s.Settle();
  const Scene::Answers a = s.Frame();
  EXPECT_FALSE(a.plate);
  EXPECT_TRUE(a.rim && a.cell);
  EXPECT_EQ(s.statics.meshCount(), 2u);
}

}  // namespace sdl_static_meshes_test
