// A refused purchase shakes the heads-up display's buy button and leaves it where it was.
#include "game/ui/refusal_shake.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui_rect.h"
#include "game/game_world.h"
#include "game/ui/in_game_ui.h"

namespace game::test {
namespace refusal_shake_test {

TEST(RefusalShakeTest, ABuyWithoutTheCoinsShakesTheButtonThenItRestsWhereItWas) {
  GameWorld w;
  eng::GameObject* button = w.engine().FindAnyByName("btnBuyRocket");
  ASSERT_NE(button, nullptr);
  auto* rect = button->GetComponent<eng::RectTransform>();
  auto* shake = button->GetComponent<RefusalShake>();
  ASSERT_NE(shake, nullptr);
  const glm::vec2 home = rect->anchoredPosition;

  w.gc().SetCoins(0.0f);
  w.Step();
  EventManager::TriggerEvent(GameEvent::NOT_ENOUGH_MONEY);
  float furthest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    w.Step();
    furthest = std::max(furthest, std::abs(rect->anchoredPosition.x - home.x));
    EXPECT_EQ(rect->anchoredPosition.y, home.y) << "it shakes sideways only";
  }
  EXPECT_GT(furthest, 0.5f * shake->amplitude) << "the shake is seen";
  EXPECT_FALSE(shake->shaking());
  EXPECT_EQ(rect->anchoredPosition, home) << "back in its place";

  // Refusals in a quick run restart the shake and still end where the button belongs.
  for (int k = 0; k < 3; ++k) {
    EventManager::TriggerEvent(GameEvent::NOT_ENOUGH_MONEY);
    w.Step(5);
  }
  w.StepSeconds(shake->duration + 0.1f);
  EXPECT_EQ(rect->anchoredPosition, home);
}

}  // namespace
}  // namespace game::test
