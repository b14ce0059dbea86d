// The catalog's rockets as the board draws them: each level's shape differs from its neighbours'
// by more than its colours, the shapes grow from tier to tier, and every one stays within the
// slot, the pad and the glass cap that hold it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "game/battlefield/data_test_support.h"
#include "game/battlefield/rocket.h"
#include "game/battlefield/rocket_data.h"
#include "game/battlefield/rocket_template.h"
#include "game/core/constants.h"

namespace rocket_looks_test {

// The pad's glass cap is 3.8 tall and wants room above the rocket under it.
constexpr float kTallestDrawn = 3.4f;

// What a player can tell apart of a rocket on the board, in drawn world units.
struct Silhouette {
  int fins = 0;
  int boosters = 0;
  eng::MeshShape nose = eng::MeshShape::Cone;
  float height = 0.0f;    // from the tail to the tip of the nose
  float width = 0.0f;     // across fins and boosters
  float diameter = 0.0f;  // of the body
};

Silhouette Measure(const eng::GameObject* body) {
  Silhouette s;
  const glm::vec3 base = body->transform().position();
  float hull = 0.0f;
  for (const eng::MeshRenderer* r : body->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    const std::string& name = r->gameObject()->name;
    s.fins += name == "Fin";
    s.boosters += name == "Booster";
    if (name == "Nose") s.nose = r->shape;
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 c(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                        corner & 4 ? 0.5f : -0.5f);
      const glm::vec3 p = r->transform()->TransformPoint(c) - base;
      s.height = std::max(s.height, p.y);
      const float out = std::sqrt(p.x * p.x + p.z * p.z);
      s.width = std::max(s.width, 2.0f * out);
      if (name == "Hull") hull = std::max(hull, 2.0f * std::max(std::abs(p.x), std::abs(p.z)));
    }
  }
  s.diameter = hull;
  return s;
}

bool Differs(float a, float b) {
  return std::abs(a - b) >= 0.03f * std::max(a, b);
}

// A rocket that is only its neighbour drawn a little larger does not count: the parts or the
// proportions must change.
bool TellApart(const Silhouette& a, const Silhouette& b) {
  return a.fins != b.fins || a.boosters != b.boosters || a.nose != b.nose ||
         Differs(a.width / a.height, b.width / b.height) ||
         Differs(a.diameter / a.height, b.diameter / b.height);
}

TEST(RocketLooksFile, EveryLevelHasAShapeOfItsOwnThatGrowsWithItsTierAndFitsItsSlot) {
  game::test::LogProbe probe;
  eng::Engine engine;
  engine.app.resourceDir = TB_RESOURCE_DIR;
  const game::RocketGameData* data = engine.Sys<eng::Resources>().Load<game::RocketGameData>(
      game::Constants::PATH_ROCKET_GAME_DATA);
  ASSERT_NE(data, nullptr);
  const std::vector<game::RocketData>& list = data->RocketList;
  ASSERT_GE(list.size(), 10u);

  std::vector<Silhouette> shapes;
  for (std::size_t level = 0; level < list.size(); ++level) {
    eng::GameObject* root = game::BuildRocketTemplate(engine, list[level], static_cast<int>(level));
    auto* rocket = root->GetComponent<game::Rocket>();
    ASSERT_NE(rocket, nullptr);
    ASSERT_NE(rocket->body, nullptr);
    shapes.push_back(Measure(rocket->body));
  }
  EXPECT_EQ(probe.Joined(), "");

  constexpr std::size_t kTier = 5;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const Silhouette& s = shapes[i];
    // Fins are thin: their corners reach a little past the span the body scale allows for.
    EXPECT_LE(s.width, game::kRocketMaxBodyWidth + 0.1f);
    EXPECT_LE(s.height, kTallestDrawn);
    if (i > 0) {
      EXPECT_TRUE(TellApart(shapes[i - 1], s)) << "looks like level " << i - 1;
    }
    if (i >= kTier) {
      // The same step of the tier below is smaller and plainer.
      const Silhouette& below = shapes[i - kTier];
      EXPECT_GT(s.height, below.height);
      EXPECT_GE(s.fins + s.boosters, below.fins + below.boosters);
      EXPECT_GT(s.fins + s.boosters + s.diameter, below.fins + below.boosters + below.diameter);
    }
  }
}

}  // namespace rocket_looks_test
