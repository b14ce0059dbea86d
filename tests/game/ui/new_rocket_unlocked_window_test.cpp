#include "game/ui/new_rocket_unlocked_window.h"

#include <gtest/gtest.h>

#include <string>

#include "game/flow/game_states.h"
#include "game/ui/rocket_preview.h"
#include "game/ui/ui_bar.h"
#include "window_fixture.h"

namespace game {
namespace {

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

// Until the tutorial lands its two branches return to play like every other level.
TEST(NewRocketUnlockedWindowTest, OkReturnsToPlayAtEveryLevel) {
  struct Case {
    int level;
    int laserLevel;  // 0: the laser boost is exactly 1
  };
  for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{2, 1}, Case{5, 0}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", laser " + std::to_string(c.laserLevel));
    WindowWorld w;
    (*w.bm->BoostersData())[0].Level = c.laserLevel;
    w.gc->SetLevel(c.level);
    w.Settle();
    ASSERT_EQ(w.State(), "ShowNewRocketState");
    w.Window<NewRocketUnlockedWindow>()->btnOk->onClick.Invoke();
    EXPECT_EQ(w.Pending(), "GamePlayState");
  }
}

}  // namespace
}  // namespace game
