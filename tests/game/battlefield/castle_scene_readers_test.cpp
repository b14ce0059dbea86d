// The "Castle" scene-file reader: what it builds from a level scene's castle entry, and what it
// does with entries it cannot use.
#include "game/battlefield/castle_scene_readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "castle_test_support.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scenes.h"

namespace game {
namespace castle_scene_readers_test {

using test::Battlefield;
using test::LogWatch;

// Level scenes written for the test into a resource directory of its own.
class CastleReaderTest : public Battlefield {
 protected:
  // The base fixture builds the game scene first; resourceDir is switched afterwards, before a
  // test calls Load.
  void SetUp() override {
    Battlefield::SetUp();
    // The running test's name is part of the path, so tests in this fixture do not find each
    // other's scene files.
    dir = std::filesystem::temp_directory_path() /
          ("tb_castle_reader_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An ofstream does not create missing directories, so "scenes" has to exist before Load writes
    // into it.
    std::filesystem::create_directories(dir / "scenes");
    engine.app.resourceDir = dir.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Writes scene `name` whose "Building" carries `components`, and loads it.
  eng::GameObject* Load(const std::string& name, const std::string& components) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the load below asks for it. `components` is pasted in unquoted and must be a whole
    // JSON array.
    std::ofstream(dir / "scenes" / (name + ".json")) << R"({"objects": [
      {"name": "CylinderBase", "layer": "Building", "position": [0, -15, 125], "children": [
        {"name": "Building", "layer": "Building", "position": [0, 60, 0],
         "components": )" + components + R"(,
         "children": [{"name": "CameraTarget", "position": [0, 5, 0]}]}]}]})";
    engine.Sys<eng::SceneManager>().LoadSceneAsync(name, true);
    Step();
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
    // yields a value. A missing base comes back as null, and each caller asserts on that.
    eng::GameObject* base = engine.Sys<eng::SceneManager>().FindRoot(name, "CylinderBase");
    EXPECT_NE(base, nullptr);
    return base ? base->transform().Find("Building")->gameObject() : nullptr;
  }

  std::filesystem::path dir;
};

// Tests derive variants by editing this text: the '[' must stay its first character and the last
// '}' must be the one closing the Castle entry. The first phase's box spans heights 0 to 10 and
// its cone 10 to 12.
constexpr const char* kTwoPhases = R"([{"type": "Castle", "name": "Test Keep",
  "phases": [
    {"maxHP": 100, "parts": [
      {"shape": "Box", "position": [0, 5, 0], "scale": [4, 10, 4], "color1": "#FF0000",
       "color2": "#800000"},
      {"shape": "Cone", "position": [0, 11, 0], "scale": [5, 2, 5], "color1": "#00FF00",
       "emission": "#101010"}]},
    {"maxHP": 250, "parts": [{"shape": "Box", "position": [0, 1, 0], "scale": [6, 2, 6]}]}],
  "monument": [{"shape": "Sphere", "position": [0, 1, 0], "scale": [2, 2, 2]}],
  "color1": "#112233", "color2": "#445566", "emissionColor": "#010203",
  "explosionColor": "#FFAA00"}])";

TEST_F(CastleReaderTest, BuildsPhasesModelsExplosionAndMonumentOnTheBuildingLayer) {
  // The watch sees only lines logged after its construction, so it has to exist before Load.
  LogWatch log;
  eng::GameObject* building = Load("Keep", kTwoPhases);
  ASSERT_NE(building, nullptr);
  // front() on an empty list would be undefined, but gtest evaluates the streamed message only
  // when the check fails, and then there is a problem to show.
  EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
  Castle* castle = building->GetComponent<Castle>();
  ASSERT_NE(castle, nullptr);
  const int layer = building->layer;
  ASSERT_EQ(layer, eng::Layers::NameToLayer("Building"));

  ASSERT_EQ(castle->phases.size(), 2u);
  EXPECT_FLOAT_EQ(castle->phases[0]->maxHP, 100.0f);
  EXPECT_FLOAT_EQ(castle->phases[1]->maxHP, 250.0f);
  EXPECT_TRUE(castle->phases[0]->gameObject()->activeSelf());
  EXPECT_FALSE(castle->phases[1]->gameObject()->activeSelf());
  auto parts = castle->phases[0]->model->GetComponentsInChildren<eng::MeshRenderer>(true);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->shape, eng::MeshShape::Box);
  EXPECT_EQ(parts[0]->transform()->localScale(), glm::vec3(4, 10, 4));
  EXPECT_EQ(parts[0]->material.color1(), glm::vec4(1, 0, 0, 1));
  // The box names its own color2. The cone does not, and the castle-wide color2 must not turn it
  // into a gradient.
  EXPECT_TRUE(parts[0]->material.hasGradient());
  EXPECT_FALSE(parts[1]->material.hasGradient());
  EXPECT_GT(parts[1]->material.emission().r, 0.0f);
  for (eng::MeshRenderer* part : parts) EXPECT_EQ(part->gameObject()->layer, layer);

  EXPECT_EQ(castle->color1, glm::vec4(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1.0f));
  ASSERT_NE(castle->PSExplode, nullptr);
  EXPECT_FALSE(castle->PSExplode->playOnAwake);
  EXPECT_EQ(castle->PSExplode->startColor, glm::vec4(1.0f, 0xAA / 255.0f, 0.0f, 1.0f));
  // The Castle entry does not mention a camera target; it is the scene's own child of the
  // building.
  ASSERT_NE(castle->cameraTarget, nullptr);
  EXPECT_EQ(castle->cameraTarget->gameObject()->name, "CameraTarget");

  // The monument waits, hidden, beside the castle under the base.
  ASSERT_NE(castle->monument, nullptr);
  EXPECT_FALSE(castle->monument->activeSelf());
  EXPECT_EQ(castle->monument->transform().parent(), building->transform().parent());

  // No collider in the entry: each phase gets a box around its model, so a rocket's way down
  // meets the castle — the shown phase only.
  ASSERT_NE(castle->phases[0]->GetComponent<eng::BoxCollider>(), nullptr);
  // The cone is the widest part at 5 by 5, and the two parts stacked reach from 0 to 12, hence 5
  // by 12 by 5.
  EXPECT_EQ(castle->phases[0]->GetComponent<eng::BoxCollider>()->size, glm::vec3(5, 12, 5));
  eng::RaycastHit hit;
  // Starting 100 above the building's origin, the ray should meet the top of the box after 88
  // units, well within its 500 limit.
  const eng::Ray down{building->transform().position() + glm::vec3(0, 100, 0), {0, -1, 0}};
  ASSERT_TRUE(
      engine.Sys<eng::Physics>().Raycast(down, 500.0f, eng::LayerMask::GetMask({"Building"}), hit));
  EXPECT_EQ(hit.gameObject, castle->phases[0]->gameObject());
  EXPECT_NEAR(hit.point.y, building->transform().position().y + 12.0f, 1e-3f);
}

