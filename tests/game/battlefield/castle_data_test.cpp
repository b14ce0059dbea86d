// Castles of the level scenes: the shipped scene files, the reader's complaints, and the helpers.
#include "game/battlefield/castle_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data_test_support.h"

namespace game {
namespace castle_data_test {

using test::LoadJsonFile;
using test::LogProbe;
using test::ResourcePath;

// Turns a scene number into its resource path, so 3 gives "scenes/Level3.json". The tests pass the
// same text to the reader as the file name.
std::string SceneFile(int n) {
  return "scenes/" + LevelSceneName(n) + ".json";
}

// Searches the direct children only and stops at the first match. The result points into the JSON
// passed in, so that document must outlive it; null means no child list or no match. A child
// without a name counts as "" instead of throwing.
const nlohmann::json* Child(const nlohmann::json& object, const std::string& name) {
  if (!object.contains("children")) return nullptr;
  for (const auto& child : object["children"])
    if (child.value("name", "") == name) return &child;
  return nullptr;
}

// Works like Child, but matches the component's "type". The pointer again belongs to the caller's
// document, and null has to be checked before use.
const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const auto& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

TEST(LevelSceneFiles, EveryCastleReadsWithoutAnyComplaint) {
  for (int n = 0; n < kLevelSceneCount; ++n) {
    LogProbe probe;
    CastleData castle;
    // The return value alone is not enough here: an unknown field is logged while the read still
    // returns true, so the probe must be empty as well.
    EXPECT_TRUE(
        ReadLevelSceneCastle(LoadJsonFile(ResourcePath(SceneFile(n))), castle, SceneFile(n)));
    EXPECT_TRUE(probe.Problems().empty()) << probe.Joined();
    EXPECT_FALSE(castle.name.empty()) << n;
    EXPECT_FALSE(castle.monument.empty()) << n;
    for (const CastlePhaseData& phase : castle.phases) EXPECT_FALSE(phase.parts.empty()) << n;
  }
}

TEST(LevelSceneFiles, HaveTheObjectsAndLayersTheCastleManagerAndCameraLookFor) {
  for (int n = 0; n < kLevelSceneCount; ++n) {
    SCOPED_TRACE(SceneFile(n));
    // Kept as a named local because base, building, target and collider all refer into it.
    const nlohmann::json scene = LoadJsonFile(ResourcePath(SceneFile(n)));
    ASSERT_TRUE(scene.contains("objects"));
    // Exactly one root is required, which makes index 0 below the cylinder base without a search
    // by name.
    ASSERT_EQ(scene["objects"].size(), 1u);
    const nlohmann::json& base = scene["objects"][0];
    EXPECT_EQ(base.value("name", ""), kCylinderBaseName);
    EXPECT_EQ(base.value("layer", ""), kBuildingLayerName);
    const nlohmann::json* building = Child(base, kBuildingName);
    // ASSERT instead of EXPECT, since the following lines dereference the pointer. It leaves the
    // whole test, so the scenes after a failing one are not checked in that run.
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->value("layer", ""), kBuildingLayerName);
    EXPECT_NE(Component(*building, kCastleComponentType), nullptr);
    const nlohmann::json* target = Child(*building, kCameraTargetName);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->value("layer", ""), kBuildingLayerName);

    // Rockets land at a sideways spread of ±5 on the first castle and ±20 on the others; the
    // building's collider must be wide enough to catch them, or they burst in the air.
    const nlohmann::json* collider = Component(*building, "BoxCollider");
    ASSERT_NE(collider, nullptr);
    const float spread = n == 0 ? 5.0f : 20.0f;
    // The size is a full width while the spread counts from the middle, hence the half: the first
    // castle needs a width of at least 10, the others at least 40.
    EXPECT_GE((*collider)["size"][0].get<float>() / 2.0f, spread);
    EXPECT_FALSE((*collider)["isTrigger"].get<bool>());
  }
}

