#include "game/ui/new_rocket_unlocked_window.h"

#include <gtest/gtest.h>

#include <string>

#include "game/flow/game_states.h"
#include "game/ui/rocket_preview.h"
#include "game/ui/ui_bar.h"
#include "window_fixture.h"

namespace game {
namespace new_rocket_unlocked_window_test {

using test::WindowWorld;

TEST(NewRocketUnlockedWindowTest, ANewLevelShowsItsRocket) {
  WindowWorld w;
  w.gc->SetLevel(3);
  w.Settle();
  ASSERT_EQ(w.State(), "ShowNewRocketState");
  auto* window = w.Window<NewRocketUnlockedWindow>();
  ASSERT_TRUE(window->IsShown());
  EXPECT_EQ(window->nameLabel->text, "R3");
  EXPECT_EQ(window->damageLabel->value, 80.0f);
  ASSERT_EQ(window->modelContainer->transform().childCount(), 1);
  const eng::Transform* model = window->modelContainer->transform().GetChild(0);
  EXPECT_EQ(model->gameObject()->layer, eng::Layers::NameToLayer("UI"));
  EXPECT_NEAR(glm::angle(model->rotation()), kPreviewTiltRadians, 1e-5f);

  // OK, then the next level: the model of the previous showing is replaced.
  window->btnOk->onClick.Invoke();
  w.Settle();
  EXPECT_FALSE(window->IsShown());
  w.gc->SetLevel(4);
  w.Settle();
  EXPECT_EQ(window->nameLabel->text, "R4");
  EXPECT_EQ(window->modelContainer->transform().childCount(), 1);
}

TEST(NewRocketUnlockedWindowTest, PartsCarryTheNamesOfTheirFields) {
  WindowWorld w;
  auto* window = w.Window<NewRocketUnlockedWindow>();
  eng::GameObject* root = window->gameObject();
  EXPECT_EQ(root->name, "NewRocketUnlockedWindow");
  const std::pair<const char*, const eng::GameObject*> parts[] = {
      {"container", window->container.get()},
      {"btnOk", window->btnOk->gameObject()},
      {"nameLabel", window->nameLabel->gameObject()},
      {"modelContainer", window->modelContainer.get()},
      {"damageLabel", window->damageLabel->gameObject()},
  };
  for (const auto& [name, object] : parts) EXPECT_EQ(WindowWorld::Descendant(root, name), object);
}

// Level 1 leads into the tutorial's launch-pad step; level 2 with a laser boost other than
// exactly 1, and every other level, back to play. (This world's catalog gives the unbought laser
// a boost above 1; level 2 with an untouched laser is played through in the tutorial's tests.)
TEST(NewRocketUnlockedWindowTest, OkLeadsIntoTheTutorialAtLevelOneAndElseBackToPlay) {
  struct Case {
    int level;
    int laserLevel;
    const char* next;
  };
  for (const Case& c : {Case{1, 0, "TutorialStep03State"}, Case{1, 1, "TutorialStep03State"},
                        Case{2, 0, "GamePlayState"}, Case{2, 1, "GamePlayState"},
                        Case{3, 0, "GamePlayState"}, Case{5, 0, "GamePlayState"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", laser " + std::to_string(c.laserLevel));
    WindowWorld w;
    (*w.bm->BoostersData())[0].Level = c.laserLevel;
    w.gc->SetLevel(c.level);
    w.Settle();
    ASSERT_EQ(w.State(), "ShowNewRocketState");
    if (c.level == 2) {
      ASSERT_NE(w.gc->LaserDamageBoost(), 1.0f);
    }
    w.Window<NewRocketUnlockedWindow>()->btnOk->onClick.Invoke();
    EXPECT_EQ(w.Pending(), c.next);
  }
}

}  // namespace
}  // namespace game