TEST_F(CastleReaderTest, ACastleWithItsOwnColliderGetsNoPhaseBoxes) {
  // Position 1 is just after the opening '[', so the collider becomes the first component and its
  // trailing comma separates it from the Castle entry.
  const std::string withCollider =
      std::string(kTwoPhases).insert(1, R"({"type": "BoxCollider", "size": [20, 30, 20]}, )");
  eng::GameObject* building = Load("Walled", withCollider);
  ASSERT_NE(building, nullptr);
  Castle* castle = building->GetComponent<Castle>();
  ASSERT_NE(castle, nullptr);
  for (CastlePhase* phase : castle->phases)
    EXPECT_EQ(phase->GetComponent<eng::Collider>(), nullptr);
}

// A model scale draws every phase larger about its ground point; the castle's own collider, and so
// where rockets and taps find it, stays as the scene gives it.
TEST_F(CastleReaderTest, AModelScaleDrawsThePhasesLargerAndLeavesTheCollidersAlone) {
  std::string scaled =
      std::string(kTwoPhases).insert(1, R"({"type": "BoxCollider", "size": [20, 30, 20]}, )");
  // Only ']' follows the last '}', so the field lands at the end of the Castle entry, whatever was
  // inserted in front.
  scaled.insert(scaled.rfind('}'), R"(, "modelScale": 1.5)");
  LogWatch log;
  eng::GameObject* building = Load("Grand", scaled);
  ASSERT_NE(building, nullptr);
  EXPECT_TRUE(log.Problems().empty()) << log.Problems().front();
  Castle* castle = building->GetComponent<Castle>();
  ASSERT_NE(castle, nullptr);
  // The scale sits on each phase's model, while the phase object stays at the castle's origin.
  for (CastlePhase* phase : castle->phases) {
    EXPECT_EQ(phase->model->transform().localScale(), glm::vec3(1.5f));
    EXPECT_EQ(phase->transform()->localPosition(), glm::vec3(0.0f));
  }
  auto parts = castle->phases[0]->model->GetComponentsInChildren<eng::MeshRenderer>(true);
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(parts[0]->transform()->localScale(), glm::vec3(4, 10, 4));  // as the data gives it
  EXPECT_NEAR(parts[0]->transform()->position().y - building->transform().position().y, 7.5f,
              1e-4f);  // 5 up in the data, drawn 1.5 times as far from the ground
  auto* box = building->GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  // Scaled along with the model, the box would measure 30 by 45 by 30.
  EXPECT_EQ(box->size, glm::vec3(20, 30, 20));
}

TEST_F(CastleReaderTest, AnEntryWithoutPhasesAddsNothingAndNamesTheFile) {
  LogWatch log;
  eng::GameObject* building = Load("Empty", R"([{"type": "Castle", "phases": []}])");
  ASSERT_NE(building, nullptr);
  EXPECT_EQ(building->GetComponent<Castle>(), nullptr);
  // A rejected entry must not leave half-built phase or monument objects behind.
  EXPECT_EQ(building->transform().childCount(), 1) << "only the scene's own CameraTarget";
  ASSERT_FALSE(log.Problems().empty());
  EXPECT_NE(log.Problems().front().find("Empty.json"), std::string::npos);
}

TEST_F(CastleReaderTest, AFieldOfTheWrongKindIsLoggedAndTheCastleStillStands) {
  LogWatch log;
  // color1 is a number where a colour string belongs. The phase's empty parts list is valid, so
  // the bad colour accounts for the single problem expected below.
  eng::GameObject* building =
      Load("Typo", R"([{"type": "Castle", "color1": 5, "phases": [{"maxHP": 10, "parts": []}]}])");
  ASSERT_NE(building, nullptr);
  Castle* castle = building->GetComponent<Castle>();
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castle->phases.size(), 1u);
  EXPECT_EQ(log.Problems().size(), 1u);
}

}  // namespace
}  // namespace game