// Castles grow three to four times a level; the round's last castle is the long game, which
// lasts until the best rockets come (coins come only from hits, so the castles of a round, which
// come back alike, cap what a round can pay; the last one lifts that cap).
TEST(LevelSceneFiles, PhasesRiseWithinACastleAndCastlesGrowThreeToFourTimesToTheLongLastOne) {
  // Carries the total of the castle before into the next pass. The zero is not used as a divisor,
  // because both ratio checks skip the first castle.
  float previousTotal = 0.0f;
  for (int n = 0; n < kLevelSceneCount; ++n) {
    CastleData castle;
    ReadLevelSceneCastle(LoadJsonFile(ResourcePath(SceneFile(n))), castle, SceneFile(n));
    ASSERT_GE(castle.phases.size(), 3u) << n;
    ASSERT_LE(castle.phases.size(), 5u) << n;
    // Starts at 1 so that each phase has a predecessor. The comparison is strict, so two equal
    // phases fail too.
    for (std::size_t p = 1; p < castle.phases.size(); ++p)
      EXPECT_GT(castle.phases[p].maxHP, castle.phases[p - 1].maxHP) << n << " phase " << p;
    const float total = CastleMaxHP(castle);
    // The first castle has nothing to be compared with, and the last has its own rule below. After
    // a castle of 100 hit points in total, the next must have between 300 and 400.
    if (n > 0 && n < kLevelSceneCount - 1) {
      EXPECT_GE(total / previousTotal, 3.0f) << n;
      EXPECT_LE(total / previousTotal, 4.0f) << n;
    }
    // Its hit points stay where a single hit still counts in single precision.
    if (n == kLevelSceneCount - 1) {
      EXPECT_GE(total / previousTotal, 1e5f) << n;
      // Near 1e16 neighbouring floats lie 2^30 apart, about 1.07e9, so subtracting less than
      // roughly half of that from such a number leaves it unchanged. A higher bound would widen
      // that step further.
      EXPECT_LE(total, 1e16f) << n;
    }
    previousTotal = total;
  }
}

// One broken component and the complaint it must cause. The label becomes part of the test's name,
// so it must be unique and free of spaces and punctuation.
struct MalformedCase {
  const char* label;
  const char* json;
  const char* expected;
};

class CastleMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(CastleMalformed, IsLoggedWithFileAndField) {
  const MalformedCase& c = GetParam();
  LogProbe probe;
  CastleData castle;
  // The path is just a label for the log here; the JSON comes from the case's string.
  EXPECT_FALSE(ReadCastleData(nlohmann::json::parse(c.json), castle, "scenes/Bad.json"));
  // Spells out the whole prefix, file and then object path, so a complaint that names the wrong
  // place fails even if its field text is right.
  EXPECT_TRUE(probe.Logged(
      std::string("RESOURCES: scenes/Bad.json: CylinderBase/Building/Castle: ") + c.expected))
      << "logged:\n"
      << probe.Joined();
}

// Indices in the expected texts count from zero, so the second phase is phases[1]. The two model
// scales, 0 and 40, lie on either side of the accepted range.
INSTANTIATE_TEST_SUITE_P(
    Cases, CastleMalformed,
    ::testing::Values(
        MalformedCase{"NoPhases", R"({"type": "Castle", "name": "X"})",
                      "field 'phases' is missing"},
        MalformedCase{"EmptyPhases", R"({"type": "Castle", "phases": []})",
                      "field 'phases' should list at least one phase"},
        MalformedCase{"ZeroHitPoints",
                      R"({"type": "Castle", "phases": [{"maxHP": 10}, {"maxHP": 0}]})",
                      "field 'phases[1].maxHP' should be above 0"},
        MalformedCase{"HitPointsMissing", R"({"type": "Castle", "phases": [{"parts": []}]})",
                      "field 'phases[0].maxHP' is missing"},
        MalformedCase{"UnknownShape",
                      R"({"type": "Castle", "phases": [{"maxHP": 10,
                          "parts": [{"shape": "Hexagon"}]}]})",
                      "field 'phases[0].parts[0].shape' names no known shape"},
        MalformedCase{"FlatScale",
                      R"({"type": "Castle", "phases": [{"maxHP": 10,
                          "parts": [{"shape": "Box", "scale": [1, 0, 1]}]}]})",
                      "field 'phases[0].parts[0].scale' should have every component above 0"},
        MalformedCase{"PositionTooShort",
                      R"({"type": "Castle", "phases": [{"maxHP": 10,
                          "parts": [{"position": [1, 2]}]}]})",
                      "field 'phases[0].parts[0].position' should be an array of 3 numbers"},
        MalformedCase{"BadPlatformColour",
                      R"({"type": "Castle", "phases": [{"maxHP": 10}], "color2": "blue"})",
                      "field 'color2' should be a colour"},
        MalformedCase{"BadMonumentColour",
                      R"({"type": "Castle", "phases": [{"maxHP": 10}],
                          "monument": [{"shape": "Box", "color1": [0, 0, 2]}]})",
                      "field 'monument[0].color1' has a colour component outside 0..1"},
        MalformedCase{"FlatModel",
                      R"({"type": "Castle", "phases": [{"maxHP": 10}], "modelScale": 0})",
                      "field 'modelScale' should be above 0 and at most 4"},
        MalformedCase{"HugeModel",
                      R"({"type": "Castle", "phases": [{"maxHP": 10}], "modelScale": 40})",
                      "field 'modelScale' should be above 0 and at most 4"},
        MalformedCase{"NotAnObject", R"([1])", "the component entry should be an object"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.label; });

