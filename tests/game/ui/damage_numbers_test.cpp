// The game's own damage numbers: a volley of hits on one spot spreads its numbers out as they
// rise instead of piling them into one unreadable clump, and each number fades before it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/damage_pop_up.h"
#include "game/battlefield/damage_pop_ups_controller.h"
#include "game/game_world.h"

namespace game::test {
namespace damage_numbers_test {

TEST(DamageNumbersTest, AVolleyOnOneSpotSpreadsOutAndEachNumberFadesBeforeItGoes) {
  GameWorld w;
  DamagePopUpsController* layer = w.ui().DamagePopUpsController();
  ASSERT_NE(layer, nullptr);
  const glm::vec3 spot = w.CastlePoint();
  for (int i = 0; i < 4; ++i) layer->Show(100.0f, spot);
  w.StepSeconds(0.4f);  // they rise apart
  std::vector<glm::vec2> places;
  std::vector<DamagePopUp*> shown;
  for (const eng::Ref<DamagePopUp>& p : layer->popUpPool)
    if (p && p->gameObject()->activeSelf()) {
      shown.push_back(p.get());
      places.push_back(p->m_pos);
    }
  ASSERT_EQ(shown.size(), 4u);
  for (std::size_t a = 0; a < places.size(); ++a)
    for (std::size_t b = a + 1; b < places.size(); ++b)
      EXPECT_GT(glm::length(places[a] - places[b]), 1.0f) << "numbers " << a << " and " << b;
  for (DamagePopUp* p : shown)
    EXPECT_FLOAT_EQ(p->GetComponent<eng::Text>()->color.a, 1.0f) << "clear in its first half";
  w.StepSeconds(0.4f);
  for (DamagePopUp* p : shown) {
    const float alpha = p->GetComponent<eng::Text>()->color.a;
    EXPECT_LT(alpha, 0.6f) << "fading towards its end";
    EXPECT_GT(alpha, 0.0f);
  }
  w.StepSeconds(0.3f);
  for (DamagePopUp* p : shown) EXPECT_FALSE(p->gameObject()->activeSelf()) << "gone";
}

}  // namespace
}  // namespace game::test
