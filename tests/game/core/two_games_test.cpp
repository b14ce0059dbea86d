// Two whole games in one process, run side by side: every static facade of the game resolves to
// the game whose engine is current, and nothing one game keeps reaches the other.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/ui_canvas.h"
#include "game/battlefield/world_to_screen.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/game_world.h"
#include "game/services/ad_manager.h"
#include "game/services/audio_manager.h"
#include "game/ui/shop_window.h"
#include "game/ui/ui_canvas_safe_area.h"
#include "game/ui/ui_controller.h"

namespace game::test {
namespace two_games_test {

using SimDevice = UICanvasSafeArea::SimDevice;

// Makes the world's engine the current one while fn runs. The scope object ends when this function
// returns, so the facades must be called inside fn; a pointer they return still belongs to that
// world.
template <class Fn>
void In(GameWorld& w, Fn&& fn) {
  eng::EngineScope scope(w.engine());
  fn();
}

TEST(TwoGamesTest, EachFacadeResolvesToTheGameWhoseEngineIsCurrent) {
  GameWorld a;
  GameWorld b;
  for (GameWorld* w : {&a, &b}) {
    // A failed ASSERT returns from this lambda only, so the loop still goes on to the other game.
    In(*w, [&] {
      eng::Engine* mine = &w->engine();
      ASSERT_NE(GameController::Instance(), nullptr);
      EXPECT_EQ(&GameController::Instance()->engine(), mine);
      ASSERT_NE(EventManager::instance(), nullptr);
      EXPECT_EQ(&EventManager::instance()->engine(), mine);
      ASSERT_NE(AudioManager::Instance(), nullptr);
      EXPECT_EQ(&AudioManager::Instance()->engine(), mine);
      ASSERT_NE(AdManager::Instance(), nullptr);
      EXPECT_EQ(&AdManager::Instance()->engine(), mine);
      ASSERT_NE(UIController::Instance(), nullptr);
      EXPECT_EQ(&UIController::Instance()->engine(), mine);
    });
  }
}

TEST(TwoGamesTest, WhatOneGameChangesTheOtherNeverSees) {
  GameWorld a;
  GameWorld b;
  // Touches five kinds of shared-looking state in the first game, each with a value that differs
  // from its default, so a leak into the second game would be visible.
  In(a, [&] {
    EventManager::TriggerEvent(GameEvent::ROCKET_MERGE);
    ShopWindow::SetShowAdsOnExit(true);
    UICanvasSafeArea::SetSim(SimDevice::iPhoneX);
    GameController::SetTimeBetweenLaunches(1.0f);
    EXPECT_TRUE(eng::Layers::Define(30, "OnlyInA"));
    WorldToScreen::Convert(a.CastlePoint(), a.engine().FindObjectOfType<eng::Canvas>());
  });
  EXPECT_EQ(a.bus->Count(GameEvent::ROCKET_MERGE), 1);
  EXPECT_EQ(b.bus->Count(GameEvent::ROCKET_MERGE), 0) << "the bus is each game's own";
  // The second game must still show the defaults: 2 seconds between launches against the 1 set
  // above, -1 for a layer name it does not know, and a zero vector because it has converted
  // nothing.
  In(b, [&] {
    EXPECT_FALSE(ShopWindow::ShowAdsOnExit());
    EXPECT_EQ(UICanvasSafeArea::Sim(), SimDevice::None);
    EXPECT_FLOAT_EQ(GameController::TimeBetweenLaunches(), 2.0f);
    EXPECT_EQ(eng::Layers::NameToLayer("OnlyInA"), -1);
    EXPECT_EQ(WorldToScreen::LastResult(), glm::vec2(0.0f));
  });
  // Going back to the first game shows that its values were kept for it, and not reset when the
  // current engine changed.
  In(a, [&] {
    EXPECT_TRUE(ShopWindow::ShowAdsOnExit());
    EXPECT_EQ(UICanvasSafeArea::Sim(), SimDevice::iPhoneX);
    EXPECT_FLOAT_EQ(GameController::TimeBetweenLaunches(), 1.0f);
    EXPECT_NE(WorldToScreen::LastResult(), glm::vec2(0.0f));
  });
}

}  // namespace
}  // namespace game::test