TEST(CastleReader, KeepsWhatIsGoodAroundABadField) {
  LogProbe probe;
  CastleData castle;
  // Two fields are bad: a scale given as text and negative hit points. Everything around them is
  // valid and must survive.
  const auto json = nlohmann::json::parse(R"({"type": "Castle", "name": "Keep",
      "phases": [{"maxHP": 100, "parts": [{"shape": "Cone", "color1": "#FF0000",
                                          "scale": "big"}]},
                 {"maxHP": -4}],
      "explosionColor": [0, 1, 0]})");
  // False reports that something was wrong, yet the castle is still filled in, as the checks below
  // show.
  EXPECT_FALSE(ReadCastleData(json, castle, "scenes/Mixed.json"));
  EXPECT_EQ(castle.name, "Keep");
  ASSERT_EQ(castle.phases.size(), 2u);
  EXPECT_EQ(castle.phases[0].maxHP, 100.0f);
  ASSERT_EQ(castle.phases[0].parts.size(), 1u);
  const CastlePart& part = castle.phases[0].parts[0];
  EXPECT_EQ(part.shape, eng::MeshShape::Cone);
  // A rejected scale falls back to 1 on every axis, and the part itself stays in the list.
  EXPECT_EQ(part.scale, glm::vec3(1.0f));
  EXPECT_EQ(part.color1, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(part.color2, part.color1);      // no gradient given: flat
  EXPECT_EQ(castle.phases[1].maxHP, 1.0f);  // still a phase, falls to the first hit
  // Three components are enough for a colour; alpha is then 1.
  EXPECT_EQ(castle.explosionColor, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  // The total adds up the phases after correction: 100 + 1, not 100 - 4.
  EXPECT_EQ(CastleMaxHP(castle), 101.0f);
}

// A misspelt field is a warning and not a failure, so the read returns true and the log is the one
// place it shows.
TEST(CastleReader, WarnsAboutUnknownFieldsButIgnoresTheComponentType) {
  LogProbe probe;
  CastleData castle;
  const auto json = nlohmann::json::parse(
      R"({"type": "Castle", "phases": [{"maxHP": 5, "hp": 3}], "colour1": "#FFFFFF"})");
  EXPECT_TRUE(ReadCastleData(json, castle, "scenes/Typo.json"));
  EXPECT_TRUE(probe.Logged("field 'phases[0].hp' is not known")) << probe.Joined();
  EXPECT_TRUE(probe.Logged("field 'colour1' is not known")) << probe.Joined();
  EXPECT_FALSE(probe.Logged("field 'type'")) << probe.Joined();
}

// The cases get one step further down the tree each time: root object, then "Building", then the
// "Castle" component. An empty object list and an absent one give the same message.
TEST(LevelSceneCastle, NamesTheMissingStepOfTheSceneTree) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"objects": []})", "no root object \"CylinderBase\""},
      {R"({"nothing": 1})", "no root object \"CylinderBase\""},
      {R"({"objects": [{"name": "CylinderBase", "children": [{"name": "Tower"}]}]})",
       "\"CylinderBase\" has no child \"Building\""},
      {R"({"objects": [{"name": "CylinderBase", "children": [{"name": "Building",
           "components": [{"type": "BoxCollider"}]}]}]})",
       "\"Building\" has no \"Castle\" component"},
  };
  for (auto [json, expected] : cases) {
    LogProbe probe;
    CastleData castle;
    EXPECT_FALSE(ReadLevelSceneCastle(nlohmann::json::parse(json), castle, "scenes/Level9.json"));
    // Unlike complaints about fields, these have no object path after the file name, as the castle
    // component was not reached.
    EXPECT_TRUE(probe.Logged(std::string("RESOURCES: scenes/Level9.json: ") + expected))
        << probe.Joined();
  }
}

TEST(LevelScenes, NamesAndOrderCycleThroughEightScenes) {
  EXPECT_EQ(LevelSceneName(0), "Level0");
  EXPECT_EQ(LevelSceneName(7), "Level7");
  // The successor of 7 is 0. An index beyond the scenes also restarts at 0 and does not wrap by
  // remainder: 12 gives 0, where (12 + 1) % 8 would give 5.
  const std::pair<int, int> next[] = {{0, 1}, {3, 4}, {6, 7}, {7, 0}, {12, 0}};
  for (auto [from, to] : next) EXPECT_EQ(NextBuildingIndex(from), to) << from;
}

}  // namespace
}  // namespace game
