// An object keeps the UI parts found on it from one lookup to the next; adding a component or
// destroying one must show in the next lookup, whichever frame phase it happens in.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui_layout.h"
#include "engine/ui_parts.h"
#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"

namespace ui_parts_test {

TEST(UiPartsTest, ALookupFollowsComponentsAddedAndDestroyed) {
  eng::Engine engine;
  eng::GameObject* go = engine.CreateObject("Row");
  EXPECT_EQ(eng::PartsOf(go).rect, nullptr);

  auto* rect = go->AddComponent<eng::RectTransform>();
  auto* image = go->AddComponent<eng::Image>();
  eng::UiParts p = eng::PartsOf(go);
  EXPECT_EQ(p.rect, rect);
  EXPECT_EQ(p.graphic, image);
  EXPECT_EQ(p.layout, nullptr);

  auto* group = go->AddComponent<eng::VerticalLayoutGroup>();
  EXPECT_EQ(eng::PartsOf(go).layout, group) << "added after a lookup";

  engine.Destroy(image);
  EXPECT_EQ(eng::PartsOf(go).graphic, image) << "still there until the end of the frame";
  engine.Frame(0.02f);
  EXPECT_EQ(eng::PartsOf(go).graphic, nullptr) << "destroyed at the end of the frame";
  EXPECT_EQ(eng::PartsOf(go).rect, rect);

  auto* second = go->AddComponent<eng::Image>();
  EXPECT_EQ(eng::PartsOf(go).graphic, second) << "a new one takes the free place";
  EXPECT_EQ(eng::PartsOf(nullptr).rect, nullptr);
}

}  // namespace ui_parts_test
